#pragma once
#include "core/SuggestElm.h"
#include "core/XafsSpectrum.h"

// How the edge shift (dEdge) of a spectrum is measured; the panel's dEdge fields as cached
// when a run starts.
struct DEdgeParams {
    // DEdgeMidPoint checked: the mid-point of the edge; otherwise the comparison with a
    // reference (a spectrum file or the generated step).
    bool isMidPoint = true;
    // DEdgeMidRatio: level ratio between the background lines that picks the edge crossing.
    double midRatio = 0.5;
    // Half of DEdgeCWFullRangeEV: the shifts searched reach ± this [eV].
    double cwRangeEV = 0;
    // DEdgeCWInitDEeV: the first step of the search [eV].
    double cwInitDEeV = 0;
    // DEdgeCWMinDEeV: the search refines its step tenfold until it falls below this [eV].
    double cwMinDEeV = 0;
};

// Edge position of s relative to the edge energy E0 of sElm (mid-point mode), or the energy
// shift that best matches ref (comparison mode), both less the spectrum's energy shift.
// NaN when the result is not finite.
double edgeShift(const XafsSpectrum &s, const SuggestElm &sElm, const DEdgeParams &p,
                 const XafsSpectrum &ref);

// The step comparison reference "DEdge Step": points from at − w/2, d apart, below at + w/2,
// valued 0 below at and 1 from at on. A step d that is not positive and finite, or one that
// would give more than maxStepPoints points, gives an empty reference and a debug line.
XafsSpectrum makeDEdgeStep(double at, double w, double d);
constexpr int maxStepPoints = 1000000;
