#include "batch/gui/BatchCtrl.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "mainwindow/Body.h"
#include "mainwindow/Startup.h"
#include <QApplication>
#include <QDir>
#include <QTranslator>
#include <cstdio>

int main(int argc, char **argv)
{
    initGlobals();
    MainConfig.init(argc, argv, false, "config.cfg", {"-c", "-config"});
    QApplication app(argc, argv);
    QTranslator translator;
    QApplication::setStyle("Fusion");

    // The auxiliary store holds the same file's keys, so the network links' keys take effect.
    const QString configPath = startupConfigPath(MainConfig, QCoreApplication::applicationDirPath());
    if (MainConfig.readFile(configPath))
        AuxConfig.readFile(configPath);
    const StartupOptions options = applyStartupKeys(MainConfig);
    // A batch to run that cannot be read would leave a headless run waiting for ever.
    if (options.execBatch && !options.batchFile.isEmpty()) {
        QString text, reason;
        if (!BatchCtrl::readBatchFile(options.batchFile, text, reason)) {
            std::fprintf(stderr, "Can't read batch file %s: %s\n", qPrintable(options.batchFile),
                         qPrintable(reason));
            return 2;
        }
    }
    if (!options.noTranslation && translator.load(":/Quorvex_ja_JP"))
        app.installTranslator(&translator);

    int result = 0;
    QString failures;
    {
        Body body(nullptr);
        QObject::connect(&body, SIGNAL(finishing()), &app, SLOT(closeAllWindows()));
        body.show();
        if (!options.batchFile.isEmpty())
            body.batchEditor()->setBatchFile(options.batchFile);
        if (options.execBatch)
            body.batchEditor()->execBatchSlot();
        result = app.exec();
        failures = body.batchFailures().summary();
        if (result == 0)
            result = body.batchFailures().exitStatus();
    }
    // Last on the error output, after whatever the teardown said.
    if (!failures.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(failures));
    return result;
}
