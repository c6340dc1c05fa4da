/*
 * Checks Analyzed2DRes, which holds one value per pixel of an AnalyzeCond grid. setData fills
 * blocks and tracks minimum and maximum, and genImg renders a grey buffer through the published
 * colour window. Further methods fit a quadratic surface, remove glitches into a processed array,
 * copy maps and export 16-bit words or text files. The helpers build single-pixel grids and read
 * back the processed array or a saved file.
 */
#include "analysis/Analyzed2DRes.h"
#include "core/ColorWindow.h"
#include <QtTest>
#include <cmath>
#include <memory>

using Words = QList<int>;
using Values = QList<double>;
Q_DECLARE_METATYPE(Words)
Q_DECLARE_METATYPE(Values)

namespace
{
// A map over a w x h grid of single-pixel points holding the given values in row order.
void fill(Analyzed2DRes &m, int w, int h, const Values &v)
{
    // Half sizes 0 make every pixel a point, so value i lands at (i % w, i / w).
    AnalyzeCond c;
    c.set(w, h, 0, 0, QRectF(0, 0, w, h), -1, -1);
    m.setAnalyzeCond(c);
    for (int i = 0; i < v.size(); ++i)
        m.setData(i % w, i / w, 0, 0, v.at(i));
}
Values processedOf(const Analyzed2DRes &m)
{
    // The processed array holds cond.w * cond.h values; the product is widened to 64 bits before
    // it offsets the pointer.
    return Values(m.processed.get(), m.processed.get() + qint64(m.cond.w) * m.cond.h);
}
QString readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(f.readAll());
}
} // namespace

class TestAnalyzed2DRes : public QObject
{
    Q_OBJECT
  private slots:
    // Rendering reads the globally published window, so each test starts from a default one;
    // otherwise cursors published by one test would carry into the next.
    void init() { publishColorWindow(ColorWindow()); }

    void freshMapIsEmpty()
    {
        Analyzed2DRes m("a2d esm");
        QCOMPARE(m.name, QString("a2d esm"));
        // A fresh map owns no arrays, and min and max start at opposite extremes so that the first
        // setData replaces both.
        QVERIFY(!m.values && !m.processed && !m.image);
        QVERIFY(!m.imageMade);
        QCOMPARE(m.min, 1e300);
        QCOMPARE(m.max, -1e300);
        QCOMPARE(m.deglitchFactor, 2.0);
        QCOMPARE(m.format, int(QImage::Format_Grayscale8));
        QVERIFY(m.tiffDataForSave(false, 0, 0, false).empty());
        m.genImg(); // nothing to render: no image, nothing read
        QVERIFY(!m.imageMade && !m.img());
    }

    void setDataFillsClippedBlocks()
    {
        Analyzed2DRes m;
        AnalyzeCond c;
        c.set(5, 4, 1, 1, QRectF(0, 0, 5, 4), -1, -1);
        m.setAnalyzeCond(c);
        // Clipped to the grid, the block of (0, 0) covers x 0..1 and y 0..1, and the block of (4,
        // 3) covers x 3..4 and y 2..3.
        m.setData(0, 0, -1, 1, 2.0); // negative half size counts as its size
        m.setData(4, 3, 1, 1, 7.0);
        m.setData(2, 2, 0, 0, 7.0); // a tie keeps the earlier maximum
        m.setData(2, 1, 0, 0, 2.0);
        const Values expected{2, 2, 0, 0, 0, //
                              2, 2, 2, 0, 0, //
                              0, 0, 7, 7, 7, //
                              0, 0, 0, 7, 7};
        QCOMPARE(Values(m.values.get(), m.values.get() + 20), expected);
        QCOMPARE(m.min, 2.0);
        QCOMPARE(m.max, 7.0);
        QCOMPARE(QPoint(m.maxX, m.maxY), QPoint(4, 3));
        QCOMPARE(QPoint(m.minX, m.minY), QPoint(0, 0));
        // Block of 3 x 3 around the corner: only the 4 inside pixels count.
        QCOMPARE(m.blockSum(0, 0, 1, 1), 8.0);
        // The block of (3, 2) with half size -1 spans x 2..4 and y 1..3: row 1 adds 2, row 2 adds
        // 7 + 7 + 7 and row 3 adds 7 + 7.
        QCOMPARE(m.blockSum(3, 2, -1, -1), 2 + 7 + 7 + 7 + 7 + 7.0);
        // A new grid starts afresh.
        m.setAnalyzeCond(c);
        QCOMPARE(m.max, -1e300);
        // Setting the grid again clears the value array as well as the bounds.
        QCOMPARE(m.values[19], 0.0);
    }

