#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "calibration/SumUp.h"
#include "core/ColorMaps.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>

// Sum-up of frame ranges into a map, against sums worked out by hand on small frames.
class TestSumUp : public QObject
{
    Q_OBJECT
    QList<TiffData *> frames;

    // Frame k of 6 x 2: pixel (x, y) = 100 k + 10 y + x.
    static TiffData *frame(int k)
    {
        QVector<quint16> v;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                v << quint16(100 * k + 10 * y + x);
        return TiffFixtures::u16Frame(6, 2, v);
    }

  private slots:
    void initTestCase()
    {
        makeColorTables();
        for (int k = 0; k < 3; ++k)
            frames << frame(k);
    }
    void cleanupTestCase() { qDeleteAll(frames); }

    // How often each frame is summed, ranges clamped to the frames that exist.
    void weights_data()
    {
        QTest::addColumn<QList<int>>("bounds"); // from, to pairs
        QTest::addColumn<int>("frameCount");
        QTest::addColumn<QList<int>>("weights");
        QTest::newRow("overlapping ranges count twice")
            << QList<int>{2, 4, 3, 5} << 6 << QList<int>{0, 0, 1, 2, 1, 0};
        QTest::newRow("beyond the stack") << QList<int>{0, 1000} << 3 << QList<int>{1, 1, 1};
        QTest::newRow("before the stack") << QList<int>{-5, 1} << 3 << QList<int>{1, 0, 0};
        QTest::newRow("whole int range") << QList<int>{INT_MIN, INT_MAX} << 3 << QList<int>{1, 1, 1};
        QTest::newRow("empty range") << QList<int>{2, 2} << 3 << QList<int>{0, 0, 0};
        QTest::newRow("reversed range") << QList<int>{3, 1} << 3 << QList<int>{0, 0, 0};
        QTest::newRow("no ranges") << QList<int>{} << 3 << QList<int>{0, 0, 0};
        QTest::newRow("no frames") << QList<int>{0, 10} << 0 << QList<int>{};
    }
    void weights()
    {
        QFETCH(QList<int>, bounds);
        QFETCH(int, frameCount);
        QFETCH(QList<int>, weights);
        QList<SumUpRange> ranges;
        for (int i = 0; i + 1 < bounds.size(); i += 2)
            ranges.append({bounds.at(i), bounds.at(i + 1)});
        QCOMPARE(sumUpWeights(ranges, frameCount), weights);
    }

    // Ranges 10-20 and 15-25 of 30 frames of one pixel each: frame k holds k + 1, so the sum
    // is (11 + ... + 20) + (16 + ... + 25) = 155 + 205.
    void rangesInOneSum()
    {
        QList<TiffData *> f;
        for (int k = 0; k < 30; ++k)
            f << TiffFixtures::u16Frame(1, 1, {quint16(k + 1)});
        QCOMPARE(sumUpAt(f, {{10, 20}, {15, 25}}, 0, 0, 0, 0), 360.0);
        QCOMPARE(sumUpAt(f, {{0, 1000}}, 0, 0, 0, 0), 465.0);
        QCOMPARE(sumUpAt(f, {}, 0, 0, 0, 0), 0.0);
        qDeleteAll(f);
    }

    // Block sums at the edges and past them, of frames moved by an alignment shift, are the
    // frame's own block sums.
    void shiftedBlocks_data()
    {
        QTest::addColumn<int>("shiftX");
        QTest::addColumn<int>("shiftY");
        QTest::newRow("in place") << 0 << 0;
        QTest::newRow("moved right and down") << 2 << 1;
        QTest::newRow("moved left and up") << -3 << -1;
        QTest::newRow("moved out") << 9 << 0;
    }
    void shiftedBlocks()
    {
        QFETCH(int, shiftX);
        QFETCH(int, shiftY);
        for (TiffData *f : frames) {
            f->shiftX = shiftX;
            f->shiftY = shiftY;
        }
        for (int y = -2; y <= 3; ++y)
            for (int x = -2; x <= 7; ++x)
                for (int hw : {0, 1, -2}) {
                    double expect = 0;
                    for (const TiffData *f : frames)
                        expect += f->boxSum(x, y, hw, 1);
                    QCOMPARE(sumUpAt(frames, {{0, 3}}, x, y, hw, 1), expect);
                }
        for (TiffData *f : frames)
            f->shiftX = f->shiftY = 0;
    }

    // Blocks of 3 x 1 (half sizes 1, 0) over the whole 6 x 2 image: points x = 1, 4 and
    // y = 0, 1. Frame k's block sum at (1, 0) is 300 k + 3; at (4, 0) 300 k + 12; at (1, 1)
    // 300 k + 33; at (4, 1) 300 k + 42. Ranges 0-2 and 1-3 take frames 0, 1, 1, 2, so every
    // sum is 1200 + 4 times the constant.
    void map()
    {
        AnalyzeCond c;
        c.set(6, 2, 1, 0, QRectF(0, 0, 6, 2), -1, -1);
        Analyzed2DRes m("Sum Up Img");
        m.setData(0, 0, 0, 0, 1e6); // left from an earlier sum-up
        QTest::ignoreMessage(QtDebugMsg, "0 1e+300 -1e+300");
        QTest::ignoreMessage(QtDebugMsg, "1 1212 1248");
        sumUpMap(frames, {{0, 2}, {1, 3}}, c, m);
        QCOMPARE(m.cond.w, 6);
        QVERIFY(m.values);
        const double expect[2][6] = {{1212, 1212, 1212, 1248, 1248, 1248},
                                     {1332, 1332, 1332, 1368, 1368, 1368}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(m.values[y * 6 + x], expect[y][x]);
        QCOMPARE(m.min, 1212.0);
        QCOMPARE(m.max, 1368.0);
        QVERIFY(m.imageMade || m.img());
        QCOMPARE(m.img()->size(), QSize(6, 2));

        QTemporaryDir dir;
        const QString f = dir.filePath("sumUpImg.png");
        QVERIFY(saveMapImage(m, f));
        QImage back(f);
        QCOMPARE(back.size(), QSize(6, 2));
        // Lowest value darkest, highest brightest.
        QVERIFY(qGray(back.pixel(0, 0)) < qGray(back.pixel(5, 1)));
    }

    // Without ranges every point is 0.
    void mapWithoutRanges()
    {
        AnalyzeCond c;
        c.set(6, 2, 0, 0, QRectF(0, 0, 6, 2), -1, -1);
        Analyzed2DRes m("Sum Up Img");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^[01] "));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^[01] "));
        sumUpMap(frames, {}, c, m);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(m.values[i], 0.0);
        QCOMPARE(m.max, 0.0);
    }

    // A map without an image is not saved, and the failure is said.
    void nothingToSave()
    {
        Analyzed2DRes m("Sum Up Img");
        QTemporaryDir dir;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Can not write .*sumUpImg.png : no image$"));
        QVERIFY(!saveMapImage(m, dir.filePath("sumUpImg.png")));
        QVERIFY(!QFile::exists(dir.filePath("sumUpImg.png")));
    }
};

QTEST_GUILESS_MAIN(TestSumUp)
#include "tst_sumup.moc"
