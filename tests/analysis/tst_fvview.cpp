#include "analysis/FVMaps.h"
#include "analysis/gui/FVView.h"
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cmath>

namespace
{
// Four points on a 4 by 4 image, dM over 0..1 and E2 - E1 over 0..10:
// (0, 0) cuts to (0, 4) and (1, 10) to (4, 0), both just outside; (0.5, 5) to (2, 2);
// (0.25, 7.5) to (1, 1).
FVStatistics fourPoints()
{
    FVStatistics st;
    st.add({0, 100, 100});
    st.add({1, 100, 110});
    st.add({0.5, 100, 105});
    st.add({0.25, 100, 107.5});
    return st;
}

const QRgb blue = qRgba(0, 0, 255, 255);
const QRgb clear = qRgba(255, 255, 255, 0);
const QRgb red = qRgba(255, 0, 0, 255);
const QRgb yellow = qRgba(255, 255, 0, 255);
} // namespace

class TestFVView : public QObject
{
    Q_OBJECT
  private slots:
    void scatterCells()
    {
        const QImage img = FVMaps::scatter(fourPoints(), 4);
        QCOMPARE(img.size(), QSize(4, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool on = (x == 2 && y == 2) || (x == 1 && y == 1);
                QCOMPARE(img.pixel(x, y), on ? blue : clear);
            }
    }

    void histogramCells()
    {
        // h 1, b 0.5: kernel 1 at the centre, 0.5 beside, 0.25 at the corners. The points
        // just outside still reach in with their kernel.
        double max = 0;
        const QList<double> g = FVMaps::density(fourPoints(), 4, 1, 0.5, max);
        const double want[4][4] = {
            {0.25, 0.5, 0.25, 0.5}, {0.5, 1.25, 1.0, 0.5}, {0.25, 1.0, 1.25, 0.5}, {0.5, 0.5, 0.5, 0.25}};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(g[y * 4 + x], want[y][x]);
        QCOMPARE(max, 1.25);

        // c 0.7: t = v / 0.875 * 255 -> 0.25: 72, 0.5: 145, 1 and more: 255.
        const QImage img = FVMaps::histogram(fourPoints(), 4, 1, 0.5, 0.7);
        QCOMPARE(img.pixel(0, 0), qRgba(255, 72, 0, 255));
        QCOMPARE(img.pixel(1, 0), qRgba(255, 145, 0, 255));
        QCOMPARE(img.pixel(2, 1), yellow);
        QCOMPARE(img.pixel(1, 1), yellow);
        QCOMPARE(img.pixel(3, 3), qRgba(255, 72, 0, 255));

        // Half-width 0 keeps the centre only: untouched cells red, the two points yellow.
        const QImage c = FVMaps::histogram(fourPoints(), 4, 0, 0.5, 0.7);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool on = (x == 2 && y == 2) || (x == 1 && y == 1);
                QCOMPARE(c.pixel(x, y), on ? yellow : red);
            }
    }

    void nonFinitePointsSkipped()
    {
        FVStatistics st = fourPoints();
        const double nan = std::nan("");
        const double inf = HUGE_VAL;
        st.add({nan, 100, 105});
        st.add({0.5, 100, nan});
        st.add({inf, 100, 105});
        st.add({0.5, 100, inf});
        st.add({-inf, 100, 105});
        const QImage img = FVMaps::scatter(st, 4);
        QCOMPARE(img, FVMaps::scatter(fourPoints(), 4));
        double m1 = 0, m2 = 0;
        QCOMPARE(FVMaps::density(st, 4, 1, 0.5, m1), FVMaps::density(fourPoints(), 4, 1, 0.5, m2));
        QCOMPARE(m1, m2);
    }

    void degenerateInputsDrawNothing()
    {
        // Cleared statistics: minimum above maximum, nothing drawn.
        FVStatistics empty;
        QCOMPARE(FVMaps::scatter(empty, 4).pixel(0, 0), clear);
        // One dM for every point: an empty range, no point has a column.
        FVStatistics flat;
        flat.add({1, 100, 100});
        flat.add({1, 100, 110});
        const QImage s = FVMaps::scatter(flat, 4);
        const QImage h = FVMaps::histogram(flat, 4, 1, 0.5, 0.7);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                QCOMPARE(s.pixel(x, y), clear);
                QCOMPARE(h.pixel(x, y), clear); // largest density 0: no level
            }
        // Colour range 0: any density is beyond the range (full yellow), never cast from inf.
        QCOMPARE(FVMaps::histogram(fourPoints(), 4, 1, 0.5, 0).pixel(0, 0), yellow);
    }

    void hugeHalfWidthBounded()
    {
        // b^((i*i + j*j) / h^2) is 1 to within 1e-16 over the image: every cell gets
        // about one per point, the two outside points included.
        double max = 0;
        const QList<double> g = FVMaps::density(fourPoints(), 4, INT_MAX, 0.5, max);
        QCOMPARE(g.size(), 16);
        for (double v : g)
            QCOMPARE(v, 4.0);
        QCOMPARE(max, 4.0);
    }

    void viewWritesBothFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        FVStatistics st = fourPoints();
        FVView v;
        QCOMPARE(v.windowTitle(), QStringLiteral("Show FV"));
        v.kernelHW_->setText(QStringLiteral("1.5")); // not an integer: 0
        QCOMPARE(v.kernelHalfWidth(), 0);
        v.kernelHW_->setText(QStringLiteral("1"));
        v.setStatistics(&st);
        v.updateMap();
        QDir::setCurrent(old);
        const QImage s(dir.filePath(QStringLiteral("fvMap.png")));
        const QImage h(dir.filePath(QStringLiteral("fvHMap.png")));
        QCOMPARE(s.size(), QSize(512, 512));
        QCOMPARE(h.size(), QSize(512, 512));
        // (0.5, 5) cuts to (256, 256) on 512.
        QCOMPARE(s.pixel(256, 256), blue);
        QCOMPARE(s.pixel(0, 0), clear);
        QCOMPARE(h.pixel(256, 256), yellow);
        QCOMPARE(h.pixel(400, 100), red);
        QVERIFY(!FVMaps::save(s, dir.filePath(QStringLiteral("no/such/fvMap.png"))));
    }
};

QTEST_MAIN(TestFVView)
#include "tst_fvview.moc"
