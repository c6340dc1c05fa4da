/*
 * Collects the points and shifts of a calibration run and chooses how a spectrum's energy shift
 * against a standard is measured. add keeps a running minimum, maximum and sum, so average needs
 * no second pass over the points, and reset restores the empty state.
 */
#include "calibration/CalibRun.h"
#include "core/XafsSpectrum.h"
#include <cmath>

void CalibRun::reset()
{
    pts.clear();
    // Sentinels that the first add replaces; with no points, minimum() and maximum() return these
    // values.
    minShift = 1e300;
    maxShift = -1e300;
    sum = 0;
}

void CalibRun::add(int x, int y, double shift)
{
    pts.append(QPoint(x, y));
    minShift = std::min(minShift, shift);
    maxShift = std::max(maxShift, shift);
    sum += shift;
}

double CalibRun::sigma(const std::function<double(int, int)> &h) const
{
    if (pts.isEmpty())
        return 0;
    // h reads a value at each point, for example from the map, and is compared with the average of
    // the shifts given to add.
    const double avr = average();
    double ss = 0;
    for (const QPoint &p : pts) {
        const double d = h(p.x(), p.y()) - avr;
        ss += d * d;
    }
    return std::sqrt(ss / count());
}

bool CalibRun::standardUsable(const XafsSpectrum &std, QString *why)
{
    QString reason;
    if (std.size() == 0)
        reason = QStringLiteral("no standard spectrum");
    else if (const QString fault = std.edgeFault(); !fault.isEmpty())
        reason = fault; // its edge would be a mere end point
    else if (!std::isfinite(std.midx))
        reason = QStringLiteral("the standard has no finite edge");
    if (why)
        *why = reason;
    return reason.isEmpty();
}

double CalibRun::shiftOf(const XafsSpectrum &sp, const XafsSpectrum &std, bool innerProduct, double range,
                         double step, double minStep)
{
    if (innerProduct)
        return sp.findEShift(std, range, step, minStep);
    // Edge-energy difference: sp.midx 9002.3 and std.midx 9000 give a shift of 2.3 eV.
    return sp.midx - std.midx;
}
