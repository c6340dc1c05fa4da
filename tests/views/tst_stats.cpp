#include <QtTest>
#include "views/StatsMath.h"
#include <cmath>
#include <limits>

class TestStats : public QObject {
    Q_OBJECT
private slots:
    void moments_data();
    void moments();
    void binIndex_data();
    void binIndex();
    void parseBins_data();
    void parseBins();
    void pullMarkers_data();
    void pullMarkers();
    void rangeMoments();
};

static const double Inf = std::numeric_limits<double>::infinity();
static const double NaN = std::numeric_limits<double>::quiet_NaN();

void TestStats::moments_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("variance");
    QTest::newRow("one to five") << QList<double>{1, 2, 3, 4, 5} << 5 << 3.0 << 2.0;
    QTest::newRow("single") << QList<double>{7.5} << 1 << 7.5 << 0.0;
    QTest::newRow("none") << QList<double>{} << 0 << 0.0 << 0.0;
    // Rounding gives s2/n - mean^2 slightly below zero for equal values.
    QTest::newRow("equal") << QList<double>{0.1, 0.1, 0.1} << 3 << 0.1 << 0.0;
}

void TestStats::moments()
{
    QFETCH(QList<double>, values);
    QFETCH(int, n);
    QFETCH(double, mean);
    QFETCH(double, variance);
    StatsMath::Moments m;
    for (double v : values)
        m.add(v);
    QCOMPARE(m.n, n);
    QVERIFY(std::fabs(m.mean() - mean) < 1e-12);
    QVERIFY(std::fabs(m.variance() - variance) < 1e-12);
    QVERIFY(m.variance() >= 0);
    QVERIFY(std::fabs(m.sigma() - std::sqrt(variance)) < 1e-12);
}

void TestStats::binIndex_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("bin");
    // 100 bins over [1, 5]
    QTest::newRow("min") << 1.0 << 0.04 << 0;
    QTest::newRow("max") << 5.0 << 0.04 << 99;
    QTest::newRow("middle") << 3.0 << 0.04 << 50;
    QTest::newRow("below") << -7.0 << 0.04 << 0;
    QTest::newRow("above") << 1e300 << 0.04 << 99;
    QTest::newRow("inf") << Inf << 0.04 << 99;
    QTest::newRow("minus inf") << -Inf << 0.04 << 0;
    QTest::newRow("nan value") << NaN << 0.04 << 0;
    QTest::newRow("zero width at min") << 1.0 << 0.0 << 0;
    QTest::newRow("zero width above") << 2.0 << 0.0 << 99;
}

void TestStats::binIndex()
{
    QFETCH(double, v);
    QFETCH(double, width);
    QFETCH(int, bin);
    QCOMPARE(StatsMath::binIndex(v, 1.0, width, 100), bin);
}

void TestStats::parseBins_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bins");
    QTest::newRow("plain") << "37" << 37;
    QTest::newRow("zero") << "0" << 100;
    QTest::newRow("negative") << "-5" << 100;
    QTest::newRow("word") << "abc" << 100;
    QTest::newRow("fraction") << "2.5" << 100;
    QTest::newRow("huge") << "2000000000" << 100;
}

void TestStats::parseBins()
{
    QFETCH(QString, text);
    QFETCH(int, bins);
    QCOMPARE(StatsMath::parseBins(text), bins);
}

void TestStats::pullMarkers_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("newLow");
    QTest::addColumn<double>("newHigh");
    // value range [1, 5]
    QTest::newRow("start values") << 1e300 << -1e300 << 1.0 << 5.0;
    QTest::newRow("inside stays") << 2.0 << 4.0 << 2.0 << 4.0;
    QTest::newRow("low above range") << 6.0 << 7.0 << 1.0 << 5.0;
    QTest::newRow("low below") << -3.0 << 4.0 << 1.0 << 4.0;
    QTest::newRow("high above") << 2.0 << 9.0 << 2.0 << 5.0;
    QTest::newRow("high below range") << 0.0 << 0.5 << 1.0 << 5.0;
}

void TestStats::pullMarkers()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, newLow);
    QFETCH(double, newHigh);
    StatsMath::pullMarkers(low, high, 1.0, 5.0);
    QCOMPARE(low, newLow);
    QCOMPARE(high, newHigh);
}

void TestStats::rangeMoments()
{
    // Bins of width 1 from 10: edges 10, 11, 12, 13 with counts 1, 2, 3, 4.
    const QList<int> h{1, 2, 3, 4};
    StatsMath::RangeMoments r = StatsMath::rangeMoments(h, 10, 1, 11, 12);
    QCOMPARE(r.count, 5);
    QVERIFY(std::fabs(r.mean - (2 * 11 + 3 * 12) / 5.0) < 1e-12);
    // E[x^2] - mean^2 over {11, 11, 12, 12, 12}
    const double m = 58.0 / 5;
    QVERIFY(std::fabs(r.variance - ((2 * 121 + 3 * 144) / 5.0 - m * m)) < 1e-9);
    // Empty range: nothing counted, zeros
    r = StatsMath::rangeMoments(h, 10, 1, 20, 30);
    QCOMPARE(r.count, 0);
    QCOMPARE(r.mean, 0.0);
    QCOMPARE(r.sigma, 0.0);
}

QTEST_GUILESS_MAIN(TestStats)
#include "tst_stats.moc"
