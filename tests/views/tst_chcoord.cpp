/*
 * Unit tests of ChCoord: real-to-pixel mappings, working-area margins and the inner band, clamping
 * on reversed ranges, tick step choice, tick placement and counting, and widening of empty real
 * ranges. Each _data() table feeds the test of the same name.
 */
#include "views/ChCoord.h"
#include <QtTest>
#include <cmath>

class TestChCoord : public QObject
{
    Q_OBJECT
  private slots:
    void freshObjectIsIdentity()
    {
        ChCoord c;
        // With no areas set, every mapping returns its argument unchanged.
        QCOMPARE(c.toScreenX(0.5), 0.5);
        QCOMPARE(c.toScreenY(0.5), 0.5);
        QCOMPARE(c.toRealX(0.5), 0.5);
        QCOMPARE(c.toRealY(0.5), 0.5);
    }

    void mappings()
    {
        ChCoord c;
        c.setScreenArea(0, 300, 400, 0);
        c.setRealArea(0, 0, 100, 10);
        // The expectations imply that x spans 0..400 px over 0..100, at 4 px per unit. Y runs from
        // 300 px down to 0 px over 0..10, so one y unit is -30 px and 5 maps to 150.
        QCOMPARE(c.toScreenX(50), 200.0);
        QCOMPARE(c.toScreenY(5), 150.0);
        QCOMPARE(c.toScreenY(10), 0.0);
        QCOMPARE(c.toRealY(300), 0.0);
        QCOMPARE(c.toScreenLengthY(1), -30.0);
        QCOMPARE(c.toRealLengthX(4), 1.0);
        QCOMPARE(c.toRealOffsetY(0), 10.0);
        QCOMPARE(c.toRealX(c.toScreenX(37.5)), 37.5);
    }

    void margins()
    {
        ChCoord c;
        c.setScreenArea(0, 300, 505, 0);
        c.applyMargins();
        // The expected working area keeps 50 px on the left, 25 on the right, 30 at the bottom and
        // 15 at the top of the 505 x 300 screen.
        QCOMPARE(c.workX0, 50.0);
        QCOMPARE(c.workX1, 480.0);
        QCOMPARE(c.workY0, 270.0);
        QCOMPARE(c.workY1, 15.0);
        QCOMPARE(c.screenX1, 505.0); // screen area untouched
    }

    void clampedFollowsReversedPair()
    {
        ChCoord c;
        c.setScreenArea(0, 0, 100, 100);
        c.setRealXRange(10, 20);
        // -5 lies left of the working area, so it clamps to the near real end, which is 10 here.
        QCOMPARE(c.toRealClampedX(-5), 10.0);
        c.setRealXRange(20, 10);
        // Left of the working area lies beyond realX0 on a mirrored axis.
        QCOMPARE(c.toRealClampedX(-5), 20.0);
        QCOMPARE(c.toRealClampedX(105), 10.0);
    }

