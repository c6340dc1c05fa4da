/*
 * Maps values between data coordinates and pixel coordinates along each axis, and derives the
 * spacing of axis ticks. The screen area is the whole widget, the working area is the part of it
 * the data occupies, and the real area is the data range stretched onto the working area. Every
 * conversion reads the current fields, so the areas must be set before converting. The tick
 * helpers are static, apart from pickTickStep, which reads the current X scale.
 */
#include "views/ChCoord.h"
#include <algorithm>
#include <cmath>

ChCoord::ChCoord(QObject *parent) : QObject(parent) {}

// The working area is reset to the whole screen, so a later applyMargins or setWorkArea is needed
// to inset it again.
void ChCoord::setScreenArea(double x0, double y0, double x1, double y1)
{
    screenX0 = workX0 = x0;
    screenX1 = workX1 = x1;
    screenY0 = workY0 = y0;
    screenY1 = workY1 = y1;
}

void ChCoord::setWorkArea(double x0, double y0, double x1, double y1)
{
    workX0 = x0;
    workX1 = x1;
    workY0 = y0;
    workY1 = y1;
}

// Insets the working area by fractions of the screen size, truncated to whole pixels. A screen
// 0..400 wide with marginX0 0.1 and marginX1 0.05 gives a working area of 40..380.
void ChCoord::applyMargins()
{
    const double w = screenX1 - screenX0;
    const double h = screenY1 - screenY0;
    workX0 = screenX0 + qint32(w * marginX0);
    workX1 = screenX1 - qint32(w * marginX1);
    workY0 = screenY0 + qint32(h * marginY0);
    workY1 = screenY1 - qint32(h * marginY1);
}

void ChCoord::widenEmptyRange(double &x0, double &x1)
{
    // Zero widens to -0.5..0.5 and 200 to 190..210. A non-empty pair, reversed or not, is left as
    // it is.
    if (x0 != x1)
        return;
    // Relative for large values, so that the widened bounds still differ in precision.
    const double d = x0 == 0 ? 0.5 : std::abs(x0) * 0.05;
    x0 -= d;
    x1 += d;
}

void ChCoord::setRealArea(double x0, double y0, double x1, double y1)
{
    setRealXRange(x0, x1);
    setRealYRange(y0, y1);
}

void ChCoord::setRealXRange(double x0, double x1)
{
    widenEmptyRange(x0, x1);
    realX0 = x0;
    realX1 = x1;
}

void ChCoord::setRealYRange(double y0, double y1)
{
    widenEmptyRange(y0, y1);
    realY0 = y0;
    realY1 = y1;
}

double ChCoord::toScreenX(double x) const
{
    return (workX1 - workX0) / (realX1 - realX0) * (x - realX0) + workX0;
}
double ChCoord::toScreenY(double y) const
{
    return (workY1 - workY0) / (realY1 - realY0) * (y - realY0) + workY0;
}
double ChCoord::toScreenLengthX(double d) const
{
    return (workX1 - workX0) / (realX1 - realX0) * d;
}
double ChCoord::toScreenLengthY(double d) const
{
    return (workY1 - workY0) / (realY1 - realY0) * d;
}
double ChCoord::toRealX(double s) const
{
    return (realX1 - realX0) / (workX1 - workX0) * (s - workX0) + realX0;
}
double ChCoord::toRealY(double s) const
{
    return (realY1 - realY0) / (workY1 - workY0) * (s - workY0) + realY0;
}
// Uses the same scale as toRealX, but measures from realX0 instead of giving a position. With real
// 10..20 over work 0..100, s = 50 gives 15 in toRealX and 5 here.
double ChCoord::toRealOffsetX(double s) const
{
    return (realX1 - realX0) / (workX1 - workX0) * (s - workX0);
}
double ChCoord::toRealOffsetY(double s) const
{
    return (realY1 - realY0) / (workY1 - workY0) * (s - workY0);
}
double ChCoord::toRealLengthX(double d) const
{
    return (realX1 - realX0) / (workX1 - workX0) * d;
}
double ChCoord::toRealLengthY(double d) const
{
    return (realY1 - realY0) / (workY1 - workY0) * d;
}

