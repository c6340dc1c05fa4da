/*
 * Fits the pre- and post-edge background lines of a spectrum and bends one line towards the other
 * beyond its range. fit records kind and range and dispatches. Both fits sum over points in [from,
 * to), with energies taken relative to the spectrum's active offset; they then solve the normal
 * equations by LU and set rms and count through residual. genCorrection picks the correction by
 * correctionMode (2 hyperbola, 1 sampled Bézier, otherwise a cubic). A successful correction sets
 * correctionValid and correctAbove, which value() reads.
 */
#include "core/VictLine.h"
#include "core/LinAlg.h"
#include <QDebug>
#include <cmath>

QPointF bezierPoint(const QList<QPointF> &c, double t)
{
    // Fewer than four control points give (0, 0); t = 0 and t = 1 give the first and last points.
    if (c.size() < 4)
        return QPointF();
    const double u = 1.0 - t;
    return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
}

VictLine::VictLine()
    : fitOk(false), kind(1), A(0), C(0), B(0), slope(0), rms(0), count(0), from(0), to(0), correctionMode(2),
      correctionValid(false), correctAbove(true), corrA(0), corrB(0), corrC(0), corrD(0), hypShift(0),
      hypScale(0)
{
}

bool VictLine::fit(const Spectrum &s, double f, double t, int k)
{
    kind = k;
    from = f;
    to = t;
    // Any nonzero kind fits a straight line; only 0 selects the Victoreen form.
    fitOk = k != 0 ? fitLinear(s, f, t) : fitVictoreen(s, f, t);
    return fitOk;
}

// The Victoreen residual includes the upper end of the range, the straight line's does not.
void VictLine::residual(const Spectrum &s, bool victoreen)
{
    const double off = s.activeOffset();
    const QPointF *p = s.points.constData();
    const int n = s.size();
    double sum = 0.0;
    int c = 0;
    for (int i = 0; i < n; ++i) {
        const double e = p[i].x() - off;
        if (e < from || e > to || (!victoreen && e == to))
            continue;
        const double d = p[i].y() - formValue(e, victoreen);
        sum += d * d;
        ++c;
    }
    count = c;
    // With no point in range rms is set to 1.0.
    rms = c > 0 ? std::sqrt(sum / c) : 1.0;
}

// Each point of s in [from, to), its energy taken relative to the active offset.
template <class Visit> void VictLine::forEachInRange(const Spectrum &s, Visit visit) const
{
    const double off = s.activeOffset();
    const QPointF *pts = s.points.constData();
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const double e = pts[i].x() - off;
        // The loop stops at the first point at or above to, so the points must ascend in energy.
        if (e >= to)
            break;
        if (e < from)
            continue;
        visit(e, pts[i].y());
    }
}

