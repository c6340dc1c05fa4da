#include "analysis/LcfFit.h"
#include "core/LinAlg.h"
#include <algorithm>
#include <cmath>

namespace
{
// Pivots of the equilibrated normal matrix (unit diagonal) below this mean that the used
// columns are (nearly) linearly dependent, e.g. two rows with the same reference: the
// coefficients would be huge and meaningless.
constexpr double kSingularPivot = 1e-10;

// The sample's jump with negative values counted as 0; a jump that is not a number stays so.
double nonNegative(double v)
{
    return v <= 0 ? 0.0 : v;
}

void fillNaN(QList<double> &list, int n)
{
    list.fill(kNoValue, n);
}
} // namespace

// The fits read each spectrum at rising energies; on strictly ascending energies a forward
// walk finds the same segment as the bisection of Spectrum::valueAt, so the values are the
// same, at a fraction of the cost.
void LcfFit::Reader::reset(const Spectrum &sp)
{
    s = &sp;
    p = sp.points.constData();
    n = sp.size();
    off = sp.activeOffset();
    lo = 0;
    walk = n >= 2;
    for (int i = 1; i < n && walk; ++i)
        walk = p[i].x() > p[i - 1].x();
}

double LcfFit::Reader::at(double x)
{
    if (!walk)
        return s->valueAt(x);
    auto e = [this](int i) { return p[i].x() - off; };
    if (x <= e(0))
        return interpolate(x, e(0), p[0].y(), e(1), p[1].y());
    if (x >= e(n - 1))
        return interpolate(x, e(n - 2), p[n - 2].y(), e(n - 1), p[n - 1].y());
    if (x < e(lo))
        lo = 0; // read backwards: walk again from the start
    while (x >= e(lo + 1))
        ++lo;
    return interpolate(x, e(lo), p[lo].y(), e(lo + 1), p[lo + 1].y());
}

LcfReferenceSnapshot LcfReferenceSnapshot::of(const XafsSpectrum &ref, bool use, double fraction)
{
    LcfReferenceSnapshot r;
    r.use = use;
    r.dE = ref.activeOffset();
    r.minE = ref.minX;
    r.maxE = ref.maxX;
    // The snapshot is read in other threads while the row may load its next file.
    r.normalized = ref.doubleNormalizedPreBase;
    r.normalized.detachData();
    r.postBased = ref.doubleNormalizedPostBase;
    r.postBased.detachData();
    r.fraction = fraction;
    return r;
}

LcfVariant lcfVariant(bool isMLCF, bool lcfOld)
{
    if (isMLCF)
        return LcfVariant::Mlcf;
    return lcfOld ? LcfVariant::OldLcf : LcfVariant::Lcf;
}

// Solves the d x d system held in aStore / bVec into xVec (unknown i at xVec[i]). The system
// is equilibrated to a unit diagonal first, so that one pivot threshold tells a singular
// system whatever the scales of the basis columns (the MLCF slope column is ~1e4 times the
// others). With no kept point the system is all zero and the coefficients are 0.
bool LcfFit::solve(int d, int kept)
{
    xVec.assign(std::max(d, 1), 0.0);
    if (d == 0 || kept == 0)
        return true;
    scale.resize(d);
    for (int i = 0; i < d; ++i) {
        const double diag = aRows[i][i];
        if (!(diag > 0) || !std::isfinite(diag))
            return false; // a column that is zero over the whole window
        scale[i] = 1.0 / std::sqrt(diag);
    }
    for (int i = 0; i < d; ++i) {
        for (int j = 0; j < d; ++j)
            aRows[i][j] *= scale[i] * scale[j];
        bVec[i] *= scale[i];
    }
    LinAlg::luDecompose(d, aRows.data(), lRows.data(), uRows.data(), perm.data());
    for (int i = 0; i < d; ++i) {
        const double p = uRows[perm[i]][i];
        if (!(std::fabs(p) >= kSingularPivot))
            return false;
    }
    LinAlg::forwardSubstitute(d, lRows.data(), bVec.data(), yVec.data(), perm.data());
    LinAlg::backSubstitute(d, uRows.data(), yVec.data(), xRaw.data(), perm.data());
    for (int i = 0; i < d; ++i) {
        xVec[i] = xRaw[perm[i]] * scale[i]; // unknown i sits at storage row perm[i]
        if (!std::isfinite(xVec[i]))
            return false;
    }
    return true;
}

