// Stack loading throughput: 100 frames of 1024 x 1024 16-bit TIFF read by the loader
// worker (frames with display images, delivered to this thread), beside a plain libtiff
// read of the same files.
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
#include <tiffio.h>
#include <vector>

static double plainRead(const QStringList &files)
{
    QElapsedTimer t;
    t.start();
    quint64 sum = 0;
    for (const QString &f : files) {
        TIFF *tif = TIFFOpen(QFile::encodeName(f).constData(), "rm");
        if (!tif)
            return -1;
        uint32_t h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        std::vector<char> row(size_t(TIFFScanlineSize(tif)));
        for (uint32_t r = 0; r < h; ++r) {
            TIFFReadScanline(tif, row.data(), r, 0);
            sum += uchar(row[r % row.size()]);
        }
        TIFFClose(tif);
    }
    if (sum == 42)
        std::puts("");
    return t.nsecsElapsed() / 1e9;
}

// The reader alone: rows and value range, without the display image.
static double readOnly(const QStringList &files)
{
    QElapsedTimer t;
    t.start();
    for (const QString &f : files) {
        TiffData d;
        if (!d.readTiff(f))
            return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

static double loaderRead(const QStringList &files, int *frames)
{
    QThread thread;
    auto *loader = new LoadTiff;
    loader->moveToThread(&thread);
    thread.start();
    QEventLoop loop;
    *frames = 0;
    QObject::connect(loader, &LoadTiff::loaded, &loop, [&](TiffData *d, int, int, int gen) {
        if (gen == loader->generation())
            ++*frames;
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
    const double s = t.nsecsElapsed() / 1e9;
    thread.quit();
    thread.wait();
    delete loader;
    return s;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    makeColorTables();
    const int n = 100, w = 1024, h = 1024;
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
    const double mb = double(n) * w * h * 2 / 1e6;
    plainRead(files);   // warm the page cache
    double plain = 1e9, stack = 1e9, reader = 1e9;
    int frames = 0;
    for (int rep = 0; rep < 3; ++rep) {
        plain = std::min(plain, plainRead(files));
        reader = std::min(reader, readOnly(files));
        stack = std::min(stack, loaderRead(files, &frames));
    }
    std::printf("frames loaded: %d of %d\n", frames, n);
    std::printf("plain libtiff read : %8.1f MB/s\n", mb / plain);
    std::printf("rows and range only: %8.1f MB/s (%.0f %% of plain)\n", mb / reader, 100.0 * plain / reader);
    std::printf("stack loading      : %8.1f MB/s (%.0f %% of plain; target >= 80 %%)\n", mb / stack,
                100.0 * plain / stack);
    return 0;
}
