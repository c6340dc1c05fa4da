#pragma once
#include <QMetaType>

// The element whose edge the normalisation expects, with the window around its edge energy.
struct SuggestElm {
    bool inUse = false;
    int atomicNumber = 29;
    int edgeIndex = 0; // 0 K, 1 L1, 2 L2, 3 L3
    double edgeEnergy = 8984.36029;
    double lowerOffset = -20;
    double upperOffset = 20;
    double jumpFactor = 1.0;
};
Q_DECLARE_METATYPE(SuggestElm)
