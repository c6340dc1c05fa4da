/*
 * Checks the shared colour tables and the helpers built on them: mapping a 0..1 value to a grey or
 * hot entry, clamping out-of-range and non-finite input, image buffers and views over them, and
 * the cursor window of ColorWindow. makeColorTables runs once before all checks, since every
 * lookup reads those tables.
 */
#include "core/ColorMaps.h"
#include "core/ColorWindow.h"
#include <QtTest>
#include <limits>

class TestColorMaps : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { makeColorTables(); }
    void greyEntries_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("entry");
        QTest::newRow("one") << 1.0 << 255;
        QTest::newRow("above") << 1.5 << 255;
        QTest::newRow("below") << -0.2 << 0;
        // 0.5 × 255 = 127.5 is expected to give 128, so the index is rounded rather than
        // truncated.
        QTest::newRow("half") << 0.5 << 128;
        // NaN clamps to the lowest entry and infinity to the highest.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << 255;
    }
    void greyEntries()
    {
        QFETCH(double, x);
        QFETCH(int, entry);
        QCOMPARE(int(*greyColor(x)), entry);
    }
    void hotEntries()
    {
        const uchar *w = hotColor(1.0);
        QCOMPARE(QColor(w[0], w[1], w[2]), QColor(255, 255, 255));
        const uchar *h = hotColor(0.5); // index 383
        // Green climbs from 1 at entry 256, so entry 383 has green 383 − 255 = 128, with red full
        // and blue 0.
        QCOMPARE(QColor(h[0], h[1], h[2]), QColor(255, 128, 0));
        QCOMPARE(hotColor(std::numeric_limits<double>::quiet_NaN()), hotColorAt(0));
    }
    void hotTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black") << 0 << QColor(0, 0, 0);
        QTest::newRow("red") << 255 << QColor(255, 0, 0);
        QTest::newRow("first orange") << 256 << QColor(255, 1, 0);
        QTest::newRow("yellow") << 510 << QColor(255, 255, 0);
        QTest::newRow("first pale") << 511 << QColor(255, 255, 1);
        QTest::newRow("white") << 765 << QColor(255, 255, 255);
        // The table has at least 767 entries, and entry 766 past the last ramp step is still
        // white.
        QTest::newRow("white again") << 766 << QColor(255, 255, 255);
    }
    void hotTable()
    {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        const uchar *e = HotTable.data() + 3 * index;
        QCOMPARE(QColor(e[0], e[1], e[2]), colour);
        // hotColorAt must return a pointer into the table itself.
        QCOMPARE(hotColorAt(index), e);
    }
    void greyTable()
    {
        for (int i = 0; i < 256; ++i)
            QCOMPARE(int(GreyTable[size_t(i)]), i);
        QCOMPARE(greyColor(0.5), GreyTable.data() + 128);
    }
    void listColors()
    {
        QCOMPARE(listColor(9), QColor(255, 0, 0));
        QCOMPARE(listColor(4), QColor(255, 0, 200));
    }
    void buffers()
    {
        QCOMPARE(bytesPerLine(13, 5), 16);
        QCOMPARE(bytesPerLine(24, 5), 8);
        QCOMPARE(bytesPerLine(24, 8), 8);
        QVERIFY(newImageBuffer(24, 0, 10) == nullptr);
        const std::unique_ptr<uchar[]> b = newImageBuffer(24, 3, 2);
        QVERIFY(b);
        // A 3 × 2 buffer with 4-byte lines is 8 bytes, all zero when made.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(int(b[i]), 0);
        QVERIFY(newImageOnBuffer(4, b.get(), 3, 2) == nullptr);
        const std::unique_ptr<QImage> img = newImageOnBuffer(24, b.get(), 3, 2);
        QVERIFY(img && img->width() == 3 && img->bytesPerLine() == 4);
        QCOMPARE(img->constBits(), b.get()); // a view, no copy
    }
    void windowCursors()
    {
        ColorWindow w;
        w.lowerCursor = 0.25;
        w.upperCursor = 0.75;
        uchar out[3];
        // colorBytes writes at out and returns the byte after the entry: one byte here, three for
        // RGB888. 0.5 sits midway between cursors 0.25 and 0.75, so it gets 128; values below the
        // lower cursor get 0, above the upper 255.
        QCOMPARE(w.colorBytes(0.5, out), out + 1);
        QCOMPARE(int(out[0]), 128);
        w.colorBytes(0.1, out);
        QCOMPARE(int(out[0]), 0);
        w.colorBytes(0.9, out);
        QCOMPARE(int(out[0]), 255);
        w.format = QImage::Format_RGB888;
        QCOMPARE(w.colorBytes(0.5, out), out + 3);
        w.lowerCursor = w.upperCursor = 0.5; // equal cursors: a threshold
        QCOMPARE(w.colorOfValue(0.6), QColor(255, 255, 255));
        QCOMPARE(w.colorOfValue(0.4), QColor(0, 0, 0));
    }
};

QTEST_GUILESS_MAIN(TestColorMaps)
#include "tst_colormaps.moc"
