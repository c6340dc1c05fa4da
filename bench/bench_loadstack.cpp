// Stack loading throughput and memory: frames of 1024 x 1024 16-bit TIFF read by the
// loader worker and kept (as the program keeps them), beside a plain libtiff read of the
// same files into memory that is kept too. Usage: bench_loadstack [frames] (default 200).
#include "core/ColorMaps.h"
#include "imaging/LoadTiff.h"
#include "imaging/TiffWriter.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tiffio.h>
#include <vector>

// Resident memory in bytes ("VmRSS" or the peak "VmHWM" since the last reset).
static double memoryOf(const char *key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() * 1024.0;
    return 0;
}
static void resetPeak()
{
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Phase {
    double seconds = -1;
    double peakAbove = 0; // peak resident memory above the program's before any phase
};
static double startRss = 0;

// Plain libtiff: every frame's rows into one block per frame, all blocks kept.
static Phase plainRead(const QStringList &files)
{
    Phase p;
    const double base = startRss;
    resetPeak();
    QElapsedTimer t;
    t.start();
    std::vector<std::unique_ptr<char[]>> kept;
    for (const QString &f : files) {
        TIFF *tif = TIFFOpen(QFile::encodeName(f).constData(), "rm");
        if (!tif)
            return p;
        uint32_t h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        const tmsize_t sl = TIFFScanlineSize(tif);
        kept.emplace_back(new char[size_t(sl) * h]);
        for (uint32_t r = 0; r < h; ++r)
            TIFFReadScanline(tif, kept.back().get() + size_t(sl) * r, r, 0);
        TIFFClose(tif);
    }
    p.seconds = t.nsecsElapsed() / 1e9;
    p.peakAbove = memoryOf("VmHWM:") - base;
    return p;
}

// The loader worker in its thread; frames delivered to this thread and kept.
static Phase loaderRead(const QStringList &files, int *frames)
{
    Phase p;
    const double base = startRss;
    resetPeak();
    QThread thread;
    auto *loader = new LoadTiff;
    loader->moveToThread(&thread);
    thread.start();
    QEventLoop loop;
    QList<TiffData *> kept;
    QObject::connect(loader, &LoadTiff::loaded, &loop, [&](TiffData *d, int, int, int gen) {
        if (gen == loader->generation())
            kept << d;
        else
            delete d;
    });
    QObject::connect(loader, &LoadTiff::finishLoadFiles, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    QMetaObject::invokeMethod(loader, "loadTiffs", Qt::QueuedConnection, Q_ARG(QStringList, files),
                              Q_ARG(bool, false), Q_ARG(int, 1), Q_ARG(int, 0), Q_ARG(int, 0),
                              Q_ARG(ErrPoints *, nullptr), Q_ARG(EX_CMD_ID, EX_CMD_ID(4)),
                              Q_ARG(LoadSnapshot, LoadSnapshot::take(nullptr)),
                              Q_ARG(int, loader->generation()));
    loop.exec();
    p.seconds = t.nsecsElapsed() / 1e9;
    p.peakAbove = memoryOf("VmHWM:") - base;
    *frames = int(kept.size());
    thread.quit();
    thread.wait();
    delete loader;
    qDeleteAll(kept);
    return p;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    makeColorTables();
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200, w = 1024, h = 1024;
    QTemporaryDir dir;
    QStringList files;
    std::vector<quint16> buf(size_t(w) * h);
    for (int i = 0; i < n; ++i) {
        for (size_t k = 0; k < buf.size(); ++k)
            buf[k] = quint16((k * 7 + size_t(i) * 131) & 0xffff);
        files << dir.filePath(QString("frame%1.tif").arg(i, 4, 10, QChar('0')));
        if (!TiffWriter().writeTiff16(files.last(), w, h, buf.data())) {
            std::fprintf(stderr, "cannot write fixtures\n");
            return 1;
        }
    }
    const double raw = double(n) * w * h * 2;
    const double mb = raw / 1e6;
    startRss = memoryOf("VmRSS:");
    plainRead(files); // warm the page cache
    Phase plain, stack;
    plain.seconds = stack.seconds = 1e9;
    int frames = 0;
    for (int rep = 0; rep < 3; ++rep) {
        const Phase b = loaderRead(files, &frames);
        const Phase a = plainRead(files);
        if (a.seconds < plain.seconds)
            plain = a;
        if (b.seconds < stack.seconds)
            stack = b;
    }
    std::printf("frames loaded: %d of %d (%.0f MB of pixels)\n", frames, n, mb);
    std::printf("plain libtiff read, kept: %8.1f MB/s, peak %.2f x the pixels\n", mb / plain.seconds,
                plain.peakAbove / raw);
    std::printf(
        "stack loading, kept     : %8.1f MB/s (%.0f %% of plain; target >= 90 %%), peak %.2f x the pixels "
        "(target <= 1.1)\n",
        mb / stack.seconds, 100.0 * plain.seconds / stack.seconds, stack.peakAbove / raw);
    return 0;
}