LcfResult LcfFit::fit(const XafsSpectrum &s, const QList<LcfReferenceSnapshot> &refs, const LcfRequest &req)
{
    LcfResult res;
    fit(s, refs, req, res);
    return res;
}

void LcfFit::fit(const XafsSpectrum &s, const QList<LcfReferenceSnapshot> &refs, const LcfRequest &req,
                 LcfResult &res)
{
    res.outcome = LcfOutcome::NoSample;
    res.usedRows.clear();
    res.fractions.clear();
    res.amounts.clear();
    res.z = kNoValue;
    res.fitted.clearPoints();
    const int n = s.size();
    if (n < 1) {
        res.outcome = LcfOutcome::NoSample;
        return;
    }
    if (refs.size() < 2) {
        res.outcome = LcfOutcome::TooFewRows;
        return;
    }
    for (int i = 0; i < refs.size(); ++i)
        if (refs[i].use)
            res.usedRows.append(i);
    const int nk = int(res.usedRows.size());
    const bool mlcf = req.variant == LcfVariant::Mlcf;
    if (req.variant == LcfVariant::Lcf && s.dMut <= 0) {
        res.outcome = LcfOutcome::NoEdgeJump;
        res.fractions.fill(0.0, refs.size());
        res.amounts.fill(0.0, refs.size());
        return;
    }

    // Fit window and the window of the fitted spectrum: where every used reference has data.
    double eLo = req.sE0, eHi = req.eE0, rLo = 0, rHi = 1e300;
    for (int i : std::as_const(res.usedRows)) {
        const LcfReferenceSnapshot &r = refs[i];
        const double lo = r.minE - r.dE, hi = r.maxE - r.dE;
        eLo = std::max(eLo, lo);
        eHi = std::min(eHi, hi);
        rLo = std::max(rLo, lo);
        rHi = std::min(rHi, hi);
    }

    const QPointF *p = s.points.constData();
    const double shift = s.activeOffset() + s.energyShift;
    auto energy = [p, shift](int j) { return p[j].x() - shift; };
    auto inFitWindow = [eLo, eHi](double e) { return e >= eLo && e <= eHi; };

    // N_k at every sample energy: the LCF basis, and the fitted spectrum of every variant.
    fitBasis.resize(size_t(n) * nk);
    readers.resize(size_t(nk));
    for (int k = 0; k < nk; ++k) {
        const LcfReferenceSnapshot &r = refs[res.usedRows[k]];
        Reader &rd = readers[k];
        rd.reset(r.normalized);
        const double at = r.dE + r.normalized.activeOffset();
        for (int j = 0; j < n; ++j)
            fitBasis[size_t(j) * nk + k] = rd.at(energy(j) + at);
    }
    if (mlcf)
        for (int k = 0; k < nk; ++k)
            readers[k].reset(refs[res.usedRows[k]].postBased);

    // Normal equations.
    const int d = mlcf ? nk + 2 : nk;
    const size_t dd = size_t(std::max(d, 1));
    aStore.assign(dd * dd, 0.0);
    lStore.resize(dd * dd);
    uStore.resize(dd * dd);
    aRows.resize(dd);
    lRows.resize(dd);
    uRows.resize(dd);
    for (size_t i = 0; i < dd; ++i) {
        aRows[i] = aStore.data() + i * dd;
        lRows[i] = lStore.data() + i * dd;
        uRows[i] = uStore.data() + i * dd;
    }
    bVec.assign(dd, 0.0);
    yVec.resize(dd);
    xRaw.resize(dd);
    perm.resize(dd);
    basis.resize(dd);
    const Spectrum &nrm = s.doubleNormalizedPreBase;
    const int n2 = nrm.size();
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        const double e = energy(j);
        if (!inFitWindow(e))
            continue;
        ++kept;
        double *f = basis.data();
        double t;
        if (mlcf) {
            f[0] = 1;
            f[1] = e;
            for (int k = 0; k < nk; ++k) {
                const LcfReferenceSnapshot &r = refs[res.usedRows[k]];
                f[k + 2] = readers[k].at(e + r.dE + r.postBased.activeOffset());
            }
            t = p[j].y();
        } else {
            for (int k = 0; k < nk; ++k)
                f[k] = fitBasis[size_t(j) * nk + k];
            t = j < n2 ? nrm.points[j].y() : 0.0;
        }
        for (int l = 0; l < d; ++l) {
            double *row = aRows[l];
            const double fl = f[l];
            for (int m = l; m < d; ++m)
                row[m] += fl * f[m];
            bVec[l] += fl * t;
        }
    }
    for (int l = 0; l < d; ++l)
        for (int m = 0; m < l; ++m)
            aRows[l][m] = aRows[m][l];

    if (!solve(d, kept)) {
        res.outcome = LcfOutcome::Singular;
        fillNaN(res.fractions, nk);
        fillNaN(res.amounts, nk);
        return;
    }

    res.fractions.resize(nk);
    res.amounts.resize(nk);
    if (mlcf) {
        double sum = 0;
        for (int k = 0; k < nk; ++k)
            sum += xVec[k + 2];
        for (int k = 0; k < nk; ++k) {
            const double c = std::max(xVec[k + 2], 0.0);
            res.amounts[k] = c;
            res.fractions[k] = sum > 0 ? finiteOrNaN(c / sum) : kNoValue;
        }
        if (nk > 0 && !(sum > 0)) { // the fractions would be c / 0
            res.outcome = LcfOutcome::NonPositiveSum;
            return;
        }
    } else {
        const double jump = nonNegative(s.dMut);
        for (int k = 0; k < nk; ++k) {
            res.fractions[k] = xVec[k];
            res.amounts[k] = finiteOrNaN(xVec[k] * jump);
        }
    }
    res.outcome = LcfOutcome::Fitted;

    // Fitted spectrum, from the fractions the rows hold after this fit (in a run: before it).
    XafsSpectrum &fitted = res.fitted;
    fitted.setNameAndElement(mlcf ? QStringLiteral("anal-MLCF") : QStringLiteral("anal-LCF"), req.sElm);
    fitted.points.reserve(n);
    for (int j = 0; j < n; ++j) {
        const double e = energy(j);
        if (!(rLo <= e && e <= rHi))
            continue;
        double v = 0;
        for (int k = 0; k < nk; ++k) {
            const double phi = req.contAccess ? refs[res.usedRows[k]].fraction : res.fractions[k];
            v += fitBasis[size_t(j) * nk + k] * phi;
        }
        fitted.append(e, v);
    }
    if (req.makeFittedSpectrum)
        fitted.normalize(1);

    // Residual: relative deviation of the fitted curve from the normalised sample, inner
    // points only, averaged and divided by the sample's point count. The normalised sample
    // lies at the unshifted energies while the fitted curve lies at the shifted ones, so the
    // sample's energy shift is taken off here too: both are compared at the same point.
    double q = 0;
    if (n2 >= 3) {
        const double on = nrm.activeOffset() + s.energyShift;
        const QPointF *np = nrm.points.constData();
        Reader curve;
        curve.reset(fitted);
        double sum = 0;
        int count = 0;
        for (int m = 1; m <= n2 - 2; ++m) {
            const double e = np[m].x() - on;
            if (!inFitWindow(e))
                continue;
            const double y = np[m].y();
            const double dev = y == 0 ? 1.0 : (curve.at(e) - y) / y;
            sum += dev * dev;
            ++count;
        }
        q = count > 0 ? sum / count : 0.0;
    }
    res.z = finiteOrNaN(q / n);
}

XafsSpectrum limitedSpectrum(const XafsSpectrum &s, double lcfRange1, double lcfRange2)
{
    XafsSpectrum out;
    limitedSpectrum(s, lcfRange1, lcfRange2, out);
    return out;
}

void limitedSpectrum(const XafsSpectrum &s, double lcfRange1, double lcfRange2, XafsSpectrum &out)
{
    int m = 0;
    for (const QPointF &pt : s.points)
        m += lcfRange1 <= pt.x() && pt.x() <= lcfRange2 ? 1 : 0;
    QPointF *q = out.resizePoints(m);
    SpectrumBounds b;
    for (const QPointF &pt : s.points)
        if (lcfRange1 <= pt.x() && pt.x() <= lcfRange2) {
            *q++ = pt;
            b.include(pt.x(), pt.y());
        }
    out.setBounds(b);
    out.normalizeAnew(QStringLiteral("limited-S"), 1, s.energyShift, SuggestElm());
}
