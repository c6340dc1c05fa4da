// Plumbing shared by the fuzz targets: readers take file names, so inputs go through a
// per-process scratch file, and the readers' diagnostics are silenced.
#pragma once
#include "imaging/TiffData.h"
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <tiffio.h>
#include <unistd.h>

namespace fuzz
{
inline void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Once per process: every input would otherwise print its complaint.
inline void silenceQt()
{
    static const bool once = (qInstallMessageHandler(quiet), true);
    (void)once;
}

inline void silenceTiff()
{
    static const bool once = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)once;
}

// Per process, so parallel fuzz jobs do not overwrite each other's input.
inline QString scratchPath(const char *name)
{
    return QString("/tmp/quorvex-fuzz-%1-%2").arg(QLatin1String(name)).arg(getpid());
}

inline bool writeInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    return true;
}

// Points on, next to and far outside any frame, negative ones included.
inline const ErrPoints &errPointList()
{
    static const ErrPoints l = [] {
        ErrPoints e;
        e.inUse = true;
        e.points = {QPoint(0, 0), QPoint(1, 1), QPoint(2, 1), QPoint(65535, 3), QPoint(-5, 2)};
        return e;
    }();
    return l;
}

// Box sums across the frame, including rows just outside it.
inline void probeBoxSums(const TiffData &d)
{
    for (int y = -1; y <= d.height; y += qMax(1, d.height / 3))
        d.boxSum(d.width / 2, y, 2, 2);
}
} // namespace fuzz
