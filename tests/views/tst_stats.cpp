/*
 * Tests the histogram panel Stats and its helpers in StatsMath. StatsMath supplies running
 * moments, clamped bin indices, parsing of the bin count, marker pulling and moments over a marked
 * range. The panel tests feed a one-row map to calcStatistics, which fills the histogram, count,
 * mean, sigma and the markers. A further step, calcSelectedRange, derives sel* from the bins
 * between the markers. The tests then paint the panel and drag the markers with sent mouse events.
 */
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "views/DispA.h"
#include "views/Stats.h"
#include "views/StatsMath.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <cmath>
#include <limits>
#include <numeric>

class TestStats : public QObject
{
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

    void formDefaults();
    void statisticsOfMap_data();
    void statisticsOfMap();
    void histogramBins();
    void markersAndSelection();
    void dragMarkers();
    void showOverImageSignals();
    void pointedValue_data();
    void pointedValue();
    void drawing();
};

static const double Inf = std::numeric_limits<double>::infinity();
static const double NaN = std::numeric_limits<double>::quiet_NaN();

void TestStats::moments_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("variance");
    // Population variance: the squared deviations 4, 1, 0, 1, 4 sum to 10, and 10 / 5 gives 2.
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
    // The variance is held at or above zero even where rounding makes the raw difference negative.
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
    // (5 - 1) / 0.04 = 100 is past the last bin, so it is clamped to 99.
    QTest::newRow("max") << 5.0 << 0.04 << 99;
    QTest::newRow("middle") << 3.0 << 0.04 << 50;
    QTest::newRow("below") << -7.0 << 0.04 << 0;
    QTest::newRow("above") << 1e300 << 0.04 << 99;
    QTest::newRow("inf") << Inf << 0.04 << 99;
    QTest::newRow("minus inf") << -Inf << 0.04 << 0;
    // A NaN value and any value below the minimum fall into bin 0.
    QTest::newRow("nan value") << NaN << 0.04 << 0;
    QTest::newRow("zero width at min") << 1.0 << 0.0 << 0;
    // With width zero, a value at the minimum goes to bin 0 and anything above it goes to the last
    // bin.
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
    // Any text that is not a positive integer in range gives the default of 100 bins, including
    // zero, negative, fractional and oversized counts.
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
    // A low marker above the range resets both markers to the ends. A high marker below the range
    // does the same.
    QTest::newRow("low above range") << 6.0 << 7.0 << 1.0 << 5.0;
    // A marker outside on its own side is moved to the nearer end, and the other marker is kept.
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
    // Bins 1 and 2, whose lower edges 11 and 12 lie in [11, 12], are counted: 2 + 3 = 5 values
    // with mean 58 / 5 = 11.6.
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

// ---- panel ----

namespace
{
// A map of one row holding the given values, and the scan over it.
struct RowMap {
    Analyzed2DRes map{QStringLiteral("t")};
    AnalyzeCond scan;
    explicit RowMap(const QList<double> &values)
    {
        const int n = int(values.size());
        // A grid n points wide and one row high, so index i of values is column i.
        scan.set(n, 1, 0, 0, QRectF(0, 0, n, 1), -1, -1);
        map.setAnalyzeCond(scan);
        for (int i = 0; i < n; ++i)
            map.setData(i, 0, 0, 0, values.at(i));
    }
};

void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, mods);
    QApplication::sendEvent(w, &e);
}

// Shows the panel and paints the histogram, so that its mapping is set; returns the picture.
QImage paint(Stats &s)
{
    // The panel must be shown and exposed so that DA has its size and its coordinate mapping. If
    // exposure fails, an empty image is returned.
    if (!s.isVisible()) {
        s.resize(800, 400);
        s.show();
        if (!QTest::qWaitForWindowExposed(&s))
            return QImage();
    }
    return s.DA->grab().toImage();
}

bool hasColor(const QImage &img, QColor c)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}
} // namespace

