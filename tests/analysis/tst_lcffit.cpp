#include "analysis/LcfFit.h"
#include <QtTest>
#include <cmath>

using Values = QList<double>;
using Flags = QList<bool>;
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Flags)
Q_DECLARE_METATYPE(LcfVariant)
Q_DECLARE_METATYPE(LcfOutcome)

namespace
{
// Two normalised references with distinct shapes: a plain edge at 9000 eV and an edge at
// 9004 eV with a white line.
double n1(double e)
{
    return 0.5 + std::atan((e - 9000) / 2) / M_PI;
}
double n2(double e)
{
    return 0.5 + std::atan((e - 9004) / 3) / M_PI + 0.4 * std::exp(-std::pow((e - 9010) / 4, 2));
}

// A reference on a 0.5 eV grid over 8900 … 9100 eV whose stored energies lie dE above the
// curve's own, so that reading it at E + dE gives the curve at E. Its post-based spectrum is
// the normalised one less 1.
LcfReferenceSnapshot reference(double (*curve)(double), bool use, double dE = 0, double fraction = 0)
{
    LcfReferenceSnapshot r;
    r.use = use;
    r.dE = dE;
    for (double e = 8900; e <= 9100; e += 0.5) {
        r.normalized.append(e + dE, curve(e));
        r.postBased.append(e + dE, curve(e) - 1);
    }
    r.minE = 8900 + dE;
    r.maxE = 9100 + dE;
    r.fraction = fraction;
    return r;
}

// A sample on a 1 eV grid over 8950 … 9050 eV whose stored energies lie eShift above E: its
// normalised spectrum (at the unshifted stored energies, as normalisation builds it) is
// a·n1 + b·n2, its raw absorption c + s·E + a·(n1 − 1) + b·(n2 − 1).
XafsSpectrum sample(double a, double b, double dMut = 0.8, double eShift = 0, double c = 0.4,
                    double slope = -2e-5)
{
    XafsSpectrum s;
    s.energyShift = eShift;
    s.dMut = dMut;
    for (double e = 8950; e <= 9050; e += 1) {
        const double n = a * n1(e) + b * n2(e);
        s.append(e + eShift, c + slope * e + a * (n1(e) - 1) + b * (n2(e) - 1));
        s.doubleNormalizedPreBase.append(e + eShift, n);
    }
    return s;
}

LcfRequest request(LcfVariant v, double from = 8950, double to = 9050)
{
    LcfRequest r;
    r.variant = v;
    r.sE0 = from;
    r.eE0 = to;
    r.makeFittedSpectrum = false;
    return r;
}

bool near(const Values &got, const Values &want, double tol)
{
    if (got.size() != want.size())
        return false;
    for (int i = 0; i < got.size(); ++i)
        if (std::isnan(want[i]) ? !std::isnan(got[i]) : !(std::fabs(got[i] - want[i]) <= tol))
            return false;
    return true;
}
} // namespace

