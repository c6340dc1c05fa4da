#pragma once
#include "analysis/EdgeShift.h"
#include "analysis/ElementJumps.h"
#include "analysis/LcfFit.h"
#include "core/XafsSpectrum.h"
#include <QList>

// The analysis panel's settings as one value: which analyses run and with what. The cursor
// path's requests and the 2-D run are both made from it, so the two cannot disagree.
struct AnalysisSettings {
    // Sel2DA: the panel is in its two-dimensional analysis mode.
    bool on = false;
    bool doLcf = false, doDEdge = false, doElems = false, doRA = false, doFV = false;

    // Linear-combination fit: the reference rows as they stand (taken only when the fit is
    // enabled), the variant and the fit range. The element suggestion and the run flags of
    // lcfReq belong to the spectrum and the path and are set by whoever sends it.
    QList<LcfReferenceSnapshot> lcfRefs;
    LcfRequest lcfReq;
    double lcfRange1 = 0, lcfRange2 = 0;

    // Edge shift, from the values cached at the last start; the comparison reference as it
    // stands (a file, or the step of the last run in step mode).
    DEdgeParams dEdge;
    bool dEdgeCompWithStep = false; // DEdgeCWStep: a run builds the step reference first
    XafsSpectrum dEdgeRef;

    // Element analysis (rows taken only when it is enabled).
    QList<ElemRowSettings> elemRows;
    int elemMainT = 0;
    AElemsBackground elemBg;

    // Residual absorption, from the values cached at the last start.
    double raFactor = 0, raAtEV = 0;

    // Feature value: the step is never below 0.01.
    double fvEStep = 0.01, fvElimReg = 1;

    // Number of requests one spectrum makes: 0 outside the two-dimensional mode.
    int analysisCount() const
    {
        return on ? int(doLcf) + int(doDEdge) + int(doElems) + int(doRA) + int(doFV) : 0;
    }
};