    void surfaceSolvedWithImage()
    {
        // z = 2x^2 + 3y^2 - xy + 4x - 5y + 6 sampled on a 3 x 3 grid.
        Analyzed2DRes m;
        AnalyzeCond c;
        c.set(3, 3, 0, 0, QRectF(0, 0, 3, 3), -1, -1);
        m.setAnalyzeCond(c);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                m.setData(x, y, 0, 0, 2.0 * x * x + 3.0 * y * y - x * y + 4.0 * x - 5.0 * y + 6);
        // The fit is solved during genImg; nine exact samples must return the six coefficients
        // within 1e-9, in the order x², y², xy, x, y, constant.
        QCOMPARE(m.surfaceFit.c5, 0.0); // not solved before rendering
        m.genImg();
        const double expected[6] = {2, 3, -1, 4, -5, 6};
        const double got[6] = {m.surfaceFit.c0, m.surfaceFit.c1, m.surfaceFit.c2,
                               m.surfaceFit.c3, m.surfaceFit.c4, m.surfaceFit.c5};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(qAbs(got[i] - expected[i]) < 1e-9, qPrintable(QString("c%1 = %2").arg(i).arg(got[i])));
        m.setAnalyzeCond(c); // a new grid starts a new fit
        QCOMPARE(m.surfaceFit.n, 0.0);
    }

    void renderGreyWithPadding()
    {
        Analyzed2DRes m;
        fill(m, 3, 2, {0, 1, 2, 3, 4, 8});
        m.genImg();
        QVERIFY(m.imageMade);
        QCOMPARE(m.img()->size(), QSize(3, 2));
        QCOMPARE(m.img()->format(), QImage::Format_Grayscale8);
        // fraction v / 8, grey entry trunc(f * 256) clamped to 255
        const uchar expected[8] = {0, 32, 64, 0, 96, 128, 255, 0};
        // Rows of the 3-wide image are padded to 4 bytes, hence the zeros at indices 3 and 7;
        // value 8 gives fraction 1, so 256 is clamped to 255.
        QCOMPARE(QByteArray((const char *)m.imageBuffer.get(), 8), QByteArray((const char *)expected, 8));
        QCOMPARE(m.img()->bits(), m.imageBuffer.get()); // a view, no copy
    }

    void renderThroughPublishedCursors()
    {
        // A hot bar with cursors 0.25 .. 0.75: the map keeps its grey buffer but uses the cursors.
        ColorWindow w;
        w.format = QImage::Format_RGB888;
        w.lowerCursor = 0.25;
        w.upperCursor = 0.75;
        publishColorWindow(w);
        Analyzed2DRes m;
        fill(m, 4, 1, {0, 0.1, 0.5, 1});
        m.genImg();
        QCOMPARE(m.img()->format(), QImage::Format_Grayscale8);
        // With cursors 0.25..0.75 over the range 0..1, both 0 and 0.1 lie at or below the lower
        // cursor and give 0, 0.5 gives 128 and 1 gives 255.
        const uchar expected[4] = {0, 0, 128, 255};
        QCOMPARE(QByteArray((const char *)m.imageBuffer.get(), 4), QByteArray((const char *)expected, 4));
    }

