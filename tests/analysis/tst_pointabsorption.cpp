/*
 * Builds seeded random I1, I0 and dark frames and loads them into a PointAbsorptionSource with a
 * chosen set of correction terms. It then walks an AnalyzeCond scan and, at every point, compares
 * the row-wise ScanAbsorption result with a direct call to the source's at() for the same box.
 * Frames are allocated by frame() and owned by a Stacks value, so they are freed when a test
 * function returns, also after a failed QVERIFY. Integer frames must match exactly; float frames
 * must agree within a relative 1e-12.
 */
#include "analysis/AnalyzeCond.h"
#include "analysis/PointAbsorption.h"
#include "imaging/TiffData.h"
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

// The spectra of a scan from running box sums against the cursor path's spectrum at each
// point: box sizes, steps, shifted frames, boxes at the image edges, every correction term.
namespace
{
// Odd, unequal sizes, narrower than the largest tested box of 21 x 21 pixels, so boxes run past
// every edge.
constexpr int W = 19, H = 15;

// Returns a new W x H frame whose pixels are counts plus a random offset below counts / 4, and the
// caller owns it and its rows. For counts 20000 the 16-bit values span 20000 to 24999, and for
// 40000 they span 40000 to 49999, inside the quint16 range.
TiffData *frame(bool asFloat, double energy, quint32 seed, int counts)
{
    auto *f = new TiffData;
    f->width = W;
    f->height = H;
    f->pixelType = asFloat ? Float32 : RawU16;
    f->energy = energy;
    // A fixed seed per frame makes every run see the same pixels, and different seeds keep the
    // frames apart.
    QRandomGenerator g(seed);
    for (int y = 0; y < H; ++y) {
        if (asFloat) {
            auto *r = new float[W];
            for (int x = 0; x < W; ++x)
                r[x] = float(counts + g.bounded(counts / 4.0));
            f->rows.append(r);
        } else {
            auto *r = new quint16[W];
            for (int x = 0; x < W; ++x)
                r[x] = quint16(counts + g.bounded(counts / 4));
            f->rows.append(r);
        }
    }
    return f;
}

// Owns every frame that one test builds; the source only holds the pointers.
struct Stacks {
    QList<TiffData *> i1, i0;
    TiffData *dark = nullptr;
    ~Stacks()
    {
        qDeleteAll(i1);
        qDeleteAll(i0);
        delete dark;
    }
};

// Outside exact mode the tolerance is 1e-12 times the larger magnitude, floored at 1, so values
// below 1 are compared with an absolute 1e-12.
bool same(double a, double b, bool exact)
{
    if (exact)
        return a == b;
    return std::abs(a - b) <= 1e-12 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}
// Every point of the scan c against the cursor path's spectrum there; returns the points
// inside the image (-1 after a failure).
int scanAgainstCursorPath(const PointAbsorptionSource &src, AnalyzeCond &c, int hw, int vw, bool exact)
{
    ScanAbsorption scan(src, c, hw, vw);
    Spectrum sp, raw;
    int inside = 0;
    // Puts c on the first scan point; the loop then visits each point once until next() returns
    // false.
    c.start();
    do {
        // The scan computes one row at a time, so it is moved to the new y before any point of
        // that row is read.
        if (c.newRow)
            scan.setRow(c.y);
        // Index of the point within the row, from its distance to the row's first point in x
        // steps; the check after it fails the run if that index does not land exactly on c.x.
        const int k = (c.x - scan.x(0)) / c.xStep;
        if (scan.x(k) != c.x)
            return -1;
        // Fills both the corrected spectrum and, through the pointer, the uncorrected one, and
        // both are checked against the source's pair.
        scan.spectrum(k, sp, &raw);
        Spectrum expectRaw;
        const Spectrum expect = src.at(c.x, c.y, hw, vw, &expectRaw);
        if (sp.size() != expect.size() || raw.size() != expectRaw.size())
            return -1;
        for (int i = 0; i < sp.size(); ++i) {
            if (sp.x(i) != expect.x(i) || !same(sp.y(i), expect.y(i), exact) ||
                !same(raw.y(i), expectRaw.y(i), exact)) {
                // Seventeen significant digits show the full double, so even a one-ulp difference
                // is visible in the message.
                qWarning().noquote() << QString("(%1, %2) frame %3: %4, not %5")
                                            .arg(c.x)
                                            .arg(c.y)
                                            .arg(i)
                                            .arg(sp.y(i), 0, 'g', 17)
                                            .arg(expect.y(i), 0, 'g', 17);
                return -1;
            }
        }
        // The extremes kept with the spectrum must agree as well as its points.
        if (!same(sp.minY, expect.minY, exact) || !same(sp.maxY, expect.maxY, exact))
            return -1;
        Spectrum alone;
        // The raw-only call must give the same points as the raw output of spectrum().
        scan.rawSpectrum(k, alone);
        if (alone.points != raw.points)
            return -1;
        // Only points with a non-empty spectrum count toward the returned number.
        inside += sp.size() > 0 ? 1 : 0;
    } while (c.next());
    return inside;
}
} // namespace