void TestStats::formDefaults()
{
    Stats s;
    QCOMPARE(s.windowTitle(), QStringLiteral("Statistics"));
    QCOMPARE(s.findChild<QLineEdit *>("Bins")->text(), QStringLiteral("100"));
    QCOMPARE(s.findChild<QLineEdit *>("MaxVal")->text(), QStringLiteral("1"));
    QVERIFY(s.findChild<QLineEdit *>("Mean")->isReadOnly());
    // The label texts are compared exactly as the form gives them.
    QCOMPARE(s.findChild<QLabel *>("label_4")->text(), QStringLiteral("Sigam"));
    QVERIFY(!s.findChild<QCheckBox *>("ShowOverImage")->isChecked());
    QCOMPARE(s.findChild<QCheckBox *>("FixScale")->text(), QStringLiteral("Limit. Scale"));
    QCOMPARE(s.histogram.size(), 100);
    // The markers start inverted at ±1e300. The first calculation therefore pulls them to the ends
    // of the value range.
    QCOMPARE(s.lowMarker, 1e300);
    QCOMPARE(s.highMarker, -1e300);
}

void TestStats::statisticsOfMap_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("fixScale");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("variance");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::newRow("one to five") << QList<double>{1, 2, 3, 4, 5} << false << 5 << 3.0 << 2.0 << 1.0 << 5.0;
    // Limit 2..4, both ends inclusive
    QTest::newRow("fixed scale") << QList<double>{1, 2, 3, 4, 5} << true << 3 << 3.0 << 2.0 / 3 << 2.0 << 4.0;
    QTest::newRow("single") << QList<double>{2.5} << false << 1 << 2.5 << 0.0 << 2.5 << 2.5;
    // When nothing is counted, min and max keep their start values ±1e300.
    QTest::newRow("none counted") << QList<double>{7, 8} << true << 0 << 0.0 << 0.0 << 1e300 << -1e300;
}

void TestStats::statisticsOfMap()
{
    QFETCH(QList<double>, values);
    QFETCH(bool, fixScale);
    QFETCH(int, count);
    QFETCH(double, mean);
    QFETCH(double, variance);
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    Stats s;
    s.FixScale->setChecked(fixScale);
    s.MinVal->setText("2");
    s.MaxVal->setText("4");
    RowMap m(values);
    s.calcStatistics(&m.map, m.scan);
    QCOMPARE(s.count, count);
    QVERIFY(qAbs(s.mean - mean) < 1e-12);
    QVERIFY(qAbs(s.variance - variance) < 1e-12);
    QVERIFY(qAbs(s.sigma - std::sqrt(variance)) < 1e-12);
    QCOMPARE(s.minValue, minValue);
    QCOMPARE(s.maxValue, maxValue);
    // The histogram counts every point, counted by the statistics or not.
    QCOMPARE(std::accumulate(s.histogram.begin(), s.histogram.end(), 0), int(values.size()));
    paint(s); // no crash or NaN conversion on any of these ranges
}

void TestStats::histogramBins()
{
    Stats s;
    RowMap m({1, 2, 3, 4, 5});
    s.calcStatistics(&m.map, m.scan);
    QCOMPARE(s.histogram.size(), 100);
    QCOMPARE(s.histogram.at(0), 1);  // 1
    // The bin width is (5 - 1) / 100 = 0.04, and the bin index is (value - 1) / width.
    QCOMPARE(s.histogram.at(25), 1); // 2: (2 - 1) / 0.04
    QCOMPARE(s.histogram.at(50), 1); // 3
    QCOMPARE(s.histogram.at(99), 1); // 5 lands in the last bin
    QCOMPARE(s.peak, 1);

    // With the fixed scale 2..4 the values outside land in the end bins.
    s.FixScale->setChecked(true);
    s.MinVal->setText("2");
    s.MaxVal->setText("4");
    s.Bins->setText("4");
    // Width (4 - 2) / 4 = 0.5: 3 gives bin 2, while 4 and 5 give index 4 or more and are clamped
    // to bin 3.
    s.calcStatistics(&m.map, m.scan);
    // 1 below the range and 2 in bin 0, 3 in bin 2, 4 and 5 in the last bin.
    QCOMPARE(s.histogram, (QList<int>{2, 0, 1, 2}));
    QCOMPARE(s.peak, 2);

    // All values equal: width 0, every value in bin 0.
    RowMap flat({3, 3, 3});
    s.FixScale->setChecked(false);
    // With a range of 3..3 the width is 0. Each value equals the minimum and lands in bin 0.
    s.calcStatistics(&flat.map, flat.scan);
    QCOMPARE(s.histogram.at(0), 3);
    paint(s);
}