class TestLcfFit : public QObject
{
    Q_OBJECT
  private slots:
    void recoversMixture_data()
    {
        QTest::addColumn<LcfVariant>("variant");
        QTest::addColumn<double>("dE");
        QTest::addColumn<double>("eShift");
        QTest::newRow("LCF") << LcfVariant::Lcf << 0.0 << 0.0;
        QTest::newRow("old LCF") << LcfVariant::OldLcf << 0.0 << 0.0;
        QTest::newRow("MLCF") << LcfVariant::Mlcf << 0.0 << 0.0;
        QTest::newRow("LCF, reference dE 2.5") << LcfVariant::Lcf << 2.5 << 0.0;
        QTest::newRow("MLCF, reference dE -1.5") << LcfVariant::Mlcf << -1.5 << 0.0;
        QTest::newRow("LCF, sample shifted 1.5") << LcfVariant::Lcf << 0.0 << 1.5;
    }
    void recoversMixture()
    {
        QFETCH(LcfVariant, variant);
        QFETCH(double, dE);
        QFETCH(double, eShift);
        // Unused rows around the used ones: results come in the order of the used rows.
        const QList<LcfReferenceSnapshot> refs{reference(n2, false), reference(n1, true, dE),
                                               reference(n1, false), reference(n2, true, dE)};
        LcfRequest req = request(variant);
        req.makeFittedSpectrum = true;
        LcfFit fit;
        const LcfResult r = fit.fit(sample(0.3, 0.7, 0.8, eShift), refs, req);
        QCOMPARE(r.outcome, LcfOutcome::Fitted);
        QVERIFY(r.fitMade());
        QCOMPARE(r.usedRows, QList<int>({1, 3}));
        QVERIFY2(near(r.fractions, {0.3, 0.7}, 1e-9), qPrintable(QString("%1 %2")
                                                                     .arg(r.fractions.value(0), 0, 'g', 15)
                                                                     .arg(r.fractions.value(1), 0, 'g', 15)));
        // LCF amounts: fraction × the sample's jump; MLCF amounts: the coefficients.
        const double jump = variant == LcfVariant::Mlcf ? 1.0 : 0.8;
        QVERIFY(near(r.amounts, {0.3 * jump, 0.7 * jump}, 1e-9));
        QVERIFY(std::fabs(r.z) < 1e-15);
        // The fitted spectrum: the mixture at every sample energy less the shift.
        QCOMPARE(r.fitted.name, variant == LcfVariant::Mlcf ? QString("anal-MLCF") : QString("anal-LCF"));
        QCOMPARE(r.fitted.size(), 101);
        QCOMPARE(r.fitted.x(0), 8950.0);
        QCOMPARE(r.fitted.fitKind, 1);
        QCOMPARE(r.fitted.energyShift, 0.0);
        for (int i = 0; i < r.fitted.size(); i += 10) {
            const double e = r.fitted.x(i);
            QVERIFY(std::fabs(r.fitted.y(i) - (0.3 * n1(e) + 0.7 * n2(e))) < 1e-9);
        }
        QVERIFY(r.fitted.dMut > 0); // normalised as asked
        // The same instance again: reused buffers give the same answer.
        const LcfResult again = fit.fit(sample(0.3, 0.7, 0.8, eShift), refs, req);
        QCOMPARE(again.fractions, r.fractions);
    }

