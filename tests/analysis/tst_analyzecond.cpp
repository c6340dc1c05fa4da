/*
 * Checks how AnalyzeCond steps through an analysis area. set() fixes the image size, the half
 * sizes, the area and the steps. start() and next() then walk the block centres row by row, and
 * newRow flags the first point of each row. The walk helper collects those centres so whole scans
 * can be compared with expected lists, and pointsPerRow() times rows() must equal their count.
 * Other cases cover reset, integer rounding of the area, areas past the int range and filling a
 * block into a buffer.
 */
#include "analysis/AnalyzeCond.h"
#include <QtTest>
#include <climits>

using Points = QList<QPoint>;
Q_DECLARE_METATYPE(Points)

static Points walk(AnalyzeCond c, QList<int> *rowStarts = nullptr)
{
    // The condition is taken by value, so the caller's copy keeps its position; the guard stops a
    // walk that never ends at 100000 points, and rowStarts records the index of each row's first
    // point.
    Points pts;
    c.start();
    int guard = 0;
    do {
        if (rowStarts && c.newRow)
            rowStarts->append(pts.size());
        pts << QPoint(c.x, c.y);
    } while (c.next() && ++guard < 100000);
    return pts;
}

class TestAnalyzeCond : public QObject
{
    Q_OBJECT
  private slots:
    void defaults()
    {
        AnalyzeCond c;
        QCOMPARE(c.xStep, 1);
        QCOMPARE(c.yStep, 1);
        QVERIFY(c.newRow);
        QCOMPARE(c.rect, QRect(0, 0, 0, 0)); // the null rectangle (0, 0, -1, -1)
        QCOMPARE(c.rect.right(), -1);
        c.set(10, 10, 1, 1, QRectF(2, 3, 4, 5), 2, 2);
        c.reset();
        QCOMPARE(c.x1, 0);
        QCOMPARE(c.xStep, 1);
        QCOMPARE(c.area, QRectF(2, 3, 4, 5)); // kept by reset
    }