class TestPointAbsorption : public QObject
{
    Q_OBJECT
  private slots:
    void scanEqualsCursorPath_data()
    {
        QTest::addColumn<int>("hw");
        QTest::addColumn<int>("vw");
        QTest::addColumn<int>("xw"); // scan block half sizes: steps 2 xw + 1, 2 yw + 1
        QTest::addColumn<int>("yw");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("shifted");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<bool>("asFloat");
        const QRect all(0, 0, W, H);
        QTest::newRow("one pixel, step 1") << 0 << 0 << 0 << 0 << all << false << "" << false;
        QTest::newRow("3 x 3, step 1") << 1 << 1 << 0 << 0 << all << false << "" << false;
        QTest::newRow("7 x 7, step 1") << 3 << 3 << 0 << 0 << all << false << "dark" << false;
        QTest::newRow("21 x 21, step 1") << 10 << 10 << 0 << 0 << all << false << "i0" << false;
        QTest::newRow("5 x 9, steps 3 x 5") << 2 << 4 << 1 << 2 << all << false << "" << false;
        QTest::newRow("box = block") << 2 << 2 << 2 << 2 << all << false << "dark" << false;
        QTest::newRow("box below the block") << 0 << 1 << 2 << 3 << all << false << "" << false;
        QTest::newRow("negative half sizes") << -2 << -1 << 0 << 0 << all << false << "" << false;
        QTest::newRow("shifted frames") << 3 << 2 << 0 << 0 << all << true << "i0 dark" << false;
        QTest::newRow("shifted, steps 3") << 1 << 2 << 1 << 1 << all << true << "" << false;
        // Starts 4 pixels left of and 3 above the image and ends 5 right of and 4 below it, so
        // some scan points lie outside.
        QTest::newRow("area beyond the image")
            << 2 << 2 << 0 << 1 << QRect(-4, -3, W + 9, H + 7) << true << "dark" << false;
        QTest::newRow("inner area") << 4 << 3 << 0 << 0 << QRect(5, 4, 7, 6) << false << "i0" << false;
        QTest::newRow("dark areas") << 2 << 1 << 0 << 0 << all << false << "dark areas i0 dark" << false;
        QTest::newRow("total I0") << 2 << 2 << 0 << 0 << all << true << "total i0" << false;
        QTest::newRow("fluorescence") << 1 << 3 << 0 << 0 << all << false << "fluorescence i0 dark" << false;
        QTest::newRow("float frames") << 3 << 3 << 0 << 0 << all << true << "i0 dark" << true;
        QTest::newRow("float, steps 3 x 5") << 10 << 1 << 1 << 2 << all << false << "dark" << true;
    }
    void scanEqualsCursorPath()
    {
        QFETCH(int, hw);
        QFETCH(int, vw);
        QFETCH(int, xw);
        QFETCH(int, yw);
        QFETCH(QRect, area);
        QFETCH(bool, shifted);
        QFETCH(QString, terms);
        QFETCH(bool, asFloat);
        Stacks st;
        // Twelve I1 frames from 8950 to 8983 eV in 3 eV steps, each with its own seed.
        for (int i = 0; i < 12; ++i)
            st.i1.append(frame(asFloat, 8950 + 3 * i, 10 + i, 20000));
        // I0 on its own energy grid, shorter than I1: interpolated and extrapolated.
        for (int i = 0; i < 5; ++i)
            st.i0.append(frame(asFloat, 8955 + 7 * i, 50 + i, 40000));
        // I1 shifts cycle through -1, 0, 1 in x and through -2 to 1 in y; the five I0 frames get x
        // shifts from 2 down to -2.
        if (shifted)
            for (int i = 0; i < 12; ++i) {
                st.i1[i]->shiftX = i % 3 - 1;
                st.i1[i]->shiftY = (i % 4) - 2;
                if (i < 5)
                    st.i0[i]->shiftX = 2 - i;
            }
        PointAbsorptionSource src;
        src.i1 = st.i1;
        src.imgW = W;
        src.imgH = H;
        // Terms are matched as substrings: "total i0" also turns on I0, and "dark areas" also
        // turns on the dark frame below.
        if (terms.contains("i0")) {
            src.i0 = st.i0;
            src.useI0 = true;
        }
        if (terms.contains("dark")) {
            // The dark frame holds 100 to 124 counts, and I1, I0 and dark get three different
            // exposure values.
            st.dark = frame(asFloat, 0, 99, 100);
            st.dark->shiftX = shifted ? 1 : 0;
            src.dark = st.dark;
            src.darkExp = 50;
            src.expI1 = 100;
            src.expI0 = 20;
        }
        if (terms.contains("dark areas")) {
            // One I1 value for each of the twelve frames; I0 gets three values for its five
            // frames.
            src.i1DarkArea = {1.5, 2, 2.5, 3, 1, 1, 1, 1, 1, 1, 1, 1};
            src.i0DarkArea = {0.5, 0.25, 1};
        }
        if (terms.contains("total")) {
            src.totalI0Loaded = true;
            src.totalI0 = {1e5, 2e5, 3e5, 1e5, 1e5, 1e5, 1e5, 1e5}; // shorter than the stack
        }
        src.fluorescence = terms.contains("fluorescence");

        AnalyzeCond c;
        c.set(W, H, xw, yw, QRectF(area), -1, -1);
        // Float frames are compared with the tolerance, integer frames exactly.
        const int inside = scanAgainstCursorPath(src, c, hw, vw, !asFloat);
        QVERIFY(inside > 0);
        // With the area reaching past the image, some points must give empty spectra, so fewer
        // than rows times points per row may count as inside.
        if (area.left() < 0)
            QVERIFY(inside < c.rows() * c.pointsPerRow());
    }