    void innerBand_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<bool>("outside");
        // On a 400 px span the inner band is 40..360 px, ten percent in from each end, and both
        // edges count as inside.
        QTest::newRow("near left") << 39.9 << true;
        QTest::newRow("band edge left") << 40.0 << false;
        QTest::newRow("band edge right") << 360.0 << false;
        QTest::newRow("near right") << 360.1 << true;
        QTest::newRow("beyond") << 500.0 << true;
    }
    void innerBand()
    {
        QFETCH(double, s);
        QFETCH(bool, outside);
        ChCoord c;
        c.setScreenArea(0, 0, 400, 400);
        QCOMPARE(c.outsideInnerWorkX(s), outside);
        c.setScreenArea(400, 400, 0, 0); // reversed pair, same band
        QCOMPARE(c.outsideInnerWorkY(s), outside);
        QCOMPARE(c.outsideInnerScreenX(s), outside);
    }

    void pickTickStep_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("minPixels");
        QTest::addColumn<double>("expected");
        // At 4 px per unit, a step must span more than minPixels. So 5 (exactly 20 px) is passed
        // over for 10 (40 px), while 2 (8 px) beats a limit of 7.
        QTest::newRow("5 is exactly 20 px") << 1.0 << 20 << 10.0;
        QTest::newRow("2 gives 8 px") << 1.0 << 7 << 2.0;
        QTest::newRow("first fits") << 1.0 << 3 << 1.0;
        QTest::newRow("none fits") << 1e-9 << 1000 << 0.1;
    }
    void pickTickStep()
    {
        QFETCH(double, step);
        QFETCH(int, minPixels);
        QFETCH(double, expected);
        ChCoord c;
        c.setScreenArea(0, 0, 400, 0);
        c.setRealXRange(0, 100);
        QVERIFY(qFuzzyCompare(c.pickTickStep(step, minPixels), expected));
    }

    void axisTicks_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        // The first tick is the first step multiple at or above min, and the last is the final one
        // at or below max. So 8950 rounds up to 8960, and 9.5 rounds down to 9.
        QTest::newRow("8950..9100") << 8950.0 << 9100.0 << 20.0 << 8960.0 << 9100.0;
        QTest::newRow("0..800") << 0.0 << 800.0 << 200.0 << 0.0 << 800.0;
        QTest::newRow("2..9.5") << 2.0 << 9.5 << 1.0 << 2.0 << 9.0;
        QTest::newRow("negative") << -35.0 << -5.0 << 5.0 << -35.0 << -5.0;
    }
    void axisTicks()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(double, first);
        QFETCH(double, last);
        double s, f, l;
        ChCoord::axisTicks(min, max, s, f, l);
        QVERIFY2(qFuzzyCompare(s, step), qPrintable(QString::number(s)));
        // Adding 1 lets qFuzzyCompare handle the zero expected in the 0..800 row, which it cannot
        // compare against directly.
        QVERIFY(qFuzzyCompare(1 + f, 1 + first));
        QVERIFY(qFuzzyCompare(1 + l, 1 + last));
    }

    // Empty, reversed and non-finite spans must give no ticks rather than a NaN index.
    void noTicks_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("flat") << 5.0 << 5.0;
        QTest::newRow("reversed") << 5.0 << 1.0;
        QTest::newRow("nan") << std::nan("") << 1.0;
        QTest::newRow("inf") << 0.0 << HUGE_VAL;
    }
    void noTicks()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        double s, f, l;
        ChCoord::axisTicks(min, max, s, f, l);
        QCOMPARE(ChCoord::tickCount(f, l, s), 0);
    }

    void tickCountIsBounded_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("count");
        QTest::newRow("plain") << 0.0 << 800.0 << 200.0 << 5;
        // (0.7 - 0.1) / 0.1 can come out just under 6 in doubles, so the count must round rather
        // than truncate to reach 7 ticks.
        QTest::newRow("rounding at last") << 0.1 << 0.7 << 0.1 << 7;
        // A million unit steps would be needed here, and the expected 1000 shows that the count is
        // capped.
        QTest::newRow("step below precision") << 1e20 << 1e20 + 1e6 << 1.0 << 1000;
        QTest::newRow("zero step") << 0.0 << 1.0 << 0.0 << 0;
        QTest::newRow("negative step") << 0.0 << 1.0 << -1.0 << 0;
    }
    void tickCountIsBounded()
    {
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(double, step);
        QFETCH(int, count);
        QCOMPARE(ChCoord::tickCount(first, last, step), count);
    }

    // A flat curve or a single point must still map to finite pixels.
    void emptyRangeIsWidened_data()
    {
        QTest::addColumn<double>("v");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("value") << 7.25;
        QTest::newRow("large") << 1e20;
        QTest::newRow("negative") << -3.0;
    }
    void emptyRangeIsWidened()
    {
        QFETCH(double, v);
        ChCoord c;
        c.setScreenArea(0, 300, 400, 0);
        // A single point on both axes: the expected centres, 200 and 150, show the range is
        // widened by the same amount on each side of v.
        c.setRealArea(v, v, v, v);
        QVERIFY(c.realX0 < v && c.realX1 > v);
        QCOMPARE(c.toScreenX(v), 200.0);
        QCOMPARE(c.toScreenY(v), 150.0);
        QVERIFY(std::isfinite(c.toRealX(17)));
    }
};

QTEST_GUILESS_MAIN(TestChCoord)
#include "tst_chcoord.moc"
