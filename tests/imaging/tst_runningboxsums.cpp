/*
 * Checks RunningBoxSums against TiffData::boxSum, point by point, with boxSum as the reference for
 * every case. randomFrame builds a frame of seeded random samples of one pixel type, possibly with
 * trailing rows absent. Each test first calls setFrame with the frame, the half width and half
 * height, the first x, the x step and the point count. It then calls setRow(y) for each row in
 * turn and sums(out, stride), which writes one value per point at that stride. close compares
 * exactly for the integer types and to a relative 1e-12 for float.
 */
#include "imaging/RunningBoxSums.h"
#include "imaging/TiffData.h"
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <memory>

// Running box sums against TiffData::boxSum, point by point: boxes of every size, steps,
// shifted frames, boxes leaving the frame, frames with missing rows, every pixel type.
namespace
{
// A w x h frame of random samples of the given type (fixed seed), rowsKept rows present.
std::unique_ptr<TiffData> randomFrame(PixelType type, int w, int h, int rowsKept, quint32 seed)
{
    // Only rowsKept row buffers are appended, so with rowsKept below h the frame still reports
    // height h while its later rows are absent.
    auto f = std::make_unique<TiffData>();
    f->width = w;
    f->height = h;
    f->pixelType = type;
    // The fixed seed gives the same samples on every run, so a failing row or point can be
    // reproduced.
    QRandomGenerator g(seed);
    for (int y = 0; y < rowsKept; ++y) {
        switch (type) {
        case RawU16: {
            auto *r = new quint16[size_t(w)];
            for (int x = 0; x < w; ++x)
                r[x] = quint16(g.bounded(65536));
            f->rows.append(r);
            break;
        }
        case RawU32: {
            // Near the top of the range, so the sums need more than 32 bits.
            auto *r = new quint32[size_t(w)];
            // bounded(0x0FFFFFFF) is at most 0x0FFFFFFE, so each sample stays below 2^32 but is at
            // least 0xF0000000 (about 4.03e9); two such samples already pass 2^32.
            for (int x = 0; x < w; ++x)
                r[x] = 0xF0000000u + g.bounded(0x0FFFFFFFu);
            f->rows.append(r);
            break;
        }
        case Float32: {
            auto *r = new float[size_t(w)];
            // The 1e-3 offset keeps every float sample positive, in [0.001, 1000.001).
            for (int x = 0; x < w; ++x)
                r[x] = float(g.bounded(1000.0) + 1e-3);
            f->rows.append(r);
            break;
        }
        // Any other pixel type gets no rows at all.
        default:
            break;
        }
    }
    return f;
}

// Values that are equal, or both NaN, always match. Otherwise, when exact is false, a relative gap
// up to 1e-12 of the larger magnitude passes; for example 1000 and 1000 + 1e-10 match.
bool close(double a, double b, bool exact)
{
    if (a == b || (std::isnan(a) && std::isnan(b)))
        return true;
    return !exact && std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}
} // namespace

// Lets PixelType be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(PixelType)