    // A float stack with one huge pixel in one frame (up to the largest float, a common mask
    // marker): the scan still gives the cursor path's spectrum at every point, also where the
    // box holds no such pixel.
    void hugeFloatPixel_data()
    {
        QTest::addColumn<float>("huge");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("half");
        // Each value is placed at four spots and scanned with three half sizes, giving 36 rows.
        const QList<QPair<QString, float>> values{{"1e18", 1e18f}, {"1e30", 1e30f}, {"3.4e38", 3.4e38f}};
        const QList<QPair<QString, QPoint>> places{{"inside", QPoint(5, 5)},
                                                   {"corner", QPoint(0, 0)},
                                                   {"right edge", QPoint(W - 1, 7)},
                                                   {"bottom edge", QPoint(9, H - 1)}};
        for (const auto &v : values)
            for (const auto &p : places)
                for (int half : {0, 3, 10})
                    QTest::addRow("%s %s, half size %d", qPrintable(v.first), qPrintable(p.first), half)
                        << v.second << p.second << half;
    }
    void hugeFloatPixel()
    {
        QFETCH(float, huge);
        QFETCH(QPoint, at);
        QFETCH(int, half);
        Stacks st;
        for (int i = 0; i < 12; ++i)
            st.i1.append(frame(true, 8950 + 3 * i, 10 + i, 20000));
        // Only frame 4 of the twelve carries the huge value.
        static_cast<float *>(st.i1[4]->rows[at.y()])[at.x()] = huge;
        PointAbsorptionSource src;
        src.i1 = st.i1;
        src.imgW = W;
        src.imgH = H;
        AnalyzeCond c;
        // Block half sizes of 0 make every pixel a scan point.
        c.set(W, H, 0, 0, QRectF(0, 0, W, H), -1, -1);
        // All 19 × 15 = 285 points must lie inside and match.
        QCOMPARE(scanAgainstCursorPath(src, c, half, half, false), W * H);
    }
};

QTEST_MAIN(TestPointAbsorption)
#include "tst_pointabsorption.moc"
