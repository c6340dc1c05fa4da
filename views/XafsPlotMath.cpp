/*
 * Small numeric helpers for the spectrum plot, kept free of widgets.
 */
#include "views/XafsPlotMath.h"
#include <cmath>

namespace XafsPlotMath
{

int clampPixel(double v)
{
    if (std::isnan(v))
        return 0;
    if (v > PixelLimit)
        return int(PixelLimit);
    if (v < -PixelLimit)
        return -int(PixelLimit);
    // Truncates toward zero: -2.7 gives -2.
    return int(v);
}

int pointIndexAt(const QList<QPointF> &stored, double e)
{
    const int n = stored.size();
    for (int i = 0; i + 1 < n; ++i) {
        // Example: x values 10, 20, 30 and e 16: the first mean above 16 is 25, so the result is
        // index 1, the nearest point.
        if ((stored.at(i).x() + stored.at(i + 1).x()) / 2 > e)
            return i;
    }
    return n > 0 ? n - 1 : 0;
}

QList<QPair<int, int>> gapSegments(const QList<double> &xs, double maxGap)
{
    QList<QPair<int, int>> segs;
    int start = 0;
    for (int i = 1; i < xs.size(); ++i) {
        // Example: xs 0, 1, 2, 100, 101 with maxGap 50 give [0, 3) and [3, 5).
        if (std::fabs(xs.at(i) - xs.at(i - 1)) > maxGap) {
            segs.append({start, i});
            start = i;
        }
    }
    if (!xs.isEmpty())
        segs.append({start, int(xs.size())});
    return segs;
}

void zoomAbout(double &lo, double &hi, double c, double f)
{
    // Example: lo 0, hi 100, c 25 and f 0.5 give 12.5 and 62.5.
    lo = (lo - c) * f + c;
    hi = (hi - c) * f + c;
}

QString positionTag(int ix, int iy, int hw, int vw)
{
    return QStringLiteral("%1-%2-%3x%4").arg(ix).arg(iy).arg(hw).arg(vw);
}

} // namespace XafsPlotMath
