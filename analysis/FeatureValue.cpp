/*
 * Finds two features just above an edge by scanning signal values within E0 − 10 … E0 + 50 eV. The
 * first is a point that starts two falling steps and lies above the post-edge line. The second is
 * a later point, beyond the eliminated region, that starts two rising steps.
 */
#include "analysis/FeatureValue.h"
#include "analysis/Finite.h"
#include "core/XafsSpectrum.h"
#include <algorithm>

FeatureValue FeatureValue::of(const XafsSpectrum &s, const SuggestElm &se, double elimReg)
{
    FeatureValue fv;
    const int n = s.size();
    const QPointF *p = s.points.constData();
    const bool smoothed = s.hasSmoothed();
    const double *sm = s.smoothed.constData();
    auto e = [&](int i) { return s.x(i); };
    auto sig = [&](int i) { return smoothed ? sm[i] : p[i].y(); };
    // First index whose mid-point with the next point lies above t; n − 1 when none does.
    auto firstAbove = [&](double t) {
        for (int i = 0; i < n - 1; ++i)
            if ((e(i) + e(i + 1)) * 0.5 > t)
                return i;
        return n - 1;
    };
    const double e0 = se.edgeEnergy;
    const int iStart = firstAbove(e0 - 10);
    const int iEnd = firstAbove(e0 + 50);

    int first = -1;
    // The search starts at index 2 or later and stops at n − 3, so sig(i + 2) stays in range.
    for (int i = std::max(iStart, 2); i < iEnd && i <= n - 3; ++i) {
        if (sig(i) > sig(i + 1) && sig(i + 1) > sig(i + 2) && sig(i) > s.post.value(e(i))) {
            first = i;
            fv.dM = finiteOrNaN(sig(i) - s.pre.value(e(i)));
            fv.E1 = finiteOrNaN(e(i));
            break;
        }
    }
    // Without a first feature the search starts at 0 with E1 = 0, so E2 needs only an energy above
    // elimReg.
    for (int i = first >= 0 ? first : 0; i < iEnd && i <= n - 3; ++i) {
        if (e(i) > fv.E1 + elimReg && sig(i + 1) > sig(i) && sig(i + 2) > sig(i + 1)) {
            fv.E2 = finiteOrNaN(e(i));
            break;
        }
    }
    return fv;
}
