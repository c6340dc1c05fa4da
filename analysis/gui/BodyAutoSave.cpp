#include "analysis/gui/Analyzer.h"
#include "analysis/gui/LCFReference.h"
#include "core/SafeSave.h"
#include "core/TextItems.h"
#include "mainwindow/Body.h"
#include <QDebug>
#include <cerrno>
#include <cstring>

// Result maps of a complete 2-D run written as images and TIFF files under the base folder.

namespace
{
// Names from a batch or a peer stay inside the folder they are written to, and whole: a NUL
// would cut the name short, other control characters have no place in a file name.
QString safePart(QString s)
{
    for (QChar &c : s)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    s.replace(QLatin1Char('\\'), QLatin1Char('_'));
    s.replace(QStringLiteral(".."), QStringLiteral("_"));
    return s;
}

QString fileName(const QString &baseName, const QString &addTag)
{
    const QString b = safePart(baseName), t = safePart(addTag);
    if (t.isEmpty())
        return b;
    return b.isEmpty() ? t : b + QStringLiteral("-%1").arg(t);
}

// Why the base folder at path (absolute) could not be made or entered; err is errno of the
// failed attempt, for what a look at the folders does not tell (a name too long, no access).
QString folderProblem(const QString &path, int err)
{
    const QFileInfo fi(path);
    if (fi.exists() && !fi.isDir())
        return QStringLiteral("it is a file");
    // The nearest folder above that exists tells whether the path runs through a file.
    QString up = fi.absolutePath();
    while (!QFileInfo::exists(up) && QFileInfo(up).absolutePath() != up)
        up = QFileInfo(up).absolutePath();
    const QFileInfo u(up);
    if (u.exists() && !u.isDir())
        return QStringLiteral("it lies under the file %1").arg(escapeControlChars(up));
    return err ? QString::fromLocal8Bit(std::strerror(err))
               : QStringLiteral("it could not be made or entered");
}

// Changes dir into the base folder, made when missing; an empty name is the working folder.
// False, with the reason, when the folder cannot be used.
bool enterBaseFolder(QDir &dir, const QString &base, QString &why)
{
    if (base.isEmpty())
        return true;
    // A NUL would make and enter the folder named by the text before it.
    if (hasControlChars(base)) {
        why = QStringLiteral("the name holds a control character");
        return false;
    }
    errno = 0;
    const bool made = dir.mkpath(base);
    const int err = made ? 0 : errno;
    if (made && dir.cd(base))
        return true;
    why = folderProblem(dir.absoluteFilePath(base), err);
    return false;
}

QString filePath(QDir dir, const QString &subDir, const QString &name, const QString &suffix)
{
    const QString sub = safePart(subDir);
    if (!dir.mkpath(sub))
        qDebug() << "Can't create folder" << dir.filePath(sub);
    return dir.absoluteFilePath(sub + QLatin1Char('/') + name + suffix);
}
} // namespace

void Body::autoSaveAnPng(QDir dir, QString subDir, QString baseName, QString addTag, QImage *img)
{
    const QString path = filePath(dir, subDir, fileName(baseName, addTag), QStringLiteral(".png"));
    SafeSave::image(path, img ? img->copy(scanCond.rect) : QImage());
}

void Body::autoSaveAnTiff(QDir dir, QString subDir, QString baseName, QString addTag, Analyzed2DRes *a2dr,
                          double min, double max)
{
    const QString path = filePath(dir, subDir, fileName(baseName, addTag), QStringLiteral(".tiff"));
    saveDataAsTiff(path, a2dr, true, true, min, max);
}

bool Body::saveResImages()
{
    if (!activeRun || !analyzer->is2DAAutoSave())
        return true;
    const RunSetup &s = *activeRun;
    const QString base = analyzer->twoDASaveFolder();
    const QString name = analyzer->twoDASaveBaseName();
    const QString tag = analyzer->twoDASaveAdditionalTag();
    const bool asTiff = analyzer->twoDASaveAsTiff(), asPng = analyzer->twoDASaveAsPng();
    const double rMin = analyzer->ratioScaleMin(), rMax = analyzer->ratioScaleMax();
    const double dMin = analyzer->dMutScaleMin(), dMax = analyzer->dMutScaleMax();
    const int unwritten = SafeSave::failures();
    QDir dir = QDir::current();
    QString why;
    const bool inBase = enterBaseFolder(dir, base, why);
    if (!inBase)
        qDebug().noquote() << QStringLiteral(
                                  "Auto save: can not use the base folder %1 : %2; the results go to "
                                  "the working folder %3")
                                  .arg(escapeControlChars(base), why, dir.absolutePath());
    auto both = [&](const QString &pre, Analyzed2DRes *m, double lo, double hi) {
        if (asPng)
            autoSaveAnPng(dir, pre + QStringLiteral("-Png"), name, tag, m->img());
        if (asTiff)
            autoSaveAnTiff(dir, pre + QStringLiteral("-Tiff"), name, tag, m, lo, hi);
    };
    if (s.doDEdge)
        both(QStringLiteral("DEdge"), &analyzer->mapDEdge, rMin, rMax);
    if (s.doLcf) {
        both(QStringLiteral("ZanSa"), &analyzer->mapZansa, rMin, rMax);
        const int nRefs = int(s.lcfRefs.size());
        for (int m = 0; m < analyzer->lcfMapsPerRef; ++m)
            for (int r = 0; r < nRefs; ++r) {
                if (!s.lcfRefs.at(r).use || m * nRefs + r >= runLcfMaps.size())
                    continue;
                const QString pre = QStringLiteral("LCF%1-%2").arg(r).arg(m == 0 ? "dMut" : "Ratio");
                both(pre, runLcfMaps.at(m * nRefs + r), m == 0 ? dMin : rMin, m == 0 ? dMax : rMax);
            }
    }
    if (s.doElems)
        for (int i = 0; i < runElemMaps.size(); ++i)
            both(QStringLiteral("Elems%1").arg(i), runElemMaps.at(i), rMin, rMax);
    if (s.doRA) {
        const QList<QPair<QString, Analyzed2DRes *>> ra = {{QStringLiteral("RAADMuT"), runDMutMap},
                                                           {QStringLiteral("RAARest"), runRestMap},
                                                           {QStringLiteral("RAARati"), runRatioMap}};
        if (asPng)
            for (const auto &e : ra)
                autoSaveAnPng(dir, e.first + QStringLiteral("-Png"), name, tag, e.second->img());
        if (asTiff)
            for (const auto &e : ra)
                autoSaveAnTiff(dir, e.first + QStringLiteral("-Tiff"), name, tag, e.second, rMin, rMax);
    }
    return inBase && SafeSave::failures() == unwritten;
}
