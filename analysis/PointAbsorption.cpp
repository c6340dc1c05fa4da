#include "analysis/PointAbsorption.h"
#include "imaging/TiffData.h"
#include <cmath>

namespace
{
// The value every point takes when the ratio cannot be formed: a spectrum never holds a
// value that is not finite.
constexpr double StandIn = 1.0;
} // namespace

double absorption(double t, double i0, bool fluorescence)
{
    double mu;
    if (fluorescence)
        mu = t / i0;
    else
        mu = t * i0 > 0 ? std::log(i0 / t) : StandIn;
    return std::isfinite(mu) ? mu : StandIn;
}

namespace
{
double pixelCount(int hw, int vw)
{
    return (2.0 * std::abs(double(hw)) + 1.0) * (2.0 * std::abs(double(vw)) + 1.0);
}
} // namespace

Spectrum PointAbsorptionSource::at(int x, int y, int hw, int vw, Spectrum *raw) const
{
    Spectrum sp;
    const double n = pixelCount(hw, vw);
    double dI1 = 0, dI0 = 0;
    if (dark) {
        const double d = dark->boxSum(x, y, hw, vw);
        dI1 = dI0 = d;
        if (std::isfinite(darkExp) && darkExp > 0) {
            dI1 = d / darkExp * expI1;
            dI0 = d / darkExp * expI0;
        }
    }
    if (i1.isEmpty() || x < 0 || y < 0 || x >= imgW || y >= imgH)
        return sp;
    const int nI1Vals = int(i1DarkArea.size());
    const int nI0Vals = int(i0DarkArea.size());
    sp.points.reserve(i1.size());
    if (raw)
        raw->points.reserve(i1.size());
    for (int i = 0; i < int(i1.size()); ++i) {
        const TiffData *f = i1.at(i);
        double D1 = dI1, D0 = dI0;
        if (i < nI1Vals)
            D1 += i1DarkArea[i] * n;
        // A shorter I0 stack has no value of its own for the later frames: its last one.
        if (nI0Vals > 0)
            D0 += i0DarkArea[std::min(i, nI0Vals - 1)] * n;
        const double sum = f->boxSum(x, y, hw, vw);
        if (raw)
            raw->append(f->energy, sum);
        const double t = sum - D1;
        double I0 = n;
        if (useI0)
            I0 = stackValueAtEnergy(i0, f->energy, x, y, hw, vw) - D0;
        if (totalI0Loaded)
            I0 = i < int(totalI0.size()) ? totalI0[i] : 0.0;
        sp.append(f->energy, absorption(t, I0, fluorescence));
    }
    return sp;
}