void TestStats::markersAndSelection()
{
    Stats s;
    RowMap m({1, 2, 3, 4, 5});
    s.calcStatistics(&m.map, m.scan);
    // Start values land on the whole range.
    QCOMPARE(s.lowMarker, 1.0);
    QCOMPARE(s.highMarker, 5.0);
    QCOMPARE(s.selLow, 1.0);
    QCOMPARE(s.selHigh, 5.0);
    QCOMPARE(s.selCount, 5);
    // Each bin stands at its lower edge: 1, 2, 3, 4 and 4.96.
    const double m5 = (1 + 2 + 3 + 4 + 4.96) / 5;
    QVERIFY(qAbs(s.selMean - m5) < 1e-9);

    // Every calculation starts from zero: repeating it changes nothing.
    s.calcSelectedRange();
    s.calcSelectedRange();
    QCOMPARE(s.selCount, 5);
    QVERIFY(qAbs(s.selMean - m5) < 1e-9);

    // Markers inside a new range stay; a low marker above it moves both to the ends.
    s.lowMarker = 2;
    s.highMarker = 4;
    // Both markers lie inside [1, 5], so pullMarkers leaves them at 2 and 4.
    s.calcStatistics(&m.map, m.scan);
    QCOMPARE(s.lowMarker, 2.0);
    QCOMPARE(s.highMarker, 4.0);
    RowMap low({0, 1});
    // In the range [0, 1] the low marker 2 is above the maximum, so both markers move to the ends.
    s.calcStatistics(&low.map, low.scan);
    QCOMPARE(s.lowMarker, 0.0);
    QCOMPARE(s.highMarker, 1.0);
}

void TestStats::dragMarkers()
{
    Stats s;
    s.resize(800, 400);
    RowMap m({1, 2, 3, 4, 5});
    s.calcStatistics(&m.map, m.scan);
    paint(s);
    DispA *da = s.DA;
    const ChCoord &c = da->coord;
    QSignalSpy selected(&s, &Stats::rangeSelected);

    // Grab the low marker 5 pixels off and drag it to the pixel of 3.
    const int lowX = int(c.toScreenX(1.0)) + 5;
    const int to = int(c.toScreenX(3.0));
    const int y = da->height() / 2;
    sendMouse(da, QEvent::MouseButtonPress, {lowX, y}, Qt::LeftButton);
    sendMouse(da, QEvent::MouseMove, {to, y}, Qt::LeftButton);
    sendMouse(da, QEvent::MouseButtonRelease, {to, y}, Qt::LeftButton);
    QVERIFY(selected.count() >= 1);
    const double expected = c.toRealX(to);
    // The marker takes the real value of the release pixel, not a snapped bin edge.
    QVERIFY(qAbs(s.lowMarker - expected) < 1e-9);
    QVERIFY(qAbs(s.lowMarker - 3.0) < 0.05);
    QCOMPARE(s.selLow, s.lowMarker);
    QCOMPARE(s.selHigh, 5.0);
    // The marked range holds the bins of 3, 4 and 5 (edges 3, 4, 4.96).
    QCOMPARE(s.selCount, 3);
    QVERIFY(qAbs(s.selMean - (3 + 4 + 4.96) / 3) < 1e-9);

    // Markers within 20 pixels of each other: the high one is grabbed. Dragging it below
    // the low one swaps them on release.
    s.lowMarker = 3.0;
    s.highMarker = 3.05;
    paint(s);
    const int at = int(c.toScreenX(3.0));
    const int left = int(c.toScreenX(2.0));
    sendMouse(da, QEvent::MouseButtonPress, {at, y}, Qt::LeftButton);
    sendMouse(da, QEvent::MouseMove, {left, y}, Qt::LeftButton);
    // While dragging, only the grabbed high marker follows the cursor. No swap happens before
    // release.
    QVERIFY(qAbs(s.highMarker - c.toRealX(left)) < 1e-9);
    QCOMPARE(s.lowMarker, 3.0);
    sendMouse(da, QEvent::MouseButtonRelease, {left, y}, Qt::LeftButton);
    QVERIFY(s.lowMarker < s.highMarker);
    // After the swap the old low value 3.0 becomes the high marker.
    QCOMPARE(s.highMarker, 3.0);

    // A move without a grabbed marker changes nothing.
    const double lowBefore = s.lowMarker;
    sendMouse(da, QEvent::MouseMove, {to, y}, Qt::NoButton);
    QCOMPARE(s.lowMarker, lowBefore);
}