class TestRunningBoxSums : public QObject
{
    Q_OBJECT
  private slots:
    void equalsBoxSum_data()
    {
        QTest::addColumn<PixelType>("type");
        QTest::addColumn<int>("hw");
        QTest::addColumn<int>("vw");
        QTest::addColumn<int>("xFirst");
        QTest::addColumn<int>("xStep");
        QTest::addColumn<int>("points");
        QTest::addColumn<QPoint>("shift");
        QTest::addColumn<int>("rowsKept"); // of 17
        QTest::addColumn<QList<int>>("rows");
        // down includes rows above the top (-3) and below the 17-row frame (17, 19, 22); wander
        // revisits and jumps back, so setRow cannot assume that rows rise by one.
        const QList<int> down{-3, 0, 1, 2, 3, 5, 8, 9, 10, 15, 16, 17, 19, 22};
        const QList<int> wander{4, 3, 12, 11, 11, 0, -9, 30, 6};
        // The box spans 2*hw+1 by 2*vw+1 pixels, centred on xFirst + k*xStep. In "7 x 5, step 2,
        // from outside" (hw 3, vw 2), the 18 centres run from x = -5 to 29, past both sides of the
        // 21-wide frame.
        QTest::newRow("one pixel") << RawU16 << 0 << 0 << 0 << 1 << 23 << QPoint() << 17 << down;
        QTest::newRow("3 x 3, step 1") << RawU16 << 1 << 1 << 0 << 1 << 23 << QPoint() << 17 << down;
        QTest::newRow("7 x 5, step 2, from outside")
            << RawU16 << 3 << 2 << -5 << 2 << 18 << QPoint() << 17 << down;
        QTest::newRow("21 x 21, larger than the frame")
            << RawU16 << 10 << 10 << -2 << 1 << 30 << QPoint() << 17 << down;
        QTest::newRow("negative half sizes") << RawU16 << -2 << -3 << 0 << 1 << 23 << QPoint() << 17 << down;
        QTest::newRow("step beyond the box") << RawU16 << 1 << 1 << 1 << 5 << 6 << QPoint() << 17 << down;
        QTest::newRow("boxes apart, one column") << RawU16 << 0 << 4 << 0 << 3 << 8 << QPoint() << 17 << down;
        QTest::newRow("shifted right and up")
            << RawU16 << 2 << 2 << 0 << 1 << 25 << QPoint(3, -2) << 17 << down;
        QTest::newRow("shifted left and down")
            << RawU16 << 2 << 1 << 0 << 2 << 14 << QPoint(-4, 5) << 17 << down;
        QTest::newRow("shifted off the frame")
            << RawU16 << 1 << 1 << 0 << 1 << 10 << QPoint(40, 0) << 17 << down;
        QTest::newRow("rows missing") << RawU16 << 2 << 3 << 0 << 1 << 23 << QPoint(1, 1) << 9 << down;
        QTest::newRow("no rows") << RawU16 << 2 << 3 << 0 << 1 << 23 << QPoint() << 0 << down;
        QTest::newRow("rows up and down") << RawU16 << 3 << 4 << 0 << 1 << 23 << QPoint(0, 2) << 17 << wander;
        QTest::newRow("32-bit") << RawU32 << 3 << 3 << -1 << 1 << 25 << QPoint(1, -1) << 17 << down;
        // Half sizes of 600 and 2000 cover the whole 21 x 17 frame from any of the three centres,
        // so each sum is the total of all samples.
        QTest::newRow("32-bit, box over the whole frame")
            << RawU32 << 600 << 2000 << 0 << 1 << 3 << QPoint() << 17 << down;
        QTest::newRow("float") << Float32 << 3 << 2 << 0 << 1 << 23 << QPoint(2, 1) << 17 << down;
        QTest::newRow("float, large box") << Float32 << 10 << 10 << -3 << 2 << 14 << QPoint() << 17 << wander;
    }
    void equalsBoxSum()
    {
        QFETCH(PixelType, type);
        QFETCH(int, hw);
        QFETCH(int, vw);
        QFETCH(int, xFirst);
        QFETCH(int, xStep);
        QFETCH(int, points);
        QFETCH(QPoint, shift);
        QFETCH(int, rowsKept);
        QFETCH(QList<int>, rows);
        // The frame is 21 x 17 with seed 7; the shift is set only on the frame, so both sides must
        // take it from there.
        const auto f = randomFrame(type, 21, 17, rowsKept, 7);
        f->shiftX = shift.x();
        f->shiftY = shift.y();
        RunningBoxSums s;
        s.setFrame(f.get(), hw, vw, xFirst, xStep, points);
        // Sums are written from out + 1 with stride 2, into the odd slots. The even slots are
        // preset to -1 and checked to stay so.
        std::vector<double> out(size_t(points) * 2, -1);
        for (int y : rows) {
            s.setRow(y);
            s.sums(out.data() + 1, 2);
            for (int k = 0; k < points; ++k) {
                const double expect = f->boxSum(xFirst + k * xStep, y, hw, vw);
                // Float sums may be added in a different order from boxSum, so only Float32 gets
                // the relative tolerance.
                QVERIFY2(close(out[size_t(2 * k + 1)], expect, type != Float32),
                         qPrintable(QString("y %1 point %2: %3, not %4")
                                        .arg(y)
                                        .arg(k)
                                        .arg(out[size_t(2 * k + 1)], 0, 'g', 17)
                                        .arg(expect, 0, 'g', 17)));
                QCOMPARE(out[size_t(2 * k)], -1.0); // the stride is kept
            }
        }
    }

    // Integer sums are exact: a 16-bit box of known values.
    void knownSums()
    {
        // The samples are overwritten row by row with 1..12, so row y holds 1 + 4y to 4 + 4y.
        const auto f = randomFrame(RawU16, 4, 3, 3, 1);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                static_cast<quint16 *>(f->rows[y])[x] = quint16(1 + x + 4 * y);
        RunningBoxSums s;
        s.setFrame(f.get(), 1, 1, 0, 1, 4);
        double out[4];
        // At row 1 with 3 x 3 boxes, point 0 (x = 0) loses column -1 and covers columns 0-1 of
        // rows 0-2: 1+2+5+6+9+10 = 33. Point 3 covers columns 2-3.
        s.setRow(1);
        s.sums(out, 1);
        QCOMPARE(out[0], 1.0 + 2 + 5 + 6 + 9 + 10);
        QCOMPARE(out[1], 1.0 + 2 + 3 + 5 + 6 + 7 + 9 + 10 + 11);
        QCOMPARE(out[3], 3.0 + 4 + 7 + 8 + 11 + 12);
        // At row 2, row 3 lies outside the frame, so point 1 covers only rows 1-2 at columns 0-2.
        s.setRow(2);
        s.sums(out, 1);
        QCOMPARE(out[1], 5.0 + 6 + 7 + 9 + 10 + 11);
    }

