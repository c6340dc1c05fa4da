/*
 * Qt Test cases for ColorBar, the vertical colour scale widget. They cover the default grey ramp
 * pixmap, how colorBytes and colorOfValue map a value through the lower and upper cursors, and how
 * mouse press, drag and release move the nearer cursor and emit cBarUpdating and cBarUpdated.
 * Other cases check that publish stores a ColorWindow snapshot that currentColorWindow reads back,
 * that only the bar held in the global CurrentColorBar publishes on change, and that an
 * Analyzed2DRes scale reaches that bar. initTestCase calls makeColorTables before the first case
 * runs.
 */
#include "analysis/Analyzed2DRes.h"
#include "core/ColorMaps.h"
#include "core/Globals.h"
#include "views/ColorBar.h"
#include <QMouseEvent>
#include <QtTest>

namespace
{
// Sends a synthetic mouse event at x = 5 and the given y straight to the widget. A move reports
// the button as held but not as the cause, and a release reports nothing held, as in a real drag.
void mouse(QWidget *w, QEvent::Type t, int y, Qt::MouseButton b = Qt::LeftButton)
{
    const QPointF p(5, y);
    const Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(t, p, p, t == QEvent::MouseMove ? Qt::NoButton : b, held, {});
    QCoreApplication::sendEvent(w, &e);
}
// Reads column 0 of the given pixmap row; row 0 is the top of the bar, so higher rows hold lower
// values.
QColor row(const ColorBar &bar, int r)
{
    return bar.pixmap.toImage().pixelColor(0, r);
}
} // namespace

