// Renders a 2048 x 2048 result map through the colour window, the way the image view shows a
// finished map. Target: under 20 ms per rendering on one core.
#include "analysis/Analyzed2DRes.h"
#include "core/ColorMaps.h"
#include "core/ColorWindow.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    makeColorTables();
    const int n = 2048;
    Analyzed2DRes map("bench");
    AnalyzeCond c;
    c.set(n, n, 0, 0, QRectF(0, 0, n, n), -1, -1);
    map.setAnalyzeCond(c);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            map.values[qint64(y) * n + x] = std::sin(x * 0.01) * std::cos(y * 0.013);
    map.min = -1;
    map.max = 1;

    for (int format : {int(QImage::Format_Grayscale8), int(QImage::Format_RGB888)}) {
        ColorWindow w;
        w.format = format; // the map keeps its grey buffer whatever the bar shows
        w.lowerCursor = 0.1;
        w.upperCursor = 0.9;
        publishColorWindow(w);
        map.genImg(); // warm up
        double best = 1e9, total = 0;
        const int rounds = 20;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer t;
            t.start();
            map.genImg();
            const double ms = t.nsecsElapsed() / 1e6;
            best = std::min(best, ms);
            total += ms;
        }
        std::printf("genImg %dx%d, bar format %d: best %.2f ms, mean %.2f ms (target < 20 ms)\n", n, n,
                    format, best, total / rounds);
    }
    return 0;
}
