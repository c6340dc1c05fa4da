// Sum-up of a 1024 x 1024 x 100 stack in 3 x 3 blocks over the whole image, with the map
// rendered, as the sum-up button does it. Target: under 1 s.
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "bench/BenchFrames.h"
#include "calibration/SumUp.h"
#include "core/ColorMaps.h"
#include "imaging/TiffData.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    makeColorTables();
    const int n = 1024, frames = 100;
    QList<TiffData *> stack;
    for (int k = 0; k < frames; ++k) {
        TiffData *f =
            memoryFrame(n, n, [k](int x, int y) { return quint16((x * 7 + y * 13 + k * 101) & 0xffff); });
        stack.append(f);
    }
    AnalyzeCond c;
    c.set(n, n, 1, 1, QRectF(0, 0, n, n), -1, -1);
    Analyzed2DRes map("Sum Up Img");
    const QList<SumUpRange> ranges{{0, 50}, {50, 100}};
    qInstallMessageHandler(quiet); // one line per scan row
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        sumUpMap(stack, ranges, c, map);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    std::printf("sum-up %dx%dx%d in 3x3 blocks with rendering: best %.1f ms (target < 1000 ms)\n", n, n,
                frames, best);
    qDeleteAll(stack);
    return 0;
}
