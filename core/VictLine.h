#pragma once
#include "core/Spectrum.h"
#include <QList>
#include <QPointF>

// h·c in eV·Å: wavelength λ = HC_EV_ANGSTROM / E.
constexpr double HC_EV_ANGSTROM = 12398.424360387684;

// Cubic Bézier point of the four control points at parameter t.
QPointF bezierPoint(const QList<QPointF> &control, double t);

// One background line of an absorption spectrum (pre- or post-edge), fitted by least squares
// in the Victoreen form A + C·λ³ + B·λ⁴ (kind 0) or as a straight line A + slope·E. Beyond
// its range on the side facing the edge it can be bent towards the other line so that the
// two never cross. Its own points hold only the sampled Bézier correction.
class VictLine : public Spectrum
{
  public:
    VictLine();

    bool fit(const Spectrum &s, double from, double to, int kind);
    bool fitVictoreen(const Spectrum &s, double from, double to);
    bool fitLinear(const Spectrum &s, double from, double to);

    // The background at E, the correction included where it is in force.
    double value(double E) const
    {
        if (correctionValid && (correctAbove ? E > to : E < from))
            return correctionValue(E);
        return formValue(E);
    }
    // The fitted form alone, without any correction.
    double formValue(double E) const { return formValue(E, kind == 0); }
    double formValue(double E, bool victoreen) const
    {
        if (!victoreen)
            return A + slope * E;
        const double l = HC_EV_ANGSTROM / E;
        return A + (l * B + C) * l * l * l;
    }

    // Mode switch over the three correction curves.
    void genCorrectionInPost(const VictLine &post) { genCorrection(post, true); }
    void genCorrectionInPre(const VictLine &pre) { genCorrection(pre, false); }
    void genHyperbolaInPost(const VictLine &post) { genHyperbola(post, true); }
    void genHyperbolaInPre(const VictLine &pre) { genHyperbola(pre, false); }
    void genBezierInPost(const VictLine &post) { genBezier(post, true); }
    void genBezierInPre(const VictLine &pre) { genBezier(pre, false); }
    void genCorrectedInPost(const VictLine &post) { genCorrected(post, true); }
    void genCorrectedInPre(const VictLine &pre) { genCorrected(pre, false); }

    QList<double> coefficients() const { return {A, slope, C, B}; }
    bool crossesWithin(const VictLine &other, double a, double b) const;

    bool fitOk;
    int kind;
    double A, C, B;
    double slope;
    double rms;
    int count;
    double from, to;
    int correctionMode;
    bool correctionValid;
    bool correctAbove;
    double corrA, corrB, corrC, corrD;
    QList<QPointF> bezierControl;
    double hypShift, hypScale;

  private:
    double correctionValue(double E) const
    {
        if (correctionMode == 2) // without a bend (scale 0) the line itself, also at the pole
            return hypScale != 0 ? hypScale / (E + hypShift) + (corrA * E + corrB) : corrA * E + corrB;
        if (correctionMode == 1)
            return valueAt(E);
        return ((corrA * E + corrB) * E + corrC) * E + corrD;
    }
    struct Join {
        double x0, x2, g, xc; // this line's edge, the other's, the gap at x0, the crossing
    };
    template <class Visit> void forEachInRange(const Spectrum &s, Visit visit) const;
    bool joinWith(const VictLine &o, bool above, Join &j);
    void genCorrection(const VictLine &o, bool above);
    void genHyperbola(const VictLine &o, bool above);
    void genBezier(const VictLine &o, bool above);
    void genCorrected(const VictLine &o, bool above);
    void residual(const Spectrum &s, bool victoreen);
    void sampleBezier(bool ascendingT);
    bool solveCubic(double x0, double y0, double s0, double x1, double y1, double s1, bool report);
};
