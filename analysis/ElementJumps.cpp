/*
 * Measures, for each element row, the absorption jump of a raw spectrum around the row's edge
 * energy. It averages μ over windows above and below the edge, finds the half-height crossing and
 * averages μ over the region of interest. Rows whose jump is not above their threshold take the
 * background values. After all rows, every row's dmut is divided by the target row's.
 */
#include "analysis/ElementJumps.h"
#include "analysis/Finite.h"
#include "core/PeriodicTable.h"
#include "core/VictoreenTable.h"

ElemAnalysis ElemAnalysis::of(const XafsSpectrum &s, const QList<ElemRowSettings> &rows, int mainT,
                              const AElemsBackground &bg)
{
    ElemAnalysis r;
    of(s, rows, mainT, bg, r);
    return r;
}

void ElemAnalysis::of(const XafsSpectrum &s, const QList<ElemRowSettings> &rows, int mainT,
                      const AElemsBackground &bg, ElemAnalysis &r)
{
    r.dmuts.clear();
    for (QList<double> &l : r.elemRes)
        l.clear();
    const int n = s.size();
    const QPointF *p = s.points.constData();
    // Points outside the spectrum read as 0.
    auto e = [&](int i) { return i >= 0 && i < n ? s.x(i) : 0.0; };
    auto mu = [&](int i) { return i >= 0 && i < n ? p[i].y() : 0.0; };
    // Returns the first point whose mid-point with the next lies above t, else n − 1. With an
    // empty spectrum this is −1, which e and mu read as 0.
    auto idx = [&](double t) {
        for (int i = 0; i < n - 1; ++i)
            if ((e(i) + e(i + 1)) * 0.5 > t)
                return i;
        return n - 1;
    };
    auto mean = [&](int a, int b) {
        if (a > b)
            return 0.0;
        double sum = 0;
        for (int i = a; i <= b; ++i)
            sum += mu(i);
        return sum / (b - a + 1);
    };

    const int nr = int(rows.size());
    r.dmuts.reserve(nr);
    for (QList<double> &l : r.elemRes)
        l.reserve(nr);
    for (const ElemRowSettings &row : rows) {
        const double e0 = row.eng, d = row.prePostDE;
        // With E0 = 7112 and d = 20, μ⁺ averages the points from idx(7132) to idx(7152). A window
        // whose start index lies past its end averages to 0.
        const double muPlus = mean(idx(e0 + d), idx(e0 + 2 * d));
        const double muMinus = mean(idx(e0 - 2 * d), idx(e0 - d));
        const double dmut = muPlus - muMinus;
        const double half = (muPlus + muMinus) * 0.5;
        r.dmuts.append(finiteOrNaN(dmut));
        double v[ElemResultKinds];
        // A NaN dmut fails this test too, so it takes the background values.
        if (dmut > row.thDMut) {
            double sum = 0;
            int count = 0;
            // Every upward crossing of the half height between E0 − d and E0 + d adds its pair's
            // mid-point. dE is their mean less E0, or 0 when there is no crossing.
            for (int i = idx(e0 - d), end = idx(e0 + d); i < end; ++i)
                if (mu(i) < half && half <= mu(i + 1)) {
                    sum += (e(i) + e(i + 1)) * 0.5;
                    ++count;
                }
            const double de = count > 0 ? sum / count - e0 : 0.0;
            const int a = idx(row.roiStart), b = idx(row.roiEnd);
            double roi = 0;
            // ROI stays 0 when the region holds no step (b ≤ a).
            if (b > a) {
                for (int i = a; i < b; ++i)
                    roi += mu(i) - muMinus;
                roi /= b - a;
            }
            double nroi;
            if (row.noNeg && roi < 0) {
                roi = bg.bgvROI;
                nroi = bg.bgvNROI;
            } else {
                nroi = roi / dmut;
            }
            v[ElemDMut0] = dmut;
            v[ElemMuPlus] = muPlus;
            v[ElemMuMinus] = muMinus;
            v[ElemDE] = de;
            v[ElemROI] = roi;
            v[ElemNROI] = nroi;
        } else { // also a jump that is not a number
            v[ElemDMut0] = v[ElemMuPlus] = v[ElemMuMinus] = bg.bgvDMut;
            v[ElemDE] = bg.bgvDE;
            v[ElemROI] = bg.bgvROI;
            v[ElemNROI] = bg.bgvNROI;
        }
        // ElemDMutN is skipped here because it needs the target row's dmut, so it is filled after
        // the loop.
        for (int k = 0; k < ElemResultKinds; ++k)
            if (k != ElemDMutN)
                r.elemRes[k].append(finiteOrNaN(v[k]));
    }

    const QList<double> &kind0 = r.elemRes[ElemDMut0];
    // The target's dmut, after any background value, divides every row: a target of 0.4 and a row
    // of 0.2 give 0.5. A NaN target makes every entry NaN.
    double t = mainT >= 0 && mainT < nr ? kind0[mainT] : 1.0;
    if (t == 0)
        t = 1;
    for (double v : kind0)
        r.elemRes[ElemDMutN].append(finiteOrNaN(v / t));
}

QList<ElementTarget> parseElementTargets(const QString &text)
{
    QList<ElementTarget> out;
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList parts = t.simplified().split(QLatin1Char(' '));
    for (const QString &part : parts) {
        QString element = part, line = QStringLiteral("K");
        // Only a dash after the first character splits the part, so "Pb-L3" gives the element Pb
        // and the line L3.
        const int dash = int(part.indexOf(QLatin1Char('-')));
        if (dash > 0) {
            element = part.left(dash);
            line = part.mid(dash + 1);
        }
        const int z = atomicNumberOfSymbol(element);
        if (z > 0)
            out.append({QStringLiteral("%1-%2").arg(element, line), z, edgeIndexOfName(line)});
    }
    return out;
}