    void scan_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("xw");
        QTest::addColumn<int>("yw");
        QTest::addColumn<int>("step");
        QTest::addColumn<Points>("expected");
        // Half size 1 makes 3-pixel blocks centred on their middle pixel, and step -1 strides by
        // the block, so a 9 x 6 area gives centres 1, 4, 7 across and 1, 4 down.
        QTest::newRow("3x2 blocks of 3")
            << QRectF(0, 0, 9, 6) << 1 << 1 << -1 << Points{{1, 1}, {4, 1}, {7, 1}, {1, 4}, {4, 4}, {7, 4}};
        QTest::newRow("single pixels")
            << QRectF(5, 6, 2, 2) << 0 << 0 << -1 << Points{{5, 6}, {6, 6}, {5, 7}, {6, 7}};
        QTest::newRow("reversed corners")
            << QRectF(9, 6, -9, -6) << 1 << 1 << -1 << Points{{1, 1}, {4, 1}, {7, 1}, {1, 4}, {4, 4}, {7, 4}};
        QTest::newRow("narrower than a block")
            << QRectF(0, 0, 2, 8) << 2 << 2 << -1 << Points{{2, 2}, {2, 7}};
        // An empty area still yields one point, offset by the half sizes: (3 + 1, 4 + 2).
        QTest::newRow("empty area") << QRectF(3, 4, 0, 0) << 1 << 2 << -1 << Points{{4, 6}};
        QTest::newRow("explicit step") << QRectF(0, 0, 5, 1) << 0 << 0 << 2 << Points{{0, 0}, {2, 0}, {4, 0}};
        // A negative half size and a zero step both end up with a one-pixel stride, so these scans
        // stop after three points.
        QTest::newRow("negative half size ends")
            << QRectF(0, 0, 3, 1) << -2 << 0 << -1 << Points{{0, 0}, {1, 0}, {2, 0}};
        QTest::newRow("zero step ends")
            << QRectF(0, 0, 3, 1) << 0 << 0 << 0 << Points{{0, 0}, {1, 0}, {2, 0}};
    }
    void scan()
    {
        QFETCH(QRectF, area);
        QFETCH(int, xw);
        QFETCH(int, yw);
        QFETCH(int, step);
        QFETCH(Points, expected);
        AnalyzeCond c;
        c.set(100, 100, xw, yw, area, step, step);
        QCOMPARE(QPoint(c.x, c.y), expected.first());
        QCOMPARE(walk(c), expected);
        QCOMPARE(c.pointsPerRow() * c.rows(), int(expected.size()));
    }

    void rowsOfTwenty()
    {
        AnalyzeCond c;
        // Blocks of 5 on a 100 x 10 area give 20 centres per row (2, 7, ..., 97) and two rows, at
        // y 2 and 7; one more step of 5 leaves y at 12.
        c.set(100, 100, 2, 2, QRectF(0, 0, 100, 10), -1, -1);
        QList<int> starts;
        const Points p = walk(c, &starts);
        QCOMPARE(p.size(), 40);
        QCOMPARE(starts, (QList<int>{0, 20}));
        QCOMPARE(p.at(19), QPoint(97, 2));
        QCOMPARE(p.at(20), QPoint(2, 7));
        QCOMPARE(c.pointsPerRow(), 20);
        QCOMPARE(c.rows(), 2);
        // After the last point the scan has left the area and opened a new row.
        c.start();
        while (c.next()) {
        }
        QVERIFY(c.newRow);
        QCOMPARE(c.y, 12);
    }

    void rectIsIntegerArea()
    {
        AnalyzeCond c;
        // rect takes the truncated corner and the truncated size 10 x 4, so it ends at (11, 6),
        // while x1 truncates the far edge 2.7 + 10.9 = 13.6.
        c.set(50, 50, 0, 0, QRectF(2.7, 3.2, 10.9, 4.5), -1, -1);
        QCOMPARE(c.rect, QRect(QPoint(2, 3), QPoint(11, 6)));
        QCOMPARE(c.x1, 13); // trunc(2.7 + 10.9)
    }

    // Areas beyond the int range are held at its limits; the rows end there instead of wrapping.
    void areaAtIntLimits_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("x1");
        QTest::newRow("select_region -2e9 -2e9 2e9 2e9")
            << QRectF(-2e9, -2e9, 4e9, 4e9)
            << QRect(QPoint(-2000000000, -2000000000), QPoint(1999999999, 1999999999)) << 2000000000;
        QTest::newRow("beyond the int range")
            << QRectF(-1e30, -1e30, 2e30, 2e30) << QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX))
            << INT_MAX;
        QTest::newRow("not a number") << QRectF(qQNaN(), 0, 2, 1) << QRect(QPoint(0, 0), QPoint(-1, 0)) << 0;
    }
    void areaAtIntLimits()
    {
        QFETCH(QRectF, area);
        QFETCH(QRect, rect);
        QFETCH(int, x1);
        AnalyzeCond c;
        // Steps of 1e9 keep every walk short, so the loop must end within 100 points even at the
        // int limits.
        c.set(9, 6, 1, 1, area, 1000000000, 1000000000);
        QCOMPARE(c.rect, rect);
        QCOMPARE(c.x1, x1);
        int points = 1;
        while (c.next() && points < 100)
            ++points;
        QVERIFY(points < 100);
        QVector<double> a(54, 0);
        c.fillBlock(a.data(), 1); // far outside the image: nothing written
    }

    void fillBlockClips()
    {
        AnalyzeCond c;
        c.set(4, 3, 1, 1, QRectF(0, 0, 4, 3), -1, -1); // first point (1, 1)
        // Moving the centre to (0, 2) puts the 3 x 3 block partly outside the 4 x 3 image; only
        // the pixels at x 0..1, y 1..2 (indices 4, 5, 8, 9) get the value.
        c.x = 0;
        c.y = 2;
        QVector<double> a(12, 0);
        c.fillBlock(a.data(), 5);
        QCOMPARE(a, (QVector<double>{0, 0, 0, 0, 5, 5, 0, 0, 5, 5, 0, 0}));
        c.fillBlock(nullptr, 1); // no array: nothing
    }
};

QTEST_GUILESS_MAIN(TestAnalyzeCond)
#include "tst_analyzecond.moc"