    void degenerateCases_data()
    {
        QTest::addColumn<LcfVariant>("variant");
        QTest::addColumn<Flags>("use");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("dMut");
        QTest::addColumn<double>("from");
        QTest::addColumn<LcfOutcome>("outcome");
        QTest::addColumn<Values>("fractions");
        QTest::addColumn<Values>("amounts");
        QTest::addColumn<double>("z");
        const double nan = kNoValue;
        // No used row: nothing to fit, a fitted spectrum of 0 and every kept inner point of
        // the normalised sample deviating by −1: z = 1 / 101.
        QTest::newRow("no used row, LCF")
            << LcfVariant::Lcf << Flags{false, false} << 0.3 << 0.7 << 0.8 << 8950.0 << LcfOutcome::Fitted
            << Values{} << Values{} << 1.0 / 101;
        QTest::newRow("no used row, MLCF")
            << LcfVariant::Mlcf << Flags{false, false} << 0.3 << 0.7 << 0.8 << 8950.0 << LcfOutcome::Fitted
            << Values{} << Values{} << 1.0 / 101;
        // A sample without edge jump: LCF gives zeros for every row, used or not.
        QTest::newRow("dMut 0, LCF") << LcfVariant::Lcf << Flags{true, false, true} << 0.3 << 0.7 << 0.0
                                     << 8950.0 << LcfOutcome::NoEdgeJump << Values{0, 0, 0} << Values{0, 0, 0}
                                     << nan;
        QTest::newRow("dMut -1, LCF") << LcfVariant::Lcf << Flags{true, true} << 0.3 << 0.7 << -1.0 << 8950.0
                                      << LcfOutcome::NoEdgeJump << Values{0, 0} << Values{0, 0} << nan;
        QTest::newRow("dMut 0, old LCF")
            << LcfVariant::OldLcf << Flags{true, true} << 0.3 << 0.7 << 0.0 << 8950.0 << LcfOutcome::Fitted
            << Values{0.3, 0.7} << Values{0, 0} << 0.0;
        QTest::newRow("dMut -1, old LCF")
            << LcfVariant::OldLcf << Flags{true, true} << 0.3 << 0.7 << -1.0 << 8950.0 << LcfOutcome::Fitted
            << Values{0.3, 0.7} << Values{0, 0} << 0.0;
        // No sample point in the fit window: all coefficients 0.
        QTest::newRow("empty window, LCF")
            << LcfVariant::Lcf << Flags{true, true} << 0.3 << 0.7 << 0.8 << 9060.0 << LcfOutcome::Fitted
            << Values{0, 0} << Values{0, 0} << 0.0;
        QTest::newRow("empty window, MLCF")
            << LcfVariant::Mlcf << Flags{true, true} << 0.3 << 0.7 << 0.8 << 9060.0
            << LcfOutcome::NonPositiveSum << Values{nan, nan} << Values{0, 0} << nan;
        // A negative MLCF coefficient is clipped but still counts in the sum 0.9 − 0.2.
        QTest::newRow("negative coefficient, MLCF")
            << LcfVariant::Mlcf << Flags{true, true} << 0.9 << -0.2 << 0.8 << 8950.0 << LcfOutcome::Fitted
            << Values{0.9 / 0.7, 0} << Values{0.9, 0} << nan;
        QTest::newRow("negative sum, MLCF")
            << LcfVariant::Mlcf << Flags{true, true} << -0.3 << -0.7 << 0.8 << 8950.0
            << LcfOutcome::NonPositiveSum << Values{nan, nan} << Values{0, 0} << nan;
        // LCF fractions are neither clipped nor made to sum to 1.
        QTest::newRow("negative fraction, LCF")
            << LcfVariant::Lcf << Flags{true, true} << 0.9 << -0.2 << 0.5 << 8950.0 << LcfOutcome::Fitted
            << Values{0.9, -0.2} << Values{0.45, -0.1} << 0.0;
    }
    void degenerateCases()
    {
        QFETCH(LcfVariant, variant);
        QFETCH(Flags, use);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, dMut);
        QFETCH(double, from);
        QFETCH(LcfOutcome, outcome);
        QFETCH(Values, fractions);
        QFETCH(Values, amounts);
        QFETCH(double, z);
        QList<LcfReferenceSnapshot> refs;
        for (int i = 0; i < use.size(); ++i)
            refs.append(reference(i % 2 ? n2 : n1, use[i]));
        LcfFit fit;
        const LcfResult r = fit.fit(sample(a, b, dMut), refs, request(variant, from, from + 100));
        QCOMPARE(r.outcome, outcome);
        QVERIFY2(near(r.fractions, fractions, 1e-9), qPrintable(QString::number(r.fractions.value(0))));
        QVERIFY2(near(r.amounts, amounts, 1e-9), qPrintable(QString::number(r.amounts.value(0))));
        if (std::isnan(z))
            QVERIFY(std::isnan(r.z) || r.fitMade()); // a made fit's z is checked where known
        else
            QVERIFY2(std::fabs(r.z - z) < 1e-12, qPrintable(QString::number(r.z, 'g', 15)));
        if (!r.fitMade())
            QVERIFY(std::isnan(r.z));
    }

    void noUsedRowFitsZeroCurve()
    {
        LcfFit fit;
        const LcfResult r =
            fit.fit(sample(0.3, 0.7), {reference(n1, false), reference(n2, false)}, request(LcfVariant::Lcf));
        QCOMPARE(r.fitted.size(), 101); // every sample energy ≥ 0
        QCOMPARE(r.fitted.maxY, 0.0);
        QCOMPARE(r.fitted.minY, 0.0);
    }

    void nothingToDo_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("rows");
        QTest::addColumn<LcfOutcome>("outcome");
        QTest::newRow("empty sample") << 0 << 4 << LcfOutcome::NoSample;
        QTest::newRow("one row") << 101 << 1 << LcfOutcome::TooFewRows;
        QTest::newRow("no row") << 101 << 0 << LcfOutcome::TooFewRows;
    }
    void nothingToDo()
    {
        QFETCH(int, points);
        QFETCH(int, rows);
        QFETCH(LcfOutcome, outcome);
        QList<LcfReferenceSnapshot> refs;
        for (int i = 0; i < rows; ++i)
            refs.append(reference(n1, true));
        const XafsSpectrum s = points ? sample(0.3, 0.7) : XafsSpectrum();
        for (LcfVariant v : {LcfVariant::Lcf, LcfVariant::OldLcf, LcfVariant::Mlcf}) {
            LcfFit fit;
            const LcfResult r = fit.fit(s, refs, request(v));
            QCOMPARE(r.outcome, outcome);
            QVERIFY(!r.fitMade() && !r.listsWritten());
            QVERIFY(r.fractions.isEmpty() && r.amounts.isEmpty());
            QVERIFY(std::isnan(r.z));
        }
    }

    // Two used rows with the same reference make the normal system singular: no fit, and
    // never the huge coefficients a solver leaves.
    void duplicateReferenceIsNoFit_data()
    {
        QTest::addColumn<LcfVariant>("variant");
        QTest::addColumn<double>("dE2");
        QTest::newRow("LCF, identical") << LcfVariant::Lcf << 0.0;
        QTest::newRow("MLCF, identical") << LcfVariant::Mlcf << 0.0;
        QTest::newRow("LCF, 1e-9 eV apart") << LcfVariant::Lcf << 1e-9;
    }
    void duplicateReferenceIsNoFit()
    {
        QFETCH(LcfVariant, variant);
        QFETCH(double, dE2);
        LcfFit fit;
        const LcfResult r =
            fit.fit(sample(0.3, 0.7), {reference(n1, true), reference(n1, true, dE2)}, request(variant));
        QCOMPARE(r.outcome, LcfOutcome::Singular);
        QVERIFY(!r.fitMade() && r.listsWritten());
        QCOMPARE(r.fractions.size(), 2);
        QVERIFY(std::isnan(r.fractions[0]) && std::isnan(r.fractions[1]));
        QVERIFY(std::isnan(r.amounts[0]) && std::isnan(r.amounts[1]));
        QVERIFY(std::isnan(r.z));
        QCOMPARE(r.fitted.size(), 0);
    }

    // During a run the fitted curve, and so z, come from the fractions stored before it. With
    // stored fractions that match the mixture, only the one inner point of the normalised
    // sample that is 0 deviates (by 1): z = (1 / kept points) / points.
    void runUsesStoredFractionsAndZeroTargetCountsOne()
    {
        XafsSpectrum s = sample(0.3, 0.7);
        s.doubleNormalizedPreBase.points[50].setY(0);
        LcfRequest req = request(LcfVariant::Lcf);
        req.contAccess = true;
        LcfFit fit;
        const LcfResult r = fit.fit(s, {reference(n1, true, 0, 0.3), reference(n2, true, 0, 0.7)}, req);
        QVERIFY(r.fitMade());
        QVERIFY(std::fabs(r.fractions[0] - 0.3) > 1e-6); // the zeroed point pulls the new fit away
        QVERIFY(std::fabs(r.z - 1.0 / 99 / 101) < 1e-15);
        for (int i = 0; i < r.fitted.size(); i += 20)
            QVERIFY(std::fabs(r.fitted.y(i) - (0.3 * n1(r.fitted.x(i)) + 0.7 * n2(r.fitted.x(i)))) < 1e-12);
    }

    // Fit and fitted-curve windows shrink to where every used reference has data, dE applied.
    void windowsFollowReferenceRanges()
    {
        LcfReferenceSnapshot narrow = reference(n1, true, 10); // covers 8900 … 9100 less 10
        narrow.minE = 8975;
        narrow.maxE = 9035; // data from 8965 to 9025 eV once dE is taken off
        LcfFit fit;
        const LcfResult r =
            fit.fit(sample(0.3, 0.7), {narrow, reference(n2, true)}, request(LcfVariant::Lcf));
        QVERIFY(r.fitMade());
        QCOMPARE(r.fitted.size(), 61);
        QCOMPARE(r.fitted.x(0), 8965.0);
        QCOMPARE(r.fitted.x(60), 9025.0);
    }

    // References whose energies do not rise strictly (a point recorded twice) are read by
    // bisection; the mixture comes out the same.
    void repeatedReferencePoint()
    {
        LcfReferenceSnapshot r1 = reference(n1, true), r2 = reference(n2, true);
        r1.normalized.points.insert(100, r1.normalized.points[100]);
        r2.normalized.points.insert(250, r2.normalized.points[250]);
        LcfFit fit;
        const LcfResult r = fit.fit(sample(0.3, 0.7), {r1, r2}, request(LcfVariant::Lcf));
        QVERIFY(r.fitMade());
        QVERIFY(near(r.fractions, {0.3, 0.7}, 1e-9));
        QVERIFY(std::fabs(r.z) < 1e-15);
    }

    void variantChoice()
    {
        QCOMPARE(lcfVariant(true, true), LcfVariant::Mlcf);
        QCOMPARE(lcfVariant(false, true), LcfVariant::OldLcf);
        QCOMPARE(lcfVariant(false, false), LcfVariant::Lcf);
    }

    void snapshotOfReference()
    {
        Spectrum raw;
        for (double e = 8900; e <= 9100; e += 2)
            raw.append(e, 0.2 + (e > 9000 ? 1.0 : 0.0));
        XafsSpectrum ref(raw, "ref", 1, 0, SuggestElm());
        ref.setEnergyOffset(3);
        const LcfReferenceSnapshot r = LcfReferenceSnapshot::of(ref, true, 0.25);
        QVERIFY(r.use);
        QCOMPARE(r.dE, 3.0);
        QCOMPARE(r.minE, 8900.0); // stored energies, the offset not applied
        QCOMPARE(r.maxE, 9100.0);
        QCOMPARE(r.fraction, 0.25);
        QCOMPARE(r.normalized.size(), ref.doubleNormalizedPreBase.size());
        QCOMPARE(r.postBased.size(), ref.doubleNormalizedPostBase.size());
    }

    void limitedSpectrumKeepsStoredRange()
    {
        Spectrum raw;
        for (double e = 8900; e <= 9100; e += 10)
            raw.append(e, 0.2 + (e > 9000 ? 1.0 : 0.0));
        XafsSpectrum s(raw, "s", 0, 1.25, SuggestElm());
        s.setEnergyOffset(100); // not applied to the range test
        const XafsSpectrum l = limitedSpectrum(s, 8950, 9050);
        QCOMPARE(l.name, QString("limited-S"));
        QCOMPARE(l.size(), 11); // 8950 … 9050, both ends included
        QCOMPARE(l.points.first().x(), 8950.0);
        QCOMPARE(l.points.last().x(), 9050.0);
        QVERIFY(!l.offsetInUse);
        QCOMPARE(l.energyShift, 1.25);
        QCOMPARE(l.fitKind, 1);
        QVERIFY(!l.suggestElm.inUse);
        QVERIFY(l.dMut > 0); // normalised
        QCOMPARE(limitedSpectrum(s, 9200, 9300).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLcfFit)
#include "tst_lcffit.moc"
