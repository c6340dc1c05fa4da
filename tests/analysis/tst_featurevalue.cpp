/*
 * Checks FeatureValue::of on small hand-built spectra. It finds a first feature, a maximum of the
 * smoothed curve inside a window set by E0 that must rise above the post-edge line. For that
 * feature it reports the height over the pre-edge line (dM) and the energy (E1). It also finds a
 * second feature E2, whose search start depends on E1 and elimReg. The spectrum helper sets the
 * smoothed values directly and makes both background lines flat, so each expected number can be
 * read off the values. The cases cover empty and short spectra, NaN values and windows that miss
 * the peak.
 */
#include "analysis/FeatureValue.h"
#include "core/XafsSpectrum.h"
#include <QtTest>
#include <cmath>

using Values = QList<double>;
Q_DECLARE_METATYPE(Values)

namespace
{
// A spectrum whose smoothed values are sigma at the energies given, with flat background
// lines set by hand.
XafsSpectrum spectrum(const Values &e, const Values &sigma, double pre, double post)
{
    XafsSpectrum s;
    for (int i = 0; i < e.size(); ++i)
        s.append(e[i], sigma[i]);
    s.smoothed = sigma;
    // As the cases below bear out, these make constant lines at pre and post, so dM is the maximum
    // less 0.1.
    s.pre.kind = s.post.kind = 1;
    s.pre.A = pre;
    s.post.A = post;
    return s;
}

Values energies(double from, double to)
{
    Values e;
    // Steps by 1 eV and includes both ends, so 8980 … 9070 gives 91 energies.
    for (double x = from; x <= to; x += 1)
        e.append(x);
    return e;
}

// 8980 … 9070 eV: rising to 1 at 9010, falling to 0.8 at 9020, rising again.
Values peak()
{
    Values v;
    for (double e : energies(8980, 9070))
        v.append(e <= 9010 ? (e - 8980) / 30 : e <= 9020 ? 1 - 0.02 * (e - 9010) : 0.8 + 0.01 * (e - 9020));
    return v;
}

Values rising()
{
    Values v;
    // A steady rise from 0 to 0.9 with no maximum.
    for (double e : energies(8980, 9070))
        v.append((e - 8980) / 100);
    return v;
}
} // namespace

class TestFeatureValue : public QObject
{
    Q_OBJECT
  private slots:
    void features_data()
    {
        QTest::addColumn<Values>("e");
        QTest::addColumn<Values>("sigma");
        QTest::addColumn<double>("e0");
        QTest::addColumn<double>("post");
        QTest::addColumn<double>("elimReg");
        QTest::addColumn<double>("dM");
        QTest::addColumn<double>("E1");
        QTest::addColumn<double>("E2");
        const Values wide = energies(8980, 9070);
        // Pre-edge line 0.1 throughout: dM = 1 − 0.1.
        QTest::newRow("peak, second feature past 5 eV")
            << wide << peak() << 9000.0 << 0.5 << 5.0 << 0.9 << 9010.0 << 9020.0;
        // Starting the second search 15 eV past E1 = 9010 moves E2 from the 9020 minimum to 9026,
        // on the rising part.
        QTest::newRow("peak, second feature past 15 eV")
            << wide << peak() << 9000.0 << 0.5 << 15.0 << 0.9 << 9010.0 << 9026.0;
        // The search ends below the first mid-point above E0 + 50 eV.
        QTest::newRow("peak, nothing rises before E0 + 50")
            << wide << peak() << 9000.0 << 0.5 << 50.0 << 0.9 << 9010.0 << 0.0;
        // With E0 at 9030 the window misses the peak at 9010, so there is no first feature; the
        // second search starts at index 0, so E2 is the first energy, 8980.
        QTest::newRow("peak, search window above it")
            << wide << peak() << 9030.0 << 0.5 << 5.0 << 0.0 << 0.0 << 8980.0;
        // A maximum not above the post-edge line is no feature; the second search then
        // starts at index 0 with elimReg as its threshold.
        QTest::newRow("peak below the post-edge line")
            << wide << peak() << 9000.0 << 1.5 << 5.0 << 0.0 << 0.0 << 8980.0;
        QTest::newRow("peak, elimReg above every energy")
            << wide << rising() << 9000.0 << 1.5 << 1e5 << 0.0 << 0.0 << 0.0;
        QTest::newRow("rising up to E0 + 50")
            << wide << rising() << 9000.0 << 0.0 << 5.0 << 0.0 << 0.0 << 8980.0;
        // Short spectra at 1 … n eV, E0 = 10: every index lies in the search window.
        QTest::newRow("no first feature at the first two points")
            << energies(1, 6) << Values{3, 2, 1, 1.5, 2, 2.5} << 10.0 << 0.0 << 0.5 << 0.0 << 0.0 << 3.0;
        // dM = 1.5 − 0.1, taken at the third point, energy 3.
        QTest::newRow("first feature at the third point")
            << energies(1, 6) << Values{0.5, 2, 1.5, 1.0, 0.9, 0.8} << 10.0 << 0.0 << 0.5 << 1.4 << 3.0
            << 0.0;
        // A post-edge line of 10 rules out a first feature; the minimum 0.6 at 5 eV has two later
        // points and becomes E2.
        QTest::newRow("second feature with two points after it")
            << energies(1, 7) << Values{1, 0.9, 0.8, 0.7, 0.6, 0.7, 0.8} << 10.0 << 10.0 << 0.5 << 0.0 << 0.0
            << 5.0;
        // Here the minimum 0.5 sits at 6 eV with only one point after it, so E2 stays 0.
        QTest::newRow("rise only at the last step")
            << energies(1, 7) << Values{1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.8} << 10.0 << 10.0 << 0.5 << 0.0 << 0.0
            << 0.0;
        // With the NaN at the third point, the feature moves to the fourth: dM = 1.0 − 0.1 and E1
        // = 4.
        QTest::newRow("not a number compares false")
            << energies(1, 6) << Values{0.5, 2, std::nan(""), 1.0, 0.9, 0.8} << 10.0 << 0.0 << 0.5 << 0.9
            << 4.0 << 0.0;
        QTest::newRow("no point") << Values{} << Values{} << 10.0 << 0.0 << 0.5 << 0.0 << 0.0 << 0.0;
        QTest::newRow("two points") << energies(1, 2) << Values{2, 1} << 10.0 << 0.0 << 0.5 << 0.0 << 0.0
                                    << 0.0;
    }
    void features()
    {
        QFETCH(Values, e);
        QFETCH(Values, sigma);
        QFETCH(double, e0);
        QFETCH(double, post);
        QFETCH(double, elimReg);
        QFETCH(double, dM);
        QFETCH(double, E1);
        QFETCH(double, E2);
        SuggestElm se;
        se.edgeEnergy = e0;
        const FeatureValue fv = FeatureValue::of(spectrum(e, sigma, 0.1, post), se, elimReg);
        QVERIFY2(std::fabs(fv.dM - dM) < 1e-12, qPrintable(QString::number(fv.dM)));
        QCOMPARE(fv.E1, E1);
        QCOMPARE(fv.E2, E2);
    }

    void defaultIsZero()
    {
        const FeatureValue fv;
        QCOMPARE(fv.dM, 0.0);
        QCOMPARE(fv.E1, 0.0);
        QCOMPARE(fv.E2, 0.0);
        QVERIFY(QMetaType::fromType<FeatureValue>().isValid());
    }
};

QTEST_GUILESS_MAIN(TestFeatureValue)
#include "tst_featurevalue.moc"