    // The per-pixel loop must give exactly the colour window's grey entries, NaN and
    // infinities included, whatever the cursors.
    void renderMatchesColorWindow_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("full") << 0.0 << 1.0;
        QTest::newRow("narrow") << 0.3 << 0.35;
        QTest::newRow("inverted") << 0.9 << 0.1;
        QTest::newRow("threshold") << 0.5 << 0.5;
    }
    void renderMatchesColorWindow()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        ColorWindow w;
        w.lowerCursor = lower;
        w.upperCursor = upper;
        publishColorWindow(w);
        Values v;
        for (int i = 0; i <= 300; ++i)
            v << -0.1 + i * 0.004;
        v << std::nan("") << HUGE_VAL << -HUGE_VAL << 1.0 / 256 << 255.0 / 256 << 0.5;
        Analyzed2DRes m;
        fill(m, v.size(), 1, v);
        // A fixed scale of 0..1 makes each value its own fraction; setFixedScale renders at once,
        // and each byte must equal the first byte colorBytes writes for that value.
        m.setScale(0, 1);
        m.setFixedScale(true);
        for (int i = 0; i < v.size(); ++i) {
            uchar expected[3] = {99, 99, 99};
            w.colorBytes(v.at(i), expected);
            QCOMPARE(int(m.imageBuffer[i]), int(expected[0]));
        }
    }

    void renderRanges()
    {
        Analyzed2DRes m;
        fill(m, 3, 1, {4, 5, 6});
        m.setScale(5, 5); // constant fixed range: at or below -> first entry, above -> last
        // setScale alone leaves the scale unfixed; the next setFixedScale(true) renders 4, 5, 6
        // against the range 5..5.
        QVERIFY(m.fixedScale == false);
        m.setFixedScale(true);
        QCOMPARE(QByteArray((const char *)m.imageBuffer.get(), 3), QByteArray("\x00\x00\xff", 3));
        double lo, hi;
        m.renderRange(lo, hi);
        QCOMPARE(lo, 5.0);
        m.setFixedScale(false);
        m.selectProcImg(true); // processed bounds 0 .. 1, processed all 0
        m.renderRange(lo, hi);
        QCOMPARE(hi, 1.0);
        QCOMPARE(QByteArray((const char *)m.imageBuffer.get(), 3), QByteArray("\x00\x00\x00", 3));
    }

    void colorBarGetsRenderRange()
    {
        static double seenLo, seenHi;
        // colorBarRangeUpdater is a static hook that setFixedScale calls with the range in use:
        // the data's min and max when unfixed, the set scale when fixed. It is cleared at the end
        // so that later tests do not call it.
        Analyzed2DRes::colorBarRangeUpdater = [](double lo, double hi) {
            seenLo = lo;
            seenHi = hi;
        };
        Analyzed2DRes m;
        fill(m, 2, 1, {1, 3});
        m.setFixedScale(false);
        QCOMPARE(seenLo, 1.0);
        QCOMPARE(seenHi, 3.0);
        m.setScale(-2, 9);
        m.setFixedScale(true);
        QCOMPARE(seenLo, -2.0);
        QCOMPARE(seenHi, 9.0);
        Analyzed2DRes::colorBarRangeUpdater = nullptr;
    }

    void tiffData_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<Words>("expected");
        // Words map the range onto 0..65535: with range 0..4, value 1 gives 65535 / 4 truncated to
        // 16383 and value 2 gives 32767.
        QTest::newRow("own range") << Values{0, 1, 2, 4} << false << 0.0 << 0.0
                                   << Words{0, 16383, 32767, 65535};
        // Against the range 1..2, the values 0 and 1 give 0, and 2 and 4 give 65535.
        QTest::newRow("fixed clamps")
            << Values{0, 1, 2, 4} << true << 1.0 << 2.0 << Words{0, 0, 65535, 65535};
        QTest::newRow("constant map") << Values{3, 3, 3, 3} << false << 0.0 << 0.0 << Words{0, 0, 0, 0};
        QTest::newRow("constant fixed") << Values{0, 1, 2, 4} << true << 2.0 << 2.0 << Words{0, 0, 0, 0};
        QTest::newRow("no point set") << Values{} << false << 0.0 << 0.0 << Words{0, 0, 0, 0};
        // The NaN is written as 0, while the range 0..4 comes from the other values.
        QTest::newRow("nan value") << Values{0, std::nan(""), 2, 4} << false << 0.0 << 0.0
                                   << Words{0, 0, 32767, 65535};
    }
    void tiffData()
    {
        QFETCH(Values, values);
        QFETCH(bool, fixed);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(Words, expected);
        Analyzed2DRes m;
        fill(m, 2, 2, values);
        const std::vector<quint16> buf = m.tiffDataForSave(fixed, lo, hi, false);
        QVERIFY(!buf.empty());
        // tiffCount is the number of words filled, here one per grid pixel.
        QCOMPARE(m.tiffCount, 4);
        QCOMPARE(Words(buf.begin(), buf.begin() + 4), expected);
    }

    void tiffDataAsAnalyzed()
    {
        // 6 x 4 image in blocks of 3 x 3: one row of two points, (1, 1) and (4, 1).
        Analyzed2DRes m;
        AnalyzeCond c;
        c.set(6, 4, 1, 1, QRectF(0, 0, 6, 4), -1, -1);
        m.setAnalyzeCond(c);
        m.setData(1, 1, 1, 1, 10);
        m.setData(4, 1, 1, 1, 20);
        // With the last argument true there is one word per analysed centre rather than per pixel:
        // 10 and 20 in the range 10..30 give 0 and 32767.
        const std::vector<quint16> buf = m.tiffDataForSave(true, 10, 30, true);
        QCOMPARE(m.tiffCount, 2);
        QCOMPARE(buf[0], quint16(0));
        QCOMPARE(buf[1], quint16(32767));
    }

    void tiffDataAsAnalyzedBeyondImage()
    {
        // The scan area reaches past a 2 x 2 image: outside points are 0, nothing read outside.
        Analyzed2DRes m;
        AnalyzeCond c;
        c.set(2, 2, 0, 0, QRectF(0, 0, 3, 2), -1, -1);
        m.setAnalyzeCond(c);
        for (int i = 0; i < 4; ++i)
            m.setData(i % 2, i / 2, 0, 0, i + 1);
        // A 3 x 2 area over a 2 x 2 image gives six points; the third column lies outside and
        // gives 0, while 1..4 over 0..4 give 16383, 32767, 49151 and 65535.
        const std::vector<quint16> buf = m.tiffDataForSave(true, 0, 4, true);
        QCOMPARE(m.tiffCount, 6);
        QCOMPARE(Words(buf.begin(), buf.begin() + 6), (Words{16383, 32767, 0, 49151, 65535, 0}));
    }

    // One spike on a 5 x 5 grid: second differences 16 at the spike, 4 beside it, mean 1.28,
    // threshold 2.56; the spike and its four neighbours are replaced by their neighbours' mean.
    void deglitchSpike()
    {
        Analyzed2DRes m;
        Values v(25, 0.0);
        v[12] = 8;
        fill(m, 5, 5, v);
        m.deglitch();
        Values expected(25, 0.0);
        expected[7] = expected[11] = expected[13] = expected[17] = 2;
        QCOMPARE(processedOf(m), expected);
        QCOMPARE(m.procMin, 0.0);
        QCOMPARE(m.procMax, 2.0);
        QVERIFY(!m.imageMade); // not shown: not rendered
        m.showProcessed = true;
        // With showProcessed set, deglitch also renders the image.
        m.deglitch();
        QVERIFY(m.imageMade);
    }

    void deglitchRatioLimitsToBounds()
    {
        // With ratio 0.1 only values near either bound may change: the spike's neighbours
        // (value 0 = min) still qualify, a middle value 5 with a large difference does not.
        Analyzed2DRes m;
        Values v(25, 0.0);
        v[12] = 5;
        v[0] = 10; // puts max at 10 so that 5 lies in the middle
        fill(m, 5, 5, v);
        // The first argument is the factor, which starts at 2.0 as freshMapIsEmpty checks; the
        // second is the ratio.
        m.setDeglitchConds(2.0, 0.1);
        m.deglitch();
        QCOMPARE(m.processed[12], 5.0);
    }

    void deglitch2_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<Values>("expected");
        // 100 exceeds the limit 40 and is replaced by the mean of its eight neighbours, (7 * 1 +
        // 3) / 8 = 1.25; when no value lies below the limit the mean is 0.
        QTest::newRow("spike to neighbour mean")
            << Values{1, 1, 1, 1, 100, 3, 1, 1, 1} << Values{1, 1, 1, 1, 1.25, 3, 1, 1, 1};
        QTest::newRow("nothing below limit: mean 0") << Values{100, 100, 100, 100} << Values{0, 0, 0, 0};
    }
    void deglitch2()
    {
        QFETCH(Values, values);
        QFETCH(Values, expected);
        Analyzed2DRes m;
        // Nine values form a 3 x 3 grid, four a 2 x 2 one.
        const int w = values.size() == 9 ? 3 : 2;
        fill(m, w, values.size() / w, values);
        m.deglitch2(40);
        QCOMPARE(processedOf(m), expected);
        // copyProc2Data writes the processed values back into the data array and recomputes max
        // from them.
        m.copyProc2Data();
        QCOMPARE(Values(m.values.get(), m.values.get() + values.size()), expected);
        QCOMPARE(m.max, *std::max_element(expected.begin(), expected.end()));
    }

    void copyFrom()
    {
        Analyzed2DRes src("src");
        fill(src, 3, 1, {1, 2, 3});
        src.setNo(4);
        Analyzed2DRes dst("dst");
        dst.copyFrom(&src); // never rendered: grid and settings, no arrays
        QCOMPARE(dst.name, QString("src"));
        QCOMPARE(dst.no, 4);
        QCOMPARE(dst.cond.w, 3);
        QVERIFY(!dst.values && !dst.image);
        dst.genImg(); // must not read absent arrays
        QVERIFY(dst.tiffDataForSave(false, 0, 0, true).empty());
        src.genImg();
        dst.copyFrom(&src);
        QVERIFY(dst.imageMade);
        // A rendered source is copied in depth: the copy gets its own value array, and its image
        // views its own buffer.
        QVERIFY(dst.values != src.values);
        QCOMPARE(dst.values[2], 3.0);
        QCOMPARE(dst.img()->pixelColor(2, 0), src.img()->pixelColor(2, 0));
        QVERIFY(dst.img()->bits() == dst.imageBuffer.get());
        // A null source leaves the map unchanged.
        dst.copyFrom(nullptr);
        QCOMPARE(dst.values[2], 3.0);
    }

    void textFile_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<bool>("xyRows");
        QTest::addColumn<QString>("body");
        // VVV writes each grid row on one line after an empty line; XYZ writes one line of centre
        // x, centre y and value per point.
        QTest::newRow("VVV space") << false << false << "\n1.5 2 3\n4 5 6e+06\n";
        QTest::newRow("VVV comma") << true << false << "\n1.5,2,3\n4,5,6e+06\n";
        QTest::newRow("XYZ space") << false << true << "1 1 1.5\n4 1 2\n7 1 3\n1 4 4\n4 4 5\n7 4 6e+06\n";
        QTest::newRow("XYZ comma") << true << true << "1,1,1.5\n4,1,2\n7,1,3\n1,4,4\n4,4,5\n7,4,6e+06\n";
    }
    void textFile()
    {
        QFETCH(bool, comma);
        QFETCH(bool, xyRows);
        QFETCH(QString, body);
        Analyzed2DRes m;
        AnalyzeCond c;
        // The 9 x 6 area in 3-pixel blocks gives 3 x 2 points, which are filled in scan order from
        // v.
        c.set(9, 6, 1, 1, QRectF(0, 0, 9, 6), -1, -1);
        m.setAnalyzeCond(c);
        const double v[6] = {1.5, 2, 3, 4, 5, 6e6};
        int i = 0;
        c.start();
        do {
            m.setData(c.x, c.y, 1, 1, v[i++]);
        } while (c.next());
        QTemporaryDir dir;
        const QString path = dir.filePath("res.txt");
        QCOMPARE(m.saveAsText(QFileInfo(path), comma, xyRows), path);
        const QStringList lines = readAll(path).split('\n');
        QCOMPARE(lines.at(0), QString("## 240301"));
        QCOMPARE(lines.at(1), QString("## Quorvex Analyzed 2D Result"));
        QVERIFY(QRegularExpression("^# Date    : \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")
                    .match(lines.at(2))
                    .hasMatch());
        QCOMPARE(lines.at(3), QString("## Energy : "));
        QCOMPARE(lines.at(4), QString("# Format1 : ") + (xyRows ? "XYZ" : "VVV"));
        QCOMPARE(lines.at(5), QString("# Format2 : ") + (comma ? "CSV" : "SPACE-Separated"));
        QCOMPARE(lines.at(6), QString("# X-NUM 3"));
        QCOMPARE(lines.at(7), QString("# Y-NUM 2"));
        QCOMPARE(lines.at(8), QString("## End of Header ##"));
        QCOMPARE(lines.mid(9).join('\n'), body);
    }

    void textFileFailure()
    {
        Analyzed2DRes m;
        fill(m, 2, 1, {1, 2});
        QTemporaryDir dir;
        // A file in a missing directory cannot be opened, so saveAsText logs a debug message
        // starting with Can't open, returns an empty string and creates nothing.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Can't open"));
        QCOMPARE(m.saveAsText(QFileInfo(dir.filePath("missing/res.txt")), false, false), QString());
        QVERIFY(!QFile::exists(dir.filePath("missing/res.txt")));
    }
};

QTEST_GUILESS_MAIN(TestAnalyzed2DRes)
#include "tst_analyzed2dres.moc"