class TestColorBar : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { makeColorTables(); }

    void newBarScale()
    {
        ColorBar bar;
        QCOMPARE(bar.pixmap.size(), QSize(20, 600));
        QCOMPARE(bar.format, int(QImage::Format_Grayscale8));
        QCOMPARE(row(bar, 599), QColor(0, 0, 0));       // bottom: value 0; lower cursor line off the pixmap
        QCOMPARE(row(bar, 1), QColor(255, 255, 255));   // 598/600 of the ramp
        QCOMPARE(row(bar, 300), QColor(127, 127, 127)); // 299/600
        QCOMPARE(row(bar, 0), QColor(0, 192, 255));     // upper cursor line
    }

    // Each row gives a format, a value, the colour expected with cursors at 0.25 and 0.75, and the
    // bytes written: one for grey, three for RGB888. For example, grey 0.5 lies (0.5 - 0.25) / 0.5
    // = half way up the window and gives 128. Values outside the window clamp to the ends, and NaN
    // gives the bottom colour.
    void colorBytes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("x");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("advance");
        const int grey = QImage::Format_Grayscale8, hot = QImage::Format_RGB888;
        QTest::newRow("grey middle") << grey << 0.5 << QColor(128, 128, 128) << 1;
        QTest::newRow("grey below lower") << grey << 0.1 << QColor(0, 0, 0) << 1;
        QTest::newRow("grey above upper") << grey << 0.9 << QColor(255, 255, 255) << 1;
        QTest::newRow("grey nan") << grey << std::nan("") << QColor(0, 0, 0) << 1;
        QTest::newRow("hot middle") << hot << 0.5 << QColor(255, 128, 0) << 3; // entry 383
        QTest::newRow("hot top") << hot << 0.75 << QColor(255, 255, 255) << 3;
        QTest::newRow("hot bottom") << hot << 0.25 << QColor(0, 0, 0) << 3;
    }
    // Bytes start as 7 so a write past the entry shows. The return value points just past the
    // written entry, and the first byte must equal the red of colorOfValue, tying the raw bytes to
    // the QColor path.
    void colorBytes()
    {
        QFETCH(int, format);
        QFETCH(double, x);
        QFETCH(QColor, colour);
        QFETCH(int, advance);
        ColorBar bar;
        bar.format = format;
        bar.lowerCursor = 0.25;
        bar.upperCursor = 0.75;
        uchar out[4] = {7, 7, 7, 7};
        QCOMPARE(int(bar.colorBytes(x, out) - out), advance);
        QCOMPARE(out[advance], uchar(7)); // nothing written past the entry
        QCOMPARE(bar.colorOfValue(x), colour);
        QCOMPARE(int(out[0]), colour.red());
    }

    // With both cursors at 0.5 the scale is a step: above 0.5 is white, 0.5 itself black. Swapping
    // the cursors (lower 0.8, upper 0.2) inverts the ramp, so small values come out white and
    // large ones black.
    void thresholdAndInversion()
    {
        ColorBar bar;
        bar.lowerCursor = bar.upperCursor = 0.5;
        QCOMPARE(bar.colorOfValue(0.51), QColor(255, 255, 255));
        QCOMPARE(bar.colorOfValue(0.5), QColor(0, 0, 0));
        bar.lowerCursor = 0.8;
        bar.upperCursor = 0.2;
        QCOMPARE(bar.colorOfValue(0.1), QColor(255, 255, 255));
        QCOMPARE(bar.colorOfValue(0.9), QColor(0, 0, 0));
    }

    // On a 100-pixel bar, y = 10 is value 0.9, nearer the upper cursor at 1.0 than the lower at
    // 0.0, so the upper one becomes active. Moving to y = 30 sets it to 0.7 and emits cBarUpdating
    // once; the release emits cBarUpdated. Its pixmap line is at row (1 - 0.7) * 600 = 180.
    void dragUpperCursor()
    {
        ColorBar bar;
        bar.resize(30, 100);
        QSignalSpy updating(&bar, &ColorBar::cBarUpdating), updated(&bar, &ColorBar::cBarUpdated);
        mouse(&bar, QEvent::MouseMove, 10); // hover: no button, nothing happens
        QCOMPARE(updating.count(), 0);
        mouse(&bar, QEvent::MouseButtonPress, 10); // f = 0.9: nearer the upper cursor
        QVERIFY(bar.dragging);
        QCOMPARE(bar.activeCursor, &bar.upperCursor);
        mouse(&bar, QEvent::MouseMove, 30);
        QCOMPARE(bar.upperCursor, 0.7);
        QCOMPARE(bar.lowerCursor, 0.0);
        QCOMPARE(updating.count(), 1);
        QCOMPARE(row(bar, 180), QColor(0, 192, 255)); // the line follows the cursor
        mouse(&bar, QEvent::MouseButtonRelease, 30);
        QCOMPARE(updated.count(), 1);
        QVERIFY(!bar.dragging);

        // Dragging the lower cursor above the upper one inverts the scale.
        mouse(&bar, QEvent::MouseButtonPress, 95);
        // y = 95 is value 0.05, nearer the lower cursor; dragging it to y = 10 puts it at 0.9,
        // above the upper cursor at 0.7, so 0.95 now comes out black.
        QCOMPARE(bar.activeCursor, &bar.lowerCursor);
        mouse(&bar, QEvent::MouseMove, 10);
        mouse(&bar, QEvent::MouseButtonRelease, 10);
        QCOMPARE(bar.lowerCursor, 0.9);
        QCOMPARE(bar.colorOfValue(0.95), QColor(0, 0, 0));
    }

    // A press at y = 50 is value 0.5, equally far from cursors at 0 and 1, so no cursor is taken.
    // Each move still emits cBarUpdating and the release cBarUpdated, yet both cursors stay where
    // they were.
    void pressBetweenCursorsDragsNothing()
    {
        ColorBar bar;
        bar.resize(30, 100);
        QSignalSpy updating(&bar, &ColorBar::cBarUpdating), updated(&bar, &ColorBar::cBarUpdated);
        mouse(&bar, QEvent::MouseButtonPress, 50);
        QVERIFY(!bar.dragging);
        mouse(&bar, QEvent::MouseMove, 20);
        mouse(&bar, QEvent::MouseMove, 70);
        mouse(&bar, QEvent::MouseButtonRelease, 70);
        QCOMPARE(updating.count(), 2);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(bar.lowerCursor, 0.0);
        QCOMPARE(bar.upperCursor, 1.0);
    }

    // A cursor change after publish stays local to the bar, so 0.6 rather than 0.9 is read back.
    void publishedSnapshot()
    {
        ColorBar bar;
        bar.format = QImage::Format_RGB888;
        bar.lowerCursor = 0.1;
        bar.upperCursor = 0.6;
        bar.publish();
        bar.upperCursor = 0.9; // a later change is not seen until published
        const ColorWindow w = currentColorWindow();
        QCOMPARE(w.format, int(QImage::Format_RGB888));
        QCOMPARE(w.lowerCursor, 0.1);
        QCOMPARE(w.upperCursor, 0.6);
    }

    // Starts from a default ColorWindow so earlier cases leave no trace. While bar is current, a
    // drag to y = 40 (value 0.6) publishes at once, and paintCBar publishes a format change.
    // Dragging other from y = 90 (0.1) to y = 20 (0.8) moves only its own lower cursor.
    // CurrentColorBar is cleared at the end so later cases meet no stale pointer.
    void currentBarPublishesOnChange()
    {
        publishColorWindow(ColorWindow());
        ColorBar other;
        ColorBar bar;
        bar.resize(30, 100);
        other.resize(30, 100);
        CurrentColorBar = &bar;
        mouse(&bar, QEvent::MouseButtonPress, 10);
        mouse(&bar, QEvent::MouseMove, 40); // upper cursor to 0.6 while dragging
        QCOMPARE(currentColorWindow().upperCursor, 0.6);
        mouse(&bar, QEvent::MouseButtonRelease, 40);
        bar.format = QImage::Format_RGB888;
        bar.paintCBar();
        QCOMPARE(currentColorWindow().format, int(QImage::Format_RGB888));
        // A bar that is not the current one changes nothing that renderers see.
        mouse(&other, QEvent::MouseButtonPress, 90);
        mouse(&other, QEvent::MouseMove, 20);
        QCOMPARE(other.lowerCursor, 0.8);
        QCOMPARE(currentColorWindow().lowerCursor, 0.0);
        CurrentColorBar = nullptr;
    }

    // A fixed scale on an Analyzed2DRes pushes its minimum and maximum to the current bar.
    // Destroying the bar that CurrentColorBar points at resets the global to null, after which
    // setScale leaves the first bar at 7.
    void mapScaleShownOnCurrentBar()
    {
        ColorBar bar;
        CurrentColorBar = &bar;
        Analyzed2DRes map;
        map.setScale(-3, 7);
        map.setFixedScale(true);
        QCOMPARE(bar.minValue, -3.0);
        QCOMPARE(bar.maxValue, 7.0);
        {
            ColorBar gone;
            CurrentColorBar = &gone;
        }
        QVERIFY(!CurrentColorBar); // a destroyed current bar does not dangle
        map.setScale(0, 1);        // and a map then has no bar to update
        QCOMPARE(bar.maxValue, 7.0);
    }

    void stretchedOverWidget_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("300") << 300;
        QTest::newRow("900") << 900;
    }
    // The 20x600 pixmap is stretched over the widget, so a quarter of the height down is value
    // 0.75, red near 0.75 * 255 = 191.25; the margin of 3 allows for scaling, for a widget both
    // shorter and taller than the pixmap.
    void stretchedOverWidget()
    {
        QFETCH(int, height);
        ColorBar bar;
        bar.resize(20, height);
        const QImage img = bar.grab().toImage();
        // Three quarters up the widget: value 0.75 of the ramp, whatever the height.
        const QColor c = img.pixelColor(10, height / 4);
        QVERIFY2(qAbs(c.red() - 192) <= 3, qPrintable(QString::number(c.red())));
        QCOMPARE(bar.colorOfValue(0.75), QColor(192, 192, 192));
    }
};

QTEST_MAIN(TestColorBar)
#include "tst_colorbar.moc"
