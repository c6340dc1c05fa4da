/*
 * Checks the correlation helpers against hand-worked numbers: elemsCorrelation over element rows,
 * the threshold and progress helpers, and recalcCorrelationMaps, which fills a correlation map and
 * a thresholded map point by point from per-element maps. The expected values match the cosine of
 * the angle between the used rows' ratios and their standard ratios. The result is undefined where
 * either vector is all zero. Maps are built with fill, which sets a grid and writes single-pixel
 * points in row order, and are read back with valuesOf.
 */
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "analysis/Correlation.h"
#include <QtTest>
#include <cmath>

using Values = QList<double>;
using Flags = QList<bool>;
// QFETCH needs these list types registered as meta-types.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Flags)

namespace
{
AnalyzeCond grid(int w, int h)
{
    AnalyzeCond c;
    c.set(w, h, 0, 0, QRectF(0, 0, w, h), -1, -1);
    return c;
}

// A map of single-pixel points over a w × h grid holding v in row order.
void fill(Analyzed2DRes &m, int w, int h, const Values &v)
{
    m.setAnalyzeCond(grid(w, h));
    for (int i = 0; i < v.size(); ++i)
        m.setData(i % w, i / w, 0, 0, v[i]);
}

// Copies the w × h values in row order, so the map must already have a grid set.
Values valuesOf(const Analyzed2DRes &m)
{
    return Values(m.values.get(), m.values.get() + qint64(m.cond.w) * m.cond.h);
}
} // namespace

class TestCorrelation : public QObject
{
    Q_OBJECT
  private slots:
    void currentCorrelation_data()
    {
        QTest::addColumn<Flags>("use");
        QTest::addColumn<Values>("ratio");
        QTest::addColumn<Values>("stdRatio");
        QTest::addColumn<bool>("defined");
        QTest::addColumn<double>("value");
        QTest::newRow("proportional") << Flags{true, true} << Values{2, 4} << Values{1, 2} << true << 1.0;
        QTest::newRow("single row") << Flags{true} << Values{0.3} << Values{5} << true << 1.0;
        // Cosine by hand: the dot product is 1·2 + 2·1 = 4 and both lengths are √5, so 4 / (√5·√5)
        // = 0.8.
        QTest::newRow("by hand: 4 / 5") << Flags{true, true} << Values{1, 2} << Values{2, 1} << true << 0.8;
        QTest::newRow("opposite") << Flags{true, true} << Values{1, 1} << Values{1, -1} << true << 0.0;
        QTest::newRow("unused rows left out")
            << Flags{true, false, true} << Values{2, 9, 4} << Values{1, -7, 2} << true << 1.0;
        QTest::newRow("no used row") << Flags{false, false} << Values{2, 4} << Values{1, 2} << false << 0.0;
        QTest::newRow("no row") << Flags{} << Values{} << Values{} << false << 0.0;
        // An all-zero vector has no length, so no cosine exists and the result is empty.
        QTest::newRow("ratios 0") << Flags{true, true} << Values{0, 0} << Values{1, 2} << false << 0.0;
        QTest::newRow("standard ratios 0")
            << Flags{true, true} << Values{1, 2} << Values{0, 0} << false << 0.0;
    }
    void currentCorrelation()
    {
        QFETCH(Flags, use);
        QFETCH(Values, ratio);
        QFETCH(Values, stdRatio);
        QFETCH(bool, defined);
        QFETCH(double, value);
        QList<ElemCorrelationRow> rows;
        for (int i = 0; i < use.size(); ++i)
            rows.append({use[i], ratio[i], stdRatio[i]});
        const std::optional<double> c = elemsCorrelation(rows);
        QCOMPARE(c.has_value(), defined);
        if (defined)
            QVERIFY(std::fabs(*c - value) < 1e-12);
    }

    void thresholdAndProgress()
    {
        QCOMPARE(thresholdedCorrelation(0.999, 0.999), 0.999); // at the threshold: kept
        QCOMPARE(thresholdedCorrelation(0.998, 0.999), 0.0);
        AnalyzeCond c = grid(9, 6);
        c.set(9, 6, 1, 1, QRectF(0, 0, 9, 6), -1, -1);
        QCOMPARE(scanProgress(c), 100.0 / 6); // y = 1 of 0 … 6
        AnalyzeCond flat;                     // y0 = y1: no integer 0 / 0
        QCOMPARE(scanProgress(flat), 0.0);
    }

    // Per point and after every row, both maps take the correlation so far: the last row's
    // stays, the bounds also saw the partial values.
    void correlationMaps()
    {
        Analyzed2DRes n0, n1, n2, cor, corTh;
        // n0 and n1 give each point's two element values; n2 is constant and appears only in a row
        // marked unused.
        fill(n0, 3, 2, {1, 2, 0, 1, -1, 5});
        fill(n1, 3, 2, {2, -1, 0, 2, 1, 0});
        fill(n2, 3, 2, {7, 7, 7, 7, 7, 7});
        cor.setAnalyzeCond(grid(3, 2));
        corTh.setAnalyzeCond(grid(3, 2));
        Analyzed2DRes noValues; // a map with no grid reads 0
        // The unused row n2 and the row with standard ratio 0 add nothing, so the expected values
        // come from n0 and n1 alone, against the standard ratios (1, 2).
        const QList<CorMapRow> rows{{true, &n0, 1}, {false, &n2, 3}, {true, &n1, 2}, {true, &noValues, 0}};
        Values progress;
        // The threshold 0.999 decides what corTh keeps; the callback collects each progress value.
        recalcCorrelationMaps(rows, 0.999, cor, corTh, [&](double p) { progress << p; });
        // Points (v0, v1) against (1, 2): (1, 2) → 1; (2, −1) → 0; (0, 0) → 0; (1, 2) → 1;
        // (−1, 1) → 1 / √10; (5, 0) → 1 / √5.
        const Values want{1, 0, 0, 1, 1 / std::sqrt(10.0), 1 / std::sqrt(5.0)};
        const Values got = valuesOf(cor);
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::fabs(got[i] - want[i]) < 1e-12, qPrintable(QString::number(got[i])));
        // Only the points reaching the 0.999 threshold keep their value; the rest read 0.
        QCOMPARE(valuesOf(corTh), Values({1, 0, 0, 1, 0, 0}));
        // After the first row alone the point (−1, 1) read −1: the minimum saw it.
        QCOMPARE(cor.min, -1.0);
        QCOMPARE(cor.max, 1.0);
        // The expected list matches 100·y / h for y = 0 … h with h = 2, the same form as
        // scanProgress.
        QCOMPARE(progress, Values({0, 50, 100}));
    }

    void correlationMapsWithoutRows()
    {
        Analyzed2DRes cor, corTh;
        cor.setAnalyzeCond(grid(2, 2));
        corTh.setAnalyzeCond(grid(2, 2));
        int calls = 0;
        recalcCorrelationMaps({}, 0.5, cor, corTh, [&](double) { ++calls; });
        // 1e300 is the minimum's starting value, so it shows that no point was written.
        QCOMPARE(cor.min, 1e300); // nothing written
        // Even without element rows, progress is reported h + 1 = 3 times for the two-row grid.
        QCOMPARE(calls, 3);
        // An empty grid still takes its one point, clipped away from the arrays.
        Analyzed2DRes emptyCor, emptyTh, n;
        recalcCorrelationMaps({{true, &n, 1}}, 0.5, emptyCor, emptyTh, nullptr);
        QCOMPARE(emptyCor.max, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestCorrelation)
#include "tst_correlation.moc"
