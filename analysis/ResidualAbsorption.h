#pragma once
#include "core/XafsSpectrum.h"

// Residual absorption of one spectrum at an energy: the edge jump there and what is left of
// the pre-edge absorption once a multiple of that jump is taken away. Values that are not
// finite come back as NaN.
struct ResidualAbsorption {
    double raDMut = 0;       // post(atEV) − pre(atEV)
    double raDMutScaled = 0; // raDMut · raFactor
    double raRest = 0;       // pre(atEV) − raDMutScaled

    static ResidualAbsorption of(const XafsSpectrum &s, double raFactor, double atEV);
};
