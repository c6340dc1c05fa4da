#include "analysis/EdgeShift.h"
#include <QtTest>
#include <cmath>

namespace
{
// Flat backgrounds 0.3 and 1.3 joined by a linear ramp 10 eV wide centred on `centre`: the
// smoothed curve stays linear over the ramp's middle, so the half level lies at the centre.
XafsSpectrum ramp(double centre, double eShift)
{
    Spectrum s;
    for (double e = centre - 60; e <= centre + 60; e += 1)
        s.append(e, 0.3 + std::clamp((e - centre + 5) / 10, 0.0, 1.0));
    return XafsSpectrum(s, "ramp", 1, eShift, SuggestElm());
}

// An edge with a white line, for the comparison with a reference.
XafsSpectrum peaked(double edge, double eShift)
{
    Spectrum s;
    for (double e = 8950; e <= 9060; e += 0.5)
        s.append(e,
                 0.5 + std::atan((e - edge) / 2) / M_PI + 0.6 * std::exp(-std::pow((e - edge - 6) / 4, 2)));
    return XafsSpectrum(s, "peaked", 1, eShift, SuggestElm());
}

SuggestElm edgeAt(double e0)
{
    SuggestElm se;
    se.edgeEnergy = e0;
    return se;
}
} // namespace

class TestEdgeShift : public QObject
{
    Q_OBJECT
  private slots:
    // The stored edge stands for the stored ratio only; any other ratio searches again.
    void midPointUsesStoredEdgeOnlyForItsRatio()
    {
        XafsSpectrum s = ramp(9000, 0);
        QVERIFY(std::fabs(s.midx - 9000) < 1e-6);
        s.midx = 9123.25; // a stored edge the search would never find
        DEdgeParams p;
        p.midRatio = 0.5;
        QCOMPARE(edgeShift(s, edgeAt(9100), p, XafsSpectrum()), 23.25);
        p.midRatio = 0.5000001;
        QVERIFY(std::fabs(edgeShift(s, edgeAt(9100), p, XafsSpectrum()) - (9000 - 9100)) < 1e-3);
    }

    // Shift 2 eV, edge at E0 + 3 eV: 1 eV.
    void midPointTakesShiftAndEdgeEnergyOff()
    {
        const XafsSpectrum s = ramp(9003, 2);
        DEdgeParams p;
        QVERIFY(std::fabs(edgeShift(s, edgeAt(9000), p, XafsSpectrum()) - 1) < 1e-6);
    }

    // The comparison finds the shift against the reference, less the spectrum's own shift;
    // E0 plays no part.
    void comparisonFindsShiftAgainstReference()
    {
        const XafsSpectrum ref = peaked(9000, 0);
        const XafsSpectrum s = peaked(9003, 2);
        DEdgeParams p;
        p.isMidPoint = false;
        p.cwRangeEV = 10;
        p.cwInitDEeV = 1;
        p.cwMinDEeV = 0.01;
        QVERIFY(std::fabs(edgeShift(s, edgeAt(0), p, ref) - 1) < 0.02);
        QVERIFY(std::fabs(edgeShift(s, edgeAt(9500), p, ref) - 1) < 0.02);
    }

    void nonFiniteResultIsNaN()
    {
        XafsSpectrum s = ramp(9000, 0);
        s.energyShift = std::numeric_limits<double>::infinity();
        QVERIFY(std::isnan(edgeShift(s, edgeAt(9000), DEdgeParams(), XafsSpectrum())));
    }

    void stepSpectrum()
    {
        const XafsSpectrum step = makeDEdgeStep(100, 10, 1);
        QCOMPARE(step.name, QString("DEdge Step"));
        QCOMPARE(step.fitKind, 1);
        QCOMPARE(step.energyShift, 0.0);
        QVERIFY(!step.suggestElm.inUse);
        QCOMPARE(step.size(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(step.points[i].x(), 95.0 + i);
            QCOMPARE(step.points[i].y(), i < 5 ? 0.0 : 1.0);
        }
        QCOMPARE(makeDEdgeStep(100, 0, 1).size(), 0); // no width, no point
    }

    // Steps with which the points would never end, or would fill the memory.
    void badStepGivesEmptyReference_data()
    {
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("d");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("zero") << 100.0 << 10.0 << 0.0;
        QTest::newRow("negative") << 100.0 << 10.0 << -1.0;
        QTest::newRow("not a number") << 100.0 << 10.0 << std::nan("");
        QTest::newRow("infinite") << 100.0 << 10.0 << inf;
        QTest::newRow("infinite width") << 100.0 << inf << 1.0;
        QTest::newRow("ten million points") << 100.0 << 10.0 << 1e-6;
        QTest::newRow("below the spacing of doubles") << 1e17 << 100.0 << 1.0;
    }
    void badStepGivesEmptyReference()
    {
        QFETCH(double, at);
        QFETCH(double, w);
        QFETCH(double, d);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^DEdge step: .*the step reference is empty$"));
        const XafsSpectrum step = makeDEdgeStep(at, w, d);
        QCOMPARE(step.size(), 0);
        QCOMPARE(step.name, QString("DEdge Step"));
    }
};

QTEST_GUILESS_MAIN(TestEdgeShift)
#include "tst_edgeshift.moc"
