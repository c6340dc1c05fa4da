/*
 * Derives output file names from an input name, keeping the base name up to its last suffix, and
 * creates the folder that an output file needs.
 */
#include "core/FileNames.h"
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace
{
QString placed(const QFileInfo &fi, const QString &name, bool absolute)
{
    // With absolute set, the name goes into the input's folder, made absolute; otherwise the name
    // stands alone without a folder.
    return absolute ? QDir(fi.absolutePath()).filePath(name) : name;
}
} // namespace

QString replaceSuffix(const QString &fileName, const QString &suffix, bool keepOwn, bool absolute)
{
    const QFileInfo fi(fileName);
    // Example: "data/run.1.tif" with "txt" gives "run.1.txt", because only the last suffix is
    // replaced; with keepOwn set it gives "run.1.tif".
    const QString suf = (keepOwn && !fi.suffix().isEmpty()) ? fi.suffix() : suffix;
    return placed(fi, fi.completeBaseName() + QLatin1Char('.') + suf, absolute);
}

QString addFileNameTag(const QString &fileName, const QString &tag, bool absolute)
{
    const QFileInfo fi(fileName);
    // Example: "run.tif" with tag "fit" gives "run-fit.tif".
    return placed(fi, fi.completeBaseName() + QLatin1Char('-') + tag + QLatin1Char('.') + fi.suffix(),
                  absolute);
}

QString fileInSubFolder(const QString &fileName, const QString &subFolder)
{
#ifdef Q_OS_WIN
    const QChar sep(QLatin1Char('\\'));
#else
    const QChar sep(QLatin1Char('/')); // a backslash would be part of a folder name here
#endif
    const QFileInfo fi(fileName);
    // The path keeps its relative form: outside Windows, "data/run.tif" with "out" gives
    // "data/out/run.tif".
    return fi.path() + sep + subFolder + sep + fi.fileName();
}

bool ensureParentFolder(const QString &fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QDir(folder).exists())
        return true;
    if (QDir().mkpath(folder))
        return true;
    qDebug().noquote() << QStringLiteral("Can't create folder : ") + folder;
    return false;
}
