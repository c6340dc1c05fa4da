#include "views/CrossSView.h"
#include <QtTest>

namespace
{
const QColor CursorColour(192, 192, 0);
bool isBlack(const QImage &img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 64;
}
// A dark pixel in the row within two pixels of the column.
bool inkNear(const QImage &img, int row, int col)
{
    for (int x = col - 2; x <= col + 2; ++x)
        if (isBlack(img, x, row))
            return true;
    return false;
}
} // namespace

class TestCrossSView : public QObject
{
    Q_OBJECT
  private slots:
    void emptyProfileDrawsNothing()
    {
        CrossSView v;
        v.resize(200, 100);
        v.cursor = 50;
        QVERIFY(!v.zoomEnabled && !v.panEnabled);
        const QImage img = v.grab().toImage();
        for (int x = 0; x < 200; x += 7)
            for (int y = 0; y < 100; y += 7)
                QCOMPARE(img.pixelColor(x, y), QColor(Qt::white));
    }

    void horizontalProfile()
    {
        CrossSView v;
        v.resize(200, 100);
        for (int i = 0; i < 100; ++i)
            v.profile.append(i, i); // a ramp from the bottom left to the top right
        v.cursor = 50;
        const QImage img = v.grab().toImage();
        // x from 0..99 over 200 pixels: cursor at trunc(50 * 200 / 99) = 101.
        QCOMPARE(img.pixelColor(101, 10), CursorColour);
        QCOMPARE(img.pixelColor(100, 10), QColor(Qt::white));
        QVERIFY(inkNear(img, 75, 50));  // value 24.75 at position 24.75
        QVERIFY(inkNear(img, 25, 150)); // value 74.25 at position 74.25
    }

    void verticalProfile()
    {
        CrossSView v;
        v.vertical = 1;
        v.resize(100, 200);
        for (int i = 0; i < 100; ++i)
            v.profile.append(i, 2 * i);
        v.cursor = 99;
        const QImage img = v.grab().toImage();
        // Positions grow upward (first pixel at the bottom), values to the right.
        QVERIFY(inkNear(img, 150, 25));
        QVERIFY(inkNear(img, 50, 75));
        QCOMPARE(img.pixelColor(50, 0), CursorColour); // the last position is the top row
    }

    void flatAndBadProfilesStayOnScreen()
    {
        // A flat profile (empty value range) and a profile with NaN values draw without
        // any non-finite pixel: the flat line lies in the middle.
        CrossSView v;
        v.resize(200, 100);
        for (int i = 0; i < 10; ++i)
            v.profile.append(i, 3.0);
        v.profile.append(10, std::nan(""));
        QImage img = v.grab().toImage();
        QVERIFY(isBlack(img, 100, 50));
        CrossSView one;
        one.resize(200, 100);
        one.profile.append(5, 5);
        one.cursor = 5;
        img = one.grab().toImage();
        QCOMPARE(img.pixelColor(100, 10), CursorColour);
    }
};

QTEST_MAIN(TestCrossSView)
#include "tst_crosssview.moc"
