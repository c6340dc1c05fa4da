#include "analysis/EdgeShift.h"
#include "analysis/Finite.h"
#include <QDebug>
#include <cmath>

double edgeShift(const XafsSpectrum &s, const SuggestElm &sElm, const DEdgeParams &p, const XafsSpectrum &ref)
{
    if (p.isMidPoint) {
        // The stored edge was found at the stored ratio: search again only for another one.
        const double m = p.midRatio == s.midRatio ? s.midx : s.findMidPoint(p.midRatio);
        return finiteOrNaN(m - s.energyShift - sElm.edgeEnergy);
    }
    return finiteOrNaN(s.findEShift(ref, p.cwRangeEV, p.cwInitDEeV, p.cwMinDEeV) - s.energyShift);
}

XafsSpectrum makeDEdgeStep(double at, double w, double d)
{
    Spectrum step;
    const double from = at - w * 0.5, to = at + w * 0.5;
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(from) || !std::isfinite(to)) {
        qDebug() << "DEdge step: step" << d << "at" << at << "width" << w
                 << "(a positive step and finite values needed); the step reference is empty";
    } else if ((to - from) / d > maxStepPoints) {
        qDebug() << "DEdge step: width" << w << "and step" << d << "give more than" << maxStepPoints
                 << "points; the step reference is empty";
    } else {
        // Repeated addition, as the points have always been placed.
        for (double e = from; e < to;) {
            step.append(e, e < at ? 0.0 : 1.0);
            const double next = e + d;
            if (!(next > e)) { // d is below the spacing of doubles at this energy
                qDebug() << "DEdge step: step" << d << "does not advance the energy at" << e
                         << "; the step reference is empty";
                step.clearPoints();
                break;
            }
            e = next;
        }
    }
    return XafsSpectrum(step, QStringLiteral("DEdge Step"), 1, 0, SuggestElm());
}
