/*
 * Checks Spectrum, which stores appended (x, y) points and keeps min/max bound fields up to date.
 * Reads go through valueAt, smoothedValueAt and x. Each `_data` slot builds rows that its matching
 * slot fetches into a fresh Spectrum. The remaining slots cover how bounds are kept and reset, how
 * far the smoothing window reaches at the ends, an energy offset that moves reads but not stored
 * points, and copies that share no state with their source.
 */
#include "core/Spectrum.h"
#include <QtTest>
#include <cmath>

class TestSpectrum : public QObject
{
    Q_OBJECT
  private slots:
    void valueAt_data()
    {
        QTest::addColumn<QList<QPointF>>("pts");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        const QList<QPointF> two{{1, 10}, {2, 20}};
        const QList<QPointF> four{{0, 0}, {1, 1}, {3, 5}, {4, 6}};
        // Outside the points the end segment is extended, not clamped: on (1,10),(2,20) the slope
        // is 10, so x=0 gives 0 and x=3 gives 30. An empty spectrum reads 0, and a single point
        // reads its y everywhere. Two points at the same x read as their mean, (4+8)/2 = 6.
        QTest::newRow("empty") << QList<QPointF>() << 5.0 << 0.0;
        QTest::newRow("one point") << QList<QPointF>{{3, 7}} << -100.0 << 7.0;
        QTest::newRow("below first") << two << 0.0 << 0.0;
        QTest::newRow("above last") << two << 3.0 << 30.0;
        QTest::newRow("between") << two << 1.5 << 15.0;
        QTest::newRow("same x") << QList<QPointF>{{2, 4}, {2, 8}} << 9.0 << 6.0;
        // x=2 lies halfway between (1,1) and (3,5), so it reads 3; x=3.5 on the last segment reads
        // 5.5.
        QTest::newRow("inner segment") << four << 2.0 << 3.0;
        QTest::newRow("on a point") << four << 3.0 << 5.0;
        QTest::newRow("last segment") << four << 3.5 << 5.5;
    }
    void valueAt()
    {
        QFETCH(QList<QPointF>, pts);
        QFETCH(double, x);
        QFETCH(double, expected);
        Spectrum s;
        for (const QPointF &p : pts)
            s.append(p.x(), p.y());
        QCOMPARE(s.valueAt(x), expected);
    }

    void boundsAndReset()
    {
        Spectrum s;
        s.append(5, -1);
        s.append(3, 4);
        // A NaN point is stored and counted in size(), which is 3 later, but it moves none of the
        // bounds.
        s.append(std::nan(""), std::nan("")); // never a bound
        QCOMPARE(s.minX, 3.0);
        QCOMPARE(s.maxX, 5.0);
        QCOMPARE(s.minY, -1.0);
        QCOMPARE(s.maxY, 4.0);
        // resetBounds keeps the points and sets the bounds back to ±1e300, so the next finite
        // append sets both the min and the max.
        s.resetBounds();
        QCOMPARE(s.size(), 3);
        QCOMPARE(s.minX, 1e300);
        QCOMPARE(s.minY, 1e300);
        QCOMPARE(s.maxX, -1e300);
        QCOMPARE(s.maxY, -1e300);
        // After clearPoints, valueAt takes the empty-spectrum path and returns 0.
        s.clearPoints();
        QCOMPARE(s.size(), 0);
        QCOMPARE(s.valueAt(1), 0.0);
    }

    void smooth_data()
    {
        QTest::addColumn<QList<double>>("ys");
        QTest::addColumn<int>("half");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("one point") << QList<double>{4} << 2 << QList<double>{4};
        // With half 2, each window covers indices i−2…i+2 cut to the list. For three points every
        // window holds all three, giving the mean 3. For the seven-point row, index 1 averages
        // indices 0…3 (10/4 = 2.5) and index 2 averages 0…4 (10/5 = 2).
        QTest::newRow("three points") << QList<double>{1, 2, 6} << 2 << QList<double>{3, 3, 3};
        // window cut at both ends: 3, 4, 5, 4, 3 points
        QTest::newRow("seven points")
            << QList<double>{0, 0, 0, 10, 0, 0, 0} << 2 << QList<double>{0, 2.5, 2, 2, 2, 2.5, 0};
        // Half 0 makes each window one point, so the smoothed values equal the input.
        QTest::newRow("half 0") << QList<double>{1, 5, 2} << 0 << QList<double>{1, 5, 2};
    }
    void smooth()
    {
        QFETCH(QList<double>, ys);
        QFETCH(int, half);
        QFETCH(QList<double>, expected);
        Spectrum s;
        for (int i = 0; i < ys.size(); ++i)
            s.append(i, ys[i]);
        s.smooth(half);
        // smoothed must have one value per point. Values are compared within 1e-12 because the
        // means are not exact in binary.
        QCOMPARE(s.smoothed.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(std::fabs(s.smoothed[i] - expected[i]) < 1e-12, qPrintable(QString::number(i)));
    }

    void offsetShiftsEveryRead()
    {
        Spectrum s;
        s.append(100, 1);
        s.append(110, 3);
        s.smooth(0);
        // The offset is subtracted on every read, so x(0) is 90, and 95 lies halfway between 90
        // and 100 and reads (1+3)/2 = 2.
        s.setEnergyOffset(10);
        QCOMPARE(s.x(0), 90.0);
        QCOMPARE(s.valueAt(95), 2.0);
        QCOMPARE(s.smoothedValueAt(95), 2.0);
        QCOMPARE(s.minX, 100.0); // bounds stay on the stored energies
        QCOMPARE(s.points[0].x(), 100.0);
    }

    void smoothedValueAtWithoutSmoothingIsSafe()
    {
        Spectrum s;
        s.append(0, 0);
        s.append(1, 2);
        QCOMPARE(s.smoothedValueAt(0.5), 1.0); // falls back to the raw values
    }

    void copyIsIndependent()
    {
        Spectrum a;
        a.append(1, 2);
        a.append(2, 3);
        a.smooth(2);
        a.setEnergyOffset(0.5);
        // After the copy, b gets a new point, a new smoothing and a zero offset. None of this may
        // reach a, whose size, maxX, smoothed length and offset are checked afterwards.
        Spectrum b = a;
        QCOMPARE(b.points, a.points);
        QCOMPARE(b.smoothed, a.smoothed);
        QCOMPARE(b.maxX, a.maxX);
        QCOMPARE(b.offset, 0.5);
        QVERIFY(b.offsetInUse);
        b.append(3, 4);
        b.smooth(2);
        b.offset = 0;
        QCOMPARE(a.size(), 2);
        QCOMPARE(a.maxX, 2.0);
        QCOMPARE(a.smoothed.size(), 2);
        QCOMPARE(a.offset, 0.5);
    }
};

QTEST_GUILESS_MAIN(TestSpectrum)
#include "tst_spectrum.moc"
