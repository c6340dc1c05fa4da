#include "calibration/ImageAlign.h"
#include "core/ColorMaps.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>
#include <tiffio.h>

using namespace ImageAlign;

Q_DECLARE_METATYPE(ProcImage)

namespace
{
// A frame of the given pixel type filled by f(x, y).
template <typename F> TiffData *frameOf(PixelType type, int w, int h, F f)
{
    auto *d = new TiffData;
    d->width = w;
    d->height = h;
    d->pixelType = type;
    for (int y = 0; y < h; ++y) {
        if (type == Float32) {
            auto *r = new float[size_t(w)];
            for (int x = 0; x < w; ++x)
                r[x] = float(f(x, y));
            d->rows.append(r);
        } else if (type == RawU32) {
            auto *r = new quint32[size_t(w)];
            for (int x = 0; x < w; ++x)
                r[x] = quint32(f(x, y));
            d->rows.append(r);
        } else {
            // TIFF rows are freed the way libtiff allocates them.
            auto *r = type == TiffU16 ? static_cast<quint16 *>(_TIFFmalloc(tmsize_t(sizeof(quint16)) * w))
                                      : new quint16[size_t(w)];
            for (int x = 0; x < w; ++x)
                r[x] = quint16(f(x, y));
            d->rows.append(r);
        }
    }
    return d;
}

ProcImage imageOf(int w, int h, const QVector<double> &v)
{
    ProcImage p(w, h);
    for (int i = 0; i < v.size(); ++i)
        p.values[size_t(i)] = v.at(i);
    p.updateRange();
    return p;
}

// A round blob whose content stands at (cx + dx, cy + dy): the shift (-dx, -dy) lines it up
// with the blob at (cx, cy). Background 0, so the frame's border has no edges.
double blob(int x, int y, double cx, double cy)
{
    const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return std::round(1000.0 * std::exp(-r2 / (2 * 6.0 * 6.0)));
}

ProcImage binaryOfFrame(const TiffData &f)
{
    const ProcImage e = edgeImage(f);
    return binaryImage(e, thresholdOfSlider(100, e.minimum, e.maximum));
}
} // namespace