void TestStats::showOverImageSignals()
{
    Stats s;
    QSignalSpy spy(&s, &Stats::rangeSelected);
    s.setOverImage(true);
    s.setOverImage(false);
    // Each setOverImage call emits rangeSelected once, whether it turns the overlay on or off.
    QCOMPARE(spy.count(), 2);
    s.setCalcInSelectedRegion(true);
    QVERIFY(s.ShowStatsInSelectedArea->isChecked());
    s.setBins(7);
    QCOMPARE(s.bins(), 7);
}

void TestStats::pointedValue_data()
{
    QTest::addColumn<double>("rx");
    QTest::addColumn<double>("ry");
    QTest::addColumn<double>("value");
    // 2.7 falls in column 2, row 0, which holds the value 3.
    QTest::newRow("inside") << 2.7 << 0.2 << 3.0;
    QTest::newRow("left of grid") << -1.5 << 0.0 << 0.0;
    // Row 1 lies outside the one-row grid, so the value is 0.
    QTest::newRow("below grid") << 1.0 << 1.0 << 0.0;
    QTest::newRow("huge") << 1e300 << 0.0 << 0.0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0 << 0.0;
}

void TestStats::pointedValue()
{
    QFETCH(double, rx);
    QFETCH(double, ry);
    QFETCH(double, value);
    Stats s;
    s.pointedAt(rx, ry); // without a map: nothing
    QCOMPARE(s.pointedValue, 0.0);
    RowMap m({1, 2, 3, 4, 5});
    s.calcStatistics(&m.map, m.scan);
    // Presetting -99 shows that a point off the grid writes 0 rather than keeping the old value.
    s.pointedValue = -99;
    s.pointedAt(rx, ry);
    QCOMPARE(s.pointedValue, value);
    paint(s);
}

void TestStats::drawing()
{
    Stats s;
    s.resize(800, 400);
    // Before the first statistics no marker line is visible.
    QImage img = paint(s);
    // Blue (0, 0, 255) is the marker colour. At ±1e300 the markers are off the axis, so no blue
    // should appear.
    QVERIFY(!hasColor(img, QColor(0, 0, 255)));

    RowMap m({1, 2, 3, 4, 5});
    s.calcStatistics(&m.map, m.scan);
    img = paint(s);
    const ChCoord &c = s.DA->coord;
    // Markers at both ends, bars black, fields refreshed.
    const int yMid = int((c.workY0 + c.workY1) / 2);
    QCOMPARE(img.pixelColor(int(c.toScreenX(1.0)), yMid), QColor(0, 0, 255));
    QCOMPARE(img.pixelColor(int(c.toScreenX(5.0)), yMid), QColor(0, 0, 255));
    // The point 3.02 lies inside bin 50 (3..3.04), whose count of 1 reaches above half height, so
    // the bar is black there.
    QCOMPARE(img.pixelColor(int(c.toScreenX(3.0 + 0.02)), int(c.toScreenY(0.5))), QColor(0, 0, 0));
    QCOMPARE(s.Num->text(), QStringLiteral("5"));
    QCOMPARE(s.Mean->text(), QStringLiteral("3"));
    // Sigma is sqrt(2) printed to six significant digits.
    QCOMPARE(s.Sigma->text(), QStringLiteral("1.41421"));
    QCOMPARE(s.SelMin->text(), QStringLiteral("1"));
    QCOMPARE(s.SelMax->text(), QStringLiteral("5"));

    // Few bins: the axis steps one bin at a time and ends.
    s.Bins->setText("3");
    s.calcStatistics(&m.map, m.scan);
    paint(s);
}

QTEST_MAIN(TestStats)
#include "tst_stats.moc"
