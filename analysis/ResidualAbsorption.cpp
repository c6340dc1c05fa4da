/*
 * Evaluates the pre- and post-edge lines at atEV; for example, pre 0.2, post 1.2 and factor 0.1
 * give dmut 1.0, scaled 0.1 and rest 0.1.
 */
#include "analysis/ResidualAbsorption.h"
#include "analysis/Finite.h"

ResidualAbsorption ResidualAbsorption::of(const XafsSpectrum &s, double raFactor, double atEV)
{
    const double pre = s.pre.value(atEV);
    const double dmut = s.post.value(atEV) - pre;
    const double scaled = dmut * raFactor;
    ResidualAbsorption ra;
    ra.raDMut = finiteOrNaN(dmut);
    ra.raDMutScaled = finiteOrNaN(scaled);
    ra.raRest = finiteOrNaN(pre - scaled);
    return ra;
}