class TestImageAlign : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { makeColorTables(); }

    // Outside neighbours count 0, so a flat frame has edges only on its border.
    void edgeOfFlatFrame_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("u16 5x4") << int(RawU16) << 5 << 4;
        QTest::newRow("tiff u16 3x3") << int(TiffU16) << 3 << 3;
        QTest::newRow("u32 4x5") << int(RawU32) << 4 << 5;
        QTest::newRow("float 6x3") << int(Float32) << 6 << 3;
    }
    void edgeOfFlatFrame()
    {
        QFETCH(int, type);
        QFETCH(int, w);
        QFETCH(int, h);
        std::unique_ptr<TiffData> f(frameOf(PixelType(type), w, h, [](int, int) { return 100; }));
        const ProcImage e = edgeImage(*f);
        QCOMPARE(e.width, w);
        QCOMPARE(e.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool xb = x == 0 || x == w - 1, yb = y == 0 || y == h - 1;
                const double expect = xb && yb ? 200 : (xb || yb ? 300 : 0);
                QCOMPARE(e.at(x, y), expect);
            }
        QCOMPARE(e.minimum, 0.0);
        QCOMPARE(e.maximum, 300.0);
    }

    // Hand-computed: a ramp v = x has |Gx| = 6 inside and one lone bright pixel lights its
    // eight neighbours. The frame's alignment shift is not applied.
    void edgeOfPatterns()
    {
        std::unique_ptr<TiffData> ramp(frameOf(RawU16, 4, 3, [](int x, int) { return x; }));
        ramp->shiftX = 2;
        ramp->shiftY = -1;
        const ProcImage r = edgeImage(*ramp);
        // Row 1: Gx = 3 * (v(x + 1) - v(x - 1)) with v outside = 0; Gy = 0.
        QCOMPARE(r.at(0, 1), 3.0);
        QCOMPARE(r.at(1, 1), 6.0);
        QCOMPARE(r.at(2, 1), 6.0);
        QCOMPARE(r.at(3, 1), 6.0); // 0 - 3 * 2
        // Row 0: Gy = -(v(x - 1) + v(x) + v(x + 1)) of row 1; Gx over two rows.
        QCOMPARE(r.at(1, 0), 4.0); // Gx = 2 * (2 - 0) = 4, Gy = 0 + 1 + 2 = 3
        QCOMPARE(r.at(3, 0), 5.0); // Gx = -2 * 2 = -4, Gy = 2 + 3 = 5

        std::unique_ptr<TiffData> dot(
            frameOf(Float32, 3, 3, [](int x, int y) { return x == 1 && y == 1 ? 10 : 0; }));
        const ProcImage d = edgeImage(*dot);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(d.at(x, y), x == 1 && y == 1 ? 0.0 : 10.0);

        std::unique_ptr<TiffData> one(frameOf(RawU16, 1, 1, [](int, int) { return 7; }));
        QCOMPARE(edgeImage(*one).at(0, 0), 0.0);
        TiffData empty;
        QVERIFY(edgeImage(empty).isEmpty());
    }

    void binarisation_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QVector<double>>("expect");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("strict") << 0.1 << QVector<double>{0, 0, 1, 1};
        QTest::newRow("below all") << -1.0 << QVector<double>{1, 1, 1, 1};
        QTest::newRow("nan") << std::nan("") << QVector<double>{0, 0, 0, 0};
        QTest::newRow("inf") << inf << QVector<double>{0, 0, 0, 0};
        QTest::newRow("-inf") << -inf << QVector<double>{1, 1, 1, 1};
    }
    void binarisation()
    {
        QFETCH(double, threshold);
        QFETCH(QVector<double>, expect);
        const ProcImage b = binaryImage(imageOf(2, 2, {0, 0.1, 0.2, 5}), threshold);
        QCOMPARE(QVector<double>(b.values.begin(), b.values.end()), expect);
        QCOMPARE(b.minimum, *std::min_element(expect.begin(), expect.end()));
        QCOMPARE(b.maximum, *std::max_element(expect.begin(), expect.end()));
    }

    void sliderAndThreshold_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("position");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("tenth") << 0.1 << 0.0 << 1.0 << 100;
        QTest::newRow("offset range") << 25.0 << 10.0 << 40.0 << 500;
        QTest::newRow("top") << 1.0 << 0.0 << 1.0 << 999;
        QTest::newRow("below") << -3.0 << 0.0 << 1.0 << 0;
        QTest::newRow("zero range") << 5.0 << 2.0 << 2.0 << 0;
        QTest::newRow("huge") << 1e300 << 0.0 << 1.0 << 999;
        QTest::newRow("huge negative") << -1e300 << 0.0 << 1.0 << 0;
        QTest::newRow("nan") << std::nan("") << 0.0 << 1.0 << 0;
        QTest::newRow("inf") << inf << 0.0 << 1.0 << 999;
        QTest::newRow("-inf") << -inf << 0.0 << 1.0 << 0;
        QTest::newRow("tiny range") << 1.0 << 0.0 << 1e-300 << 999;
    }
    void sliderAndThreshold()
    {
        QFETCH(double, threshold);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, position);
        QCOMPARE(sliderOfThreshold(threshold, lo, hi), position);
    }

    void thresholdFromSlider()
    {
        QCOMPARE(thresholdOfSlider(100, 0, 1), 0.1);
        QCOMPARE(thresholdOfSlider(500, 10, 40), 25.0);
        QCOMPARE(thresholdOfSlider(0, 10, 40), 10.0);
        QVERIFY(thresholdOfSlider(999, 0, 300) < 300);
    }

    // rc / sqrt(rr * cc) over the pixels whose source lies inside the binary image.
    void scores_data()
    {
        QTest::addColumn<ProcImage>("ref");
        QTest::addColumn<ProcImage>("bin");
        QTest::addColumn<qint64>("sx");
        QTest::addColumn<qint64>("sy");
        QTest::addColumn<double>("score");
        const ProcImage a = imageOf(3, 3, {0, 1, 0, 1, 1, 0, 0, 0, 1});
        QTest::newRow("itself") << a << a << qint64(0) << qint64(0) << 1.0;
        QTest::newRow("far") << a << a << qint64(3) << qint64(0) << 0.0;
        // Shift (1, 0): reference columns 1..2 meet binary columns 0..1.
        // rc: (1,0)*(0,0)=0 (2,0)*(1,0)=0 (1,1)*(0,1)=1 (2,1)*(1,1)=0 (1,2)*(0,2)=0 (2,2)*(1,2)=0
        // rr over columns 1..2 = 1 + 1 + 1 = 3; cc over columns 0..1 = 1 + 1 + 1 = 3 -> 1/3.
        QTest::newRow("one right") << a << a << qint64(1) << qint64(0) << 1.0 / 3.0;
        // Shift (0, -1): reference rows 0..1 meet binary rows 1..2.
        // rc: (0,0)*(0,1)=0 (1,0)*(1,1)=1 (2,0)*(2,1)=0 (0,1)*(0,2)=0 (1,1)*(1,2)=0 (2,1)*(2,2)=0
        // rr rows 0..1 = 3; cc rows 1..2 = 3 -> 1/3.
        QTest::newRow("one up") << a << a << qint64(0) << qint64(-1) << 1.0 / 3.0;
        QTest::newRow("empty reference")
            << imageOf(2, 1, {0, 0}) << imageOf(2, 1, {1, 1}) << qint64(0) << qint64(0) << 0.0;
        const qint64 big = std::numeric_limits<int>::max();
        QTest::newRow("int max") << a << a << big << big << 0.0;
        QTest::newRow("int min") << a << a << -big - 1 << -big - 1 << 0.0;
        QTest::newRow("past int") << a << a << big + 5 << -big - 9 << 0.0;
    }
    void scores()
    {
        QFETCH(ProcImage, ref);
        QFETCH(ProcImage, bin);
        QFETCH(qint64, sx);
        QFETCH(qint64, sy);
        QFETCH(double, score);
        QCOMPARE(ImageAlign::score(ref, bin, Shift{sx, sy}), score);
    }

    // Images of different sizes are read only inside their bounds (the sanitizer build would
    // catch a read past the end).
    void differentSizesStayInside()
    {
        const ProcImage small = imageOf(2, 2, {1, 1, 1, 1});
        ProcImage large(5, 4);
        std::fill(large.values.begin(), large.values.end(), 1.0);
        large.updateRange();
        for (qint64 s : {-3, -1, 0, 1, 3}) {
            const Overlap a = overlap(large, small, Shift{s, s});
            const Overlap b = overlap(small, large, Shift{s, s});
            QVERIFY(a.rr == a.cc && a.rc == a.rr);
            QVERIFY(b.rr == b.cc && b.rc == b.rr);
        }
        QCOMPARE(overlap(large, small, Shift{0, 0}).rc, 4.0);
        QCOMPARE(overlap(small, large, Shift{-4, -2}).rc, 2.0); // only column 0 has a source
    }

    // A drifted copy of a blob frame: the search from (0, 0) finds the shift that lines it
    // up, and the frame read through that shift is the reference frame.
    void searchFindsDrift_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("small") << 3 << -2;
        QTest::newRow("diagonal") << 10 << 10;
        QTest::newRow("axis") << -10 << 0;
        QTest::newRow("mixed") << -7 << 10;
        QTest::newRow("steep") << 1 << -10;
    }
    void searchFindsDrift()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        const int n = 80;
        std::unique_ptr<TiffData> f0(frameOf(RawU16, n, n, [](int x, int y) { return blob(x, y, 40, 40); }));
        std::unique_ptr<TiffData> f1(
            frameOf(RawU16, n, n, [&](int x, int y) { return blob(x, y, 40 - dx, 40 - dy); }));
        const ProcImage ref = binaryOfFrame(*f0);
        const ProcImage bin = binaryOfFrame(*f1);
        int evaluations = 0;
        const Shift s = searchShift(ref, bin, Shift{0, 0}, &evaluations);
        QCOMPARE(s.x, qint64(dx));
        QCOMPARE(s.y, qint64(dy));
        QVERIFY(evaluations >= 9);
        f1->shiftX = int(s.x);
        f1->shiftY = int(s.y);
        for (int y = 12; y < n - 12; y += 5)
            for (int x = 12; x < n - 12; x += 5)
                QCOMPARE(f1->value(x, y), f0->value(x, y));
        // Started at the answer, the search stays there.
        const Shift again = searchShift(ref, bin, s);
        QCOMPARE(again.x, s.x);
        QCOMPARE(again.y, s.y);
    }

    // Two neighbours score the same: the first in the order (1, 1), (1, 0), ... (-1, 0) wins.
    void searchTakesFirstOfEqualNeighbours()
    {
        const ProcImage ref = imageOf(5, 3, {0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0});
        const ProcImage bin = imageOf(5, 3, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
        QCOMPARE(score(ref, bin, Shift{1, 0}), score(ref, bin, Shift{-1, 0}));
        const Shift s = searchShift(ref, bin, Shift{0, 0});
        QCOMPARE(s.x, qint64(1));
        QCOMPARE(s.y, qint64(0));
        // No overlap anywhere near: nothing scores above 0, the start is kept.
        const Shift far = searchShift(ref, bin, Shift{100, -100});
        QCOMPARE(far.x, qint64(100));
        QCOMPARE(far.y, qint64(-100));
    }

    // Blue where the source is outside, else red = reference, green = moved binary.
    void comparisonPicture()
    {
        const ProcImage ref = imageOf(5, 1, {1, 0, 1, 1, 0});
        const ProcImage bin = imageOf(5, 1, {1, 1, 0, 0, 0});
        Overlap sums;
        const QImage img = comparisonImage(ref, bin, Shift{1, 0}, &sums);
        QCOMPARE(img.size(), QSize(5, 1));
        QCOMPARE(img.pixelColor(0, 0), QColor(0, 0, 255));
        QCOMPARE(img.pixelColor(1, 0), QColor(0, 255, 0));
        QCOMPARE(img.pixelColor(2, 0), QColor(255, 255, 0));
        QCOMPARE(img.pixelColor(3, 0), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(4, 0), QColor(0, 0, 0));
        // Columns 1..4: rc = 1, rr = 2, cc = 2.
        QCOMPARE(sums.rc, 1.0);
        QCOMPARE(sums.rr, 2.0);
        QCOMPARE(sums.cc, 2.0);
        QCOMPARE(sums.score(), 0.5);
    }

    void valuePicture()
    {
        ColorWindow hot;
        hot.format = QImage::Format_RGB888;
        const QImage img = valueImage(imageOf(2, 1, {-4, 6}), hot);
        QCOMPARE(img.pixelColor(0, 0), QColor(0, 0, 0));
        QCOMPARE(img.pixelColor(1, 0), QColor(255, 255, 255));
        // A flat image has no range: every pixel takes the table's first entry.
        const QImage flat = valueImage(imageOf(2, 2, {3, 3, 3, 3}), hot);
        QCOMPARE(flat.pixelColor(1, 1), QColor(0, 0, 0));
        QVERIFY(valueImage(ProcImage(), hot).isNull());
    }

    void scoreTexts_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("cut to six") << 0.987654321 << "0.9876";
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("tiny") << 1.25e-7 << "1.25e-";
    }
    void scoreTexts()
    {
        QFETCH(double, score);
        QFETCH(QString, text);
        QCOMPARE(scoreText(score), text);
    }

    void copyRecomputesRange()
    {
        ProcImage a = imageOf(2, 2, {1, 0, 0, 1});
        a.minimum = 7; // stale on purpose
        ProcImage b;
        QCOMPARE(b.minimum, DBL_MAX);
        QCOMPARE(b.maximum, -DBL_MAX);
        b.copyFrom(a);
        QCOMPARE(b.width, 2);
        QCOMPARE(b.height, 2);
        QCOMPARE(b.minimum, 0.0);
        QCOMPARE(b.maximum, 1.0);
    }
};

QTEST_GUILESS_MAIN(TestImageAlign)
#include "tst_imagealign.moc"
