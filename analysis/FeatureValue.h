#pragma once
#include "core/SuggestElm.h"
#include <QMetaType>

class XafsSpectrum;

// Features of one spectrum just above its edge. All three are 0 when not found.
struct FeatureValue {
    // Height of the smoothed spectrum above the pre-edge line at E1.
    double dM = 0;
    // Energy [eV] of the first feature: the first maximum above the post-edge line within
    // E0 − 10 … E0 + 50 eV.
    double E1 = 0;
    // Energy [eV] of the second feature: the first point more than the eliminated region
    // beyond E1 from which the spectrum rises for two steps.
    double E2 = 0;

    // The features of s around the edge energy E0 of se; elimReg [eV] is the eliminated
    // region. Compares the smoothed values (the raw ones for a spectrum never smoothed).
    static FeatureValue of(const XafsSpectrum &s, const SuggestElm &se, double elimReg);
};
Q_DECLARE_METATYPE(FeatureValue)