// Taking min and max keeps the clamp bounds in order on a mirrored axis, where realX0 > realX1.
double ChCoord::toRealClampedX(double s) const
{
    return std::clamp(toRealX(s), std::min(realX0, realX1), std::max(realX0, realX1));
}

double ChCoord::toRealClampedY(double s) const
{
    return std::clamp(toRealY(s), std::min(realY0, realY1), std::max(realY0, realY1));
}

// True when s lies within ratio of the span from either edge, or beyond it. With a = 0, b = 100
// and ratio 0.1, 95 and 120 count as outside and 50 does not.
static bool outsideInner(double s, double a, double b, double ratio)
{
    const double band = std::abs(b - a) * ratio;
    return s > std::max(a, b) - band || s < std::min(a, b) + band;
}

bool ChCoord::outsideInnerWorkX(double s) const
{
    return outsideInner(s, workX0, workX1, innerWorkRatio);
}
bool ChCoord::outsideInnerWorkY(double s) const
{
    return outsideInner(s, workY0, workY1, innerWorkRatio);
}
bool ChCoord::outsideInnerScreenX(double s) const
{
    return outsideInner(s, screenX0, screenX1, innerScreenRatio);
}
bool ChCoord::outsideInnerScreenY(double s) const
{
    return outsideInner(s, screenY0, screenY1, innerScreenRatio);
}

// Multiplies step by the smallest factor whose length on screen, at the X scale in pixels per data
// unit, exceeds minPixels. With step 0.1, 4 px per unit and minPixels 30, factor 50 gives 20 px
// and 100 gives 40 px, so 10 is returned. If no factor is large enough, the result is step times
// 1e8.
double ChCoord::pickTickStep(double step, int minPixels) const
{
    static const double factors[] = {1,   2,   5,   10,  20,  50,  100, 200, 500, 1e3, 2e3, 5e3,
                                     1e4, 2e4, 5e4, 1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7, 2e7, 5e7};
    const double p = (workX1 - workX0) / (realX1 - realX0);
    for (double f : factors) {
        if (step * f * p > minPixels)
            return step * f;
    }
    return step * 1e8;
}

// Example: min 3, max 40. The span is 37, so p is 10, q is 3.7, k is 2 and the factor is 0.5. That
// gives step 5, first 5 and last 40.
void ChCoord::axisTicks(double min, double max, double &step, double &first, double &last)
{
    const double span = max - min;
    if (!(span > 0) || !std::isfinite(span)) {
        step = 0;
        first = last = std::nan("");
        return;
    }
    static const double table[] = {0.2, 0.2, 0.5, 0.5, 1, 1, 1, 2, 2};
    const double p = std::pow(10.0, std::floor(std::log10(span)));
    const double q = span / p; // 1 <= q < 10 up to rounding
    // The bounds catch a q that rounding pushed to 10 or just below 1, which then falls back to
    // factor 1 instead of indexing outside the table.
    const int k = (q >= 0 && q < 100) ? int(q) - 1 : -1;
    const double factor = (k >= 0 && k <= 8) ? table[k] : 1;
    step = p * factor;
    first = step * std::ceil(min / step);
    last = step * std::floor(max / step);
}

int ChCoord::tickCount(double first, double last, double step, int maxTicks)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(first) || !std::isfinite(last) || last < first)
        return 0;
    // A little slack so that a last tick reached through rounding is kept.
    const double n = std::floor((last - first) / step + 1e-9) + 1;
    // First 5, last 40 and step 5 give 8 ticks. Counts of maxTicks or more are cut to maxTicks,
    // and a negative maxTicks gives 0.
    if (!(n < maxTicks))
        return std::max(0, maxTicks);
    return int(n);
}
