// Histogram of every pixel of a 200 x 1024 x 1024 stack, as the dark check makes it, and the
// pass over the dark points. Target: the histogram under 2 s.
#include "bench/BenchFrames.h"
#include "calibration/DarkCheck.h"
#include "imaging/TiffData.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = 1024, frames = 200;
    QList<TiffData *> stack;
    for (int k = 0; k < frames; ++k) {
        TiffData *f =
            memoryFrame(n, n, [k](int x, int y) { return quint16((x * 31 + y * 17 + k * 7) % 30000); });
        // A few hot pixels.
        static_cast<quint16 *>(f->rows[5])[5] = 65535;
        static_cast<quint16 *>(f->rows[700])[300] = 64000;
        stack.append(f);
    }
    double best = 1e9;
    qint64 total = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        Histogram h(100, 60000);
        for (const TiffData *f : std::as_const(stack))
            h.addFrame(*f);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        total = 0;
        for (qint64 c : std::as_const(h.counts))
            total += c;
    }
    std::printf("histogram of %dx%dx%d (%lld values): best %.1f ms (target < 2000 ms)\n", frames, n, n,
                static_cast<long long>(total), best);

    QElapsedTimer t;
    t.start();
    DarkPoints d;
    d.check(stack, 20000);
    std::printf("dark points of the same stack: %lld found, %.1f ms\n",
                static_cast<long long>(d.points.size()), t.nsecsElapsed() / 1e6);
    qDeleteAll(stack);
    return 0;
}
