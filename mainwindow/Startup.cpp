/*
 * Reads the start-up keys out of the parameter store. The configuration path is chosen first; then
 * the globals DataRoot, BatchRoot and ShowAnalyzer2Button are set, and the command-line switches
 * are returned. Each setting is overwritten in a fixed order, so the last key present wins.
 */
#include "mainwindow/Startup.h"
#include "core/Globals.h"
#include "core/NumberText.h"
#include "core/ParamStore.h"
#include <QDir>
#include <QFileInfo>

QString startupConfigPath(const ParamStore &store, const QString &programDir)
{
    // The name tried is kept even when there is no such file, so the message can name it.
    const QFileInfo beside(QDir(programDir), "config.cfg");
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used in
    // that case.
    QString path = beside.exists() ? beside.canonicalFilePath() : beside.absoluteFilePath();
    if (store.containsExact("-c"))
        path = store.exactValue("-c");
    // Checked after "-c", so "-config" wins when both are given.
    if (store.containsExact("-config"))
        path = store.exactValue("-config");
    return path;
}

StartupOptions applyStartupKeys(const ParamStore &store)
{
    if (store.containsExact("DataRoot"))
        DataRoot = store.exactValue("DataRoot");
    if (store.containsExact("-d"))
        DataRoot = store.exactValue("-d");
    if (store.containsExact("BatchRoot"))
        BatchRoot = store.exactValue("BatchRoot");
    if (store.containsExact("-br"))
        BatchRoot = store.exactValue("-br");
    // The current value goes in as the default, so an absent key leaves the flag as it was; any
    // number other than 1 clears it.
    ShowAnalyzer2Button =
        NumberText::intOf(store.exactValue("ShowAnalyzer2Button", ShowAnalyzer2Button ? "1" : "0")) == 1;
    if (store.containsExact("-showA2B"))
        ShowAnalyzer2Button = NumberText::intOf(store.exactValue("-showA2B")) == 1;

    StartupOptions opt;
    opt.noTranslation = store.containsExact("-e");
    if (store.containsExact("-b"))
        opt.batchFile = store.exactValue("-b", "batchFile.bat");
    opt.execBatch = store.containsExact("-x");
    return opt;
}
