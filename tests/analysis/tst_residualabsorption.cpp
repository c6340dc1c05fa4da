/*
 * Checks ResidualAbsorption::of against straight pre- and post-edge lines set by hand. It covers
 * the jump, the scaled jump and the rest at a chosen energy, and expects NaN for results fed by an
 * infinite input.
 */
#include "analysis/ResidualAbsorption.h"
#include <QtTest>
#include <cmath>

namespace
{
// Straight background lines set by hand: pre(E) = 0.2 + 0.001 (E − 9000), post = pre + 0.8.
XafsSpectrum withLines(double preA = 0.2 - 9.0)
{
    XafsSpectrum s;
    s.pre.kind = s.post.kind = 1;
    // A is the line's value at 0 eV: 0.2 − 9.0 + 0.001 · 9000 gives 0.2 at 9000 eV.
    s.pre.A = preA;
    s.pre.slope = 0.001;
    s.post.A = preA + 0.8;
    s.post.slope = 0.001;
    return s;
}
} // namespace

class TestResidualAbsorption : public QObject
{
    Q_OBJECT
  private slots:
    void valuesAtEnergy_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("scaled");
        QTest::addColumn<double>("rest");
        // Jump 0.8 everywhere; pre(9000) = 0.2, pre(9100) = 0.3.
        QTest::newRow("factor 0: the pre-edge level") << 0.0 << 9100.0 << 0.0 << 0.3;
        // Scaled is factor times the 0.8 jump, and rest is pre(at) minus that: 0.25 · 0.8 = 0.2,
        // and 0.2 − 0.2 = 0.
        QTest::newRow("factor 0.25") << 0.25 << 9000.0 << 0.2 << 0.0;
        // At 9100 eV: 0.3 − 1 · 0.8 = −0.5.
        QTest::newRow("factor 1") << 1.0 << 9100.0 << 0.8 << -0.5;
    }
    void valuesAtEnergy()
    {
        QFETCH(double, factor);
        QFETCH(double, at);
        QFETCH(double, scaled);
        QFETCH(double, rest);
        const ResidualAbsorption ra = ResidualAbsorption::of(withLines(), factor, at);
        QVERIFY(std::fabs(ra.raDMut - 0.8) < 1e-12);
        QVERIFY(std::fabs(ra.raDMutScaled - scaled) < 1e-12);
        QVERIFY(std::fabs(ra.raRest - rest) < 1e-12);
    }

    void nonFiniteIsNaN()
    {
        const ResidualAbsorption ra =
            ResidualAbsorption::of(withLines(std::numeric_limits<double>::infinity()), 0.5, 9000);
        QVERIFY(std::isnan(ra.raDMut)); // inf − inf
        QVERIFY(std::isnan(ra.raDMutScaled));
        QVERIFY(std::isnan(ra.raRest));
        const ResidualAbsorption huge =
            ResidualAbsorption::of(withLines(), std::numeric_limits<double>::infinity(), 9000);
        QVERIFY(std::isnan(huge.raDMutScaled));
        QVERIFY(std::isnan(huge.raRest));
        QVERIFY(std::fabs(huge.raDMut - 0.8) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(TestResidualAbsorption)
#include "tst_residualabsorption.moc"
