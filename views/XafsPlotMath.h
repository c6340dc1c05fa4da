#pragma once
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>

// Widget-free pieces of the spectrum plot: pixel conversion, the data point under
// the cursor, gap breaks of a curve, zooming and the position tag of saved files.
namespace XafsPlotMath
{

// Pixel coordinates beyond this are far off any screen; clamping there keeps
// huge and infinite values out of the int conversion while lines still leave
// the plot in the right direction.
constexpr double PixelLimit = 1 << 20;

// Truncates a screen coordinate towards zero after clamping it into
// [-PixelLimit, PixelLimit]; NaN gives 0 (callers skip NaN points first).
int clampPixel(double v);

// Index of the data point under energy e: the first i whose mean of the stored
// x of points i and i + 1 exceeds e, else the last index (0 when empty).
int pointIndexAt(const QList<QPointF> &stored, double e);

// Consecutive runs [first, last) of xs, broken where two neighbours differ by
// more than maxGap; empty for an empty list.
QList<QPair<int, int>> gapSegments(const QList<double> &xs, double maxGap);

// Scales [lo, hi] by f about c, so c keeps its place.
void zoomAbout(double &lo, double &hi, double c, double f);

// "ix-iy-hwxvw", the position tag of saved spectrum files.
QString positionTag(int ix, int iy, int hw, int vw);

} // namespace XafsPlotMath
