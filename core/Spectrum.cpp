/*
 * Spectrum stores raw x values and applies the energy offset only when reading, so one offset
 * change shifts every lookup. lookup finds the bracketing pair by binary search over ascending
 * energies and interpolates linearly, extrapolating from the two end points outside the range.
 * smooth fills smoothed with a centred moving average.
 */
#include "core/Spectrum.h"

double interpolate(double x, double x0, double y0, double x1, double y1)
{
    if (x0 == x1)
        return (y0 + y1) * 0.5;
    // Example: x = 1.5 between (1, 10) and (2, 20) gives 15.
    return (x - x0) * ((y1 - y0) / (x1 - x0)) + y0;
}

Spectrum::Spectrum() : shown(true), offsetInUse(false), offset(0.0)
{
    resetBounds();
}

void Spectrum::append(double px, double py)
{
    points.append(QPointF(px, py));
    includeInBounds(px, py);
}

void Spectrum::resetBounds()
{
    setBounds(SpectrumBounds());
}

void Spectrum::clearPoints()
{
    points.clear(); // keeps the capacity, so rebuilding in place does not reallocate
    resetBounds();
}

template <typename YOf> double Spectrum::lookup(double xv, YOf yOf) const
{
    const int n = size();
    if (n <= 0)
        return 0.0;
    if (n == 1)
        return yOf(0);
    const double off = activeOffset();
    const QPointF *p = points.constData();
    auto e = [p, off](int i) { return p[i].x() - off; };
    if (xv <= e(0))
        return interpolate(xv, e(0), yOf(0), e(1), yOf(1));
    if (xv >= e(n - 1))
        return interpolate(xv, e(n - 2), yOf(n - 2), e(n - 1), yOf(n - 1));
    // Keeps e(lo) <= xv < e(hi): with energies 0, 1, 2, 3 and xv = 2.5 it ends at lo = 2, hi = 3.
    int lo = 0, hi = n - 1;
    while (lo < hi - 1) {
        const int mid = (lo + hi) / 2;
        if (xv < e(mid))
            hi = mid;
        else
            lo = mid;
    }
    return interpolate(xv, e(lo), yOf(lo), e(hi), yOf(hi));
}

double Spectrum::valueAt(double xv) const
{
    const QPointF *p = points.constData();
    return lookup(xv, [p](int i) { return p[i].y(); });
}

double Spectrum::smoothedValueAt(double xv) const
{
    if (!hasSmoothed()) // stale smoothing would read past its end
        return valueAt(xv);
    const double *s = smoothed.constData();
    return lookup(xv, [s](int i) { return s[i]; });
}

void Spectrum::smooth(int n)
{
    const int np = size();
    if (n < 0)
        n = 0;
    smoothed.resize(np);
    double *out = smoothed.data();
    const QPointF *p = points.constData();
    double sum = 0.0;
    int count = 0;
    // Uses a window of 2n+1 points, shrunk at the ends: with n = 1 and four points, out[0] is the
    // mean of y0 and y1, and out[1] the mean of y0 to y2.
    for (int k = 0; k <= n && k < np; ++k) {
        sum += p[k].y();
        ++count;
    }
    for (int j = 0; j < np; ++j) {
        out[j] = sum / count;
        if (j - n >= 0) {
            sum -= p[j - n].y();
            --count;
        }
        if (j + n + 1 < np) {
            sum += p[j + n + 1].y();
            ++count;
        }
    }
}