bool VictLine::fitVictoreen(const Spectrum &s, double f, double t)
{
    if (s.size() < 4)
        return false;
    from = f;
    to = t;
    double sN = 0, sp = 0, sq = 0, spp = 0, spq = 0, sqq = 0, sy = 0, syp = 0, syq = 0;
    forEachInRange(s, [&](double e, double y) {
        // λ = hc/E, so E = 8984 eV gives λ ≈ 1.38 Å; with p = λ³ and q = λ⁴ the sums form the
        // normal equations of y = A + C·p + B·q.
        const double l = HC_EV_ANGSTROM / e;
        const double p = l * l * l, q = p * l;
        sN += 1;
        sp += p;
        sq += q;
        spp += p * p;
        spq += p * q;
        sqq += q * q;
        sy += y;
        syp += y * p;
        syq += y * q;
    });
    SmallSystem<3> a, l, u;
    const double m[3][3] = {{sN, sp, sq}, {sp, spp, spq}, {sq, spq, sqq}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a.m[i][j] = m[i][j];
    const double b[3] = {sy, syp, syq};
    double y[3], x[3];
    int perm[3];
    const bool ok1 = LinAlg::luDecompose(3, a.m, l.m, u.m, perm);
    const bool ok2 = LinAlg::forwardSubstitute(3, l.m, b, y, perm);
    const bool ok3 = LinAlg::backSubstitute(3, u.m, y, x, perm);
    A = x[perm[0]];
    C = x[perm[1]];
    B = x[perm[2]];
    residual(s, true);
    return ok1 && ok2 && ok3;
}

bool VictLine::fitLinear(const Spectrum &s, double f, double t)
{
    if (s.size() < 3)
        return false;
    from = f;
    to = t;
    double sN = 0, se = 0, see = 0, sy = 0, sey = 0;
    forEachInRange(s, [&](double e, double y) {
        sN += 1;
        se += e;
        see += e * e;
        sy += y;
        sey += e * y;
    });
    bool ok = false;
    // With fewer than two points in range there is no slope: A becomes the single point's y, or 0
    // for none, and the fit reports false.
    if (sN < 2) {
        slope = 0;
        A = sy;
    } else {
        SmallSystem<2> a, l, u;
        // These are the normal equations of y = slope·E + A, with the unknowns in that order.
        a.m[0][0] = see;
        a.m[0][1] = se;
        a.m[1][0] = se;
        a.m[1][1] = sN;
        const double b[2] = {sey, sy};
        double y[2], x[2];
        int perm[2];
        const bool ok1 = LinAlg::luDecompose(2, a.m, l.m, u.m, perm);
        const bool ok2 = LinAlg::forwardSubstitute(2, l.m, b, y, perm);
        const bool ok3 = LinAlg::backSubstitute(2, u.m, y, x, perm);
        slope = x[perm[0]];
        A = x[perm[1]];
        ok = ok1 && ok2 && ok3;
    }
    residual(s, false);
    return ok;
}

void VictLine::genCorrection(const VictLine &o, bool above)
{
    if (correctionMode == 2)
        genHyperbola(o, above);
    else if (correctionMode == 1)
        genBezier(o, above);
    else
        genCorrected(o, above);
}

void VictLine::genHyperbola(const VictLine &o, bool above)
{
    correctionValid = false;
    if (kind != 1)
        return; // the Victoreen form is never bent
    hypShift = hypScale = 0;
    corrA = slope;
    corrB = A;
    // Bending needs this line steeper than the other; otherwise corrA and corrB keep this line
    // itself.
    if (slope > o.slope) {
        // Differences run from the edge side outwards: ds < 0 above the edge, > 0 below.
        const double x0 = above ? to : from;
        const double ds = above ? o.slope - slope : slope - o.slope;
        const double dA = above ? o.A - A : A - o.A;
        const double g = x0 * ds + dA;
        // With g the gap at x0, shift and scale make scale/(E + shift) plus the other line equal
        // this line in value and slope at x0. There E + shift = −g/ds, so the term is −g above (+g
        // below), and its slope −ds added to o.slope gives slope. Far from x0 the term fades and
        // the curve nears the other line.
        hypShift = -(2 * x0 * ds + dA) / ds;
        hypScale = above ? g * g / ds : -g * g / ds;
        corrA = o.slope;
        corrB = o.A;
    }
    correctionValid = true;
    correctAbove = above;
}

void VictLine::sampleBezier(bool ascendingT)
{
    QPointF samples[100];
    int n = 0;
    // At most 100 samples are taken, at t = 0, 0.01, …, so t = 1 itself is not sampled.
    for (double t = 0; t < 1 && n < 100; t += 0.01)
        samples[n++] = bezierPoint(bezierControl, t);
    clearPoints();
    // Kept in ascending energy so that the lookup's bisection holds.
    for (int i = 0; i < n; ++i) {
        // Above, t runs from this line's end to the other's and energy rises; below it falls, so
        // the samples are stored in reverse.
        const QPointF &q = samples[ascendingT ? i : n - 1 - i];
        append(q.x(), q.y());
    }
}

// Where this line meets the other one beyond its end (above) or before its start: the gap
// between them at that edge and where they cross. False when they do not converge there.
bool VictLine::joinWith(const VictLine &o, bool above, Join &j)
{
    // Cleared first so that a failed join leaves no old correction in force for value().
    correctionValid = false;
    if (kind != 1 || !(slope > o.slope))
        return false;
    if (above) {
        j.x0 = to;
        j.x2 = o.to;
        j.g = o.formValue(to) - formValue(to);
        // The gap closes at rate o.slope − slope past to: with slope 2 against the other's 1 and g
        // = 5, xc = to + 5.
        j.xc = to - j.g / (o.slope - slope);
    } else {
        j.x0 = from;
        j.x2 = o.from;
        j.g = formValue(from) - o.formValue(from);
        j.xc = from - j.g / (slope - o.slope);
    }
    return true;
}

void VictLine::genBezier(const VictLine &o, bool above)
{
    Join j;
    if (!joinWith(o, above, j))
        return;
    // h is half the way to the crossing, as a share of the span x0..x2; it must not exceed 1, and
    // x2 == x0 makes it non-finite. For x0 = 100, xc = 150, x2 = 200, h = 0.25 and l = 2.5.
    const double h = 0.5 * (j.xc - j.x0) / (j.x2 - j.x0);
    if (!(h <= 1) || !std::isfinite(h))
        return;
    const double l = (j.x2 - j.x0) * 0.1 * h;
    // The end point sits off the other line by half of h times the gap, on this line's side.
    const double v = above ? o.formValue(j.x2) - 0.5 * h * j.g : o.formValue(j.x2) + 0.5 * h * j.g;
    const double f0 = formValue(j.x0);
    // The inner control points lie along this line's slope from x0 and along the other's slope
    // back from x2, so the curve leaves and arrives with those slopes.
    bezierControl = {QPointF(j.x0, f0), QPointF(j.x0 + l, f0 + slope * l), QPointF(j.x2 - l, v - o.slope * l),
                     QPointF(j.x2, v)};
    sampleBezier(above);
    correctionValid = true;
    correctAbove = above;
}

// Cubic through value and slope at two energies; false when the system is singular.
bool VictLine::solveCubic(double x0, double y0, double s0, double x1, double y1, double s1, bool report)
{
    SmallSystem<4> a, l, u;
    // The rows are the value and derivative of a·x³ + b·x² + c·x + d at x0 and at x1.
    const double rows[4][4] = {{x0 * x0 * x0, x0 * x0, x0, 1},
                               {3 * x0 * x0, 2 * x0, 1, 0},
                               {x1 * x1 * x1, x1 * x1, x1, 1},
                               {3 * x1 * x1, 2 * x1, 1, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a.m[i][j] = rows[i][j];
    const double b[4] = {y0, s0, y1, s1};
    double y[4], x[4];
    int perm[4];
    if (!LinAlg::luDecompose(4, a.m, l.m, u.m, perm)) {
        if (report)
            qDebug() << "make  LU (2) false in VictLine genCorrectedInPost";
        return false;
    }
    if (!LinAlg::forwardSubstitute(4, l.m, b, y, perm)) {
        if (report)
            qDebug() << "solve LV (2) false in VictLine genCorrectedInPost";
        return false;
    }
    if (!LinAlg::backSubstitute(4, u.m, y, x, perm)) {
        if (report)
            qDebug() << "solve UV (2) false in VictLine genCorrectedInPost";
        return false;
    }
    // Highest power first, matching the Horner form in correctionValue.
    corrA = x[perm[0]];
    corrB = x[perm[1]];
    corrC = x[perm[2]];
    corrD = x[perm[3]];
    return true;
}

void VictLine::genCorrected(const VictLine &o, bool above)
{
    Join j;
    if (!joinWith(o, above, j))
        return;
    double s2, v2;
    if (above ? j.xc < j.x2 : j.xc > j.x2) {
        // When the crossing comes before the other line's edge, tau is its share of the span, and
        // the end slope and value blend between the lines; tau = 0.5 gives the mean slope and an
        // end half the gap off the other line.
        const double tau = (j.xc - j.x0) / (j.x2 - j.x0);
        s2 = o.slope * (1 - tau) + slope * tau;
        v2 = above ? o.formValue(j.x2) - j.g * tau : o.formValue(j.x2) + j.g * tau;
    } else {
        s2 = o.slope;
        v2 = (o.formValue(j.x2) - o.formValue(j.x0) + formValue(j.x2) + formValue(j.x0)) / 2;
    }
    // Only the post-edge side reports a singular system.
    if (solveCubic(j.x0, formValue(j.x0), slope, j.x2, v2, s2, above)) {
        correctionValid = true;
        correctAbove = above;
    }
}

bool VictLine::crossesWithin(const VictLine &o, double a, double b) const
{
    // Lines in the Victoreen form never count as crossing.
    if (kind == 0 || o.kind == 0)
        return false;
    if (slope != o.slope) {
        // This is where A + slope·x equals the other line; parallel lines cross only when they are
        // identical, and both bounds are inclusive.
        const double xc = -(A - o.A) / (slope - o.slope);
        return xc >= a && xc <= b;
    }
    return A == o.A;
}