    // A pixel that is not a number spoils only the boxes that hold it, as in boxSum.
    void notFinitePixels_data()
    {
        QTest::addColumn<float>("bad");
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity();
    }
    void notFinitePixels()
    {
        QFETCH(float, bad);
        const auto f = randomFrame(Float32, 21, 17, 17, 3);
        // The bad sample sits at x 10, y 8. With half size 2, it lies in the 5 x 5 boxes centred
        // at x 8..12 and y 6..10, which is the 25 boxes counted as spoilt.
        static_cast<float *>(f->rows[8])[10] = bad;
        RunningBoxSums s;
        s.setFrame(f.get(), 2, 2, 0, 1, 21);
        std::vector<double> out(21);
        int spoilt = 0;
        for (int y = 0; y < 17; ++y) {
            s.setRow(y);
            s.sums(out.data(), 1);
            for (int x = 0; x < 21; ++x) {
                const double expect = f->boxSum(x, y, 2, 2);
                spoilt += std::isfinite(expect) ? 0 : 1;
                // Boxes holding the bad sample match through close whether both sides give
                // infinity or both give NaN.
                QVERIFY2(close(out[size_t(x)], expect, false), qPrintable(QString("%1 %2").arg(x).arg(y)));
            }
        }
        QCOMPARE(spoilt, 25);
    }

    // One huge pixel (up to the largest float, a common mask marker) leaves no trace in the
    // sums of boxes that do not hold it, over any background: each sum is within 1e-12 of the
    // magnitudes in its own box, so all-zero boxes sum to exactly 0.
    void hugePixel_data()
    {
        QTest::addColumn<float>("huge");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("half");
        QTest::addColumn<QString>("background");
        const QList<QPair<QString, float>> values{{"1e18", 1e18f}, {"1e30", 1e30f}, {"3.4e38", 3.4e38f}};
        const QList<QPair<QString, QPoint>> places{{"inside", QPoint(5, 5)},
                                                   {"corner", QPoint(0, 0)},
                                                   {"right edge", QPoint(63, 20)},
                                                   {"bottom edge", QPoint(30, 63)}};
        // These rows use "counts" as background, which matches no branch below, so randomFrame's
        // positive samples stay in place.
        for (const auto &v : values)
            for (const auto &p : places)
                for (int half : {0, 3, 10})
                    QTest::addRow("%s %s, half size %d", qPrintable(v.first), qPrintable(p.first), half)
                        << v.second << p.second << half << "counts";
        for (const char *bg : {"zeros", "wide range", "signed"})
            for (const auto &v : values)
                for (int half : {0, 3})
                    QTest::addRow("%s in %s, half size %d", qPrintable(v.first), bg, half)
                        << v.second << QPoint(5, 5) << half << QString(bg);
    }
    void hugePixel()
    {
        QFETCH(float, huge);
        QFETCH(QPoint, at);
        QFETCH(int, half);
        QFETCH(QString, background);
        constexpr int Size = 64;
        // Seed 11 fills all 64 rows; the chosen background then replaces every sample, except for
        // "counts".
        const auto f = randomFrame(Float32, Size, Size, Size, 11);
        QRandomGenerator g(5);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                float &v = static_cast<float *>(f->rows[y])[x];
                if (background == "zeros")
                    v = 0;
                else if (background == "wide range") // 1e-6 .. 1e6
                    v = float(std::pow(10.0, g.bounded(12.0) - 6));
                else if (background == "signed")
                    v = float(g.bounded(2000.0) - 1000);
            }
        static_cast<float *>(f->rows[at.y()])[at.x()] = huge;
        RunningBoxSums s;
        s.setFrame(f.get(), half, half, 0, 1, Size);
        std::vector<double> out(Size);
        for (int y = 0; y < Size; ++y) {
            s.setRow(y);
            s.sums(out.data(), 1);
            for (int x = 0; x < Size; ++x) {
                // The tolerance scales with the absolute sum of the box's in-frame samples. A box
                // of zeros that misses the huge pixel must therefore sum to exactly 0, while a box
                // that holds it gets a tolerance scaled by the huge value.
                double magnitudes = 0;
                for (int j = std::max(0, y - half); j <= std::min(Size - 1, y + half); ++j)
                    for (int i = std::max(0, x - half); i <= std::min(Size - 1, x + half); ++i)
                        magnitudes += std::abs(double(static_cast<const float *>(f->rows[j])[i]));
                const double expect = f->boxSum(x, y, half, half);
                QVERIFY2(std::abs(out[size_t(x)] - expect) <= 1e-12 * magnitudes,
                         qPrintable(QString("(%1, %2): %3, not %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(out[size_t(x)], 0, 'g', 17)
                                        .arg(expect, 0, 'g', 17)));
            }
        }
    }

    void nullFrameSumsZero()
    {
        RunningBoxSums s;
        // Three points over no frame; out is preset to 1 so that slots sums leaves unwritten would
        // show.
        s.setFrame(nullptr, 1, 1, 0, 1, 3);
        s.setRow(0);
        double out[3] = {1, 1, 1};
        s.sums(out, 1);
        QCOMPARE(out[0] + out[1] + out[2], 0.0);
    }
};

QTEST_MAIN(TestRunningBoxSums)
#include "tst_runningboxsums.moc"
