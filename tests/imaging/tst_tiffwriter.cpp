/*
 * Tests the TIFF writer by writing 16-bit grey images into a temporary folder and reading them
 * back both through libtiff and through the program's TiffData reader, checking tags, strip layout
 * and pixel values. It also covers the flat and dark images, the sizes and paths the writer
 * refuses, and that a refused write leaves an earlier file intact. The temporary folder lives as
 * long as the test object, so every case writes into it, and initTestCase must pass first.
 */
#include "imaging/TiffData.h"
#include "imaging/TiffWriter.h"
#include <QTemporaryDir>
#include <QtTest>
#include <tiffio.h>
#include <vector>

class TestTiffWriter : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void stripsAndReadBack_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QVector<int>>("stripRows");
        // The writer's rows per strip equals the width, so a 4 x 10 image splits into strips of 4,
        // 4 and 2 rows, while a 10 x 4 image fits one strip of 4 rows.
        QTest::newRow("4 x 10: strips of 4 rows") << 4 << 10 << QVector<int>{4, 4, 2};
        QTest::newRow("10 x 4: one strip") << 10 << 4 << QVector<int>{4};
        QTest::newRow("1 x 1") << 1 << 1 << QVector<int>{1};
    }
    void stripsAndReadBack()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QVector<int>, stripRows);
        std::vector<quint16> buf(size_t(w * h));
        for (size_t i = 0; i < buf.size(); ++i)
            buf[i] = quint16(i * 4099 + 7); // distinct, spanning the 16-bit range
        const QString name = dir.filePath("w.tif");
        QVERIFY(TiffWriter().writeTiff16(name, w, h, buf.data()));

        TIFF *t = TIFFOpen(QFile::encodeName(name).constData(), "r");
        QVERIFY(t);
        uint32_t rps = 0;
        uint16_t comp = 0, photo = 0, orient = 0, bps = 0;
        TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rps);
        TIFFGetField(t, TIFFTAG_COMPRESSION, &comp);
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo);
        TIFFGetField(t, TIFFTAG_ORIENTATION, &orient);
        TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bps);
        QCOMPARE(rps, uint32_t(w));
        QCOMPARE(int(comp), COMPRESSION_NONE);
        QCOMPARE(int(photo), PHOTOMETRIC_MINISBLACK);
        QCOMPARE(int(orient), ORIENTATION_TOPLEFT);
        QCOMPARE(int(bps), 16);
        QCOMPARE(int(TIFFNumberOfStrips(t)), stripRows.size());
        int row = 0;
        for (int k = 0; k < stripRows.size(); ++k) {
            std::vector<quint16> strip(size_t(stripRows[k] * w));
            // Size -1 reads a whole strip; the byte count must be rows times width times 2, so the
            // short last strip of the 4 x 10 case returns 16 bytes.
            QCOMPARE(TIFFReadEncodedStrip(t, uint32_t(k), strip.data(), -1), tmsize_t(strip.size() * 2));
            // row * w is the offset of the strip's first pixel in the row-major buffer, so strips
            // must come top to bottom.
            QVERIFY(std::equal(strip.begin(), strip.end(), buf.begin() + row * w));
            row += stripRows[k];
        }
        TIFFClose(t);

        TiffData d; // and through the program's own reader
        QVERIFY(d.load(name));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                QCOMPARE(d.value(x, y), double(buf[size_t(y * w + x)]));
    }

    void flatAndDark()
    {
        const QString flat = dir.filePath("flat.dat"), dark = dir.filePath("dark.dat");
        QVERIFY(TiffWriter().writeFlatTiff(flat, 3, 2));
        QVERIFY(TiffWriter().writeDarkTiff(dark, 3, 2));
        TiffData f, k;
        QVERIFY(f.load(flat));
        QVERIFY(k.load(dark));
        QCOMPARE(f.boxSum(1, 0, 1, 1), 6.0);
        // The flat image's minimum must be 1 and the dark image's maximum 0, read through the
        // reader's minValue and maxValue.
        QCOMPARE(f.minValue, 1.0);
        QCOMPARE(k.maxValue, 0.0);
    }

    void refused_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("badFolder");
        // Negative sizes, a zero side and a folder that does not exist must each make the write
        // fail.
        QTest::newRow("no image yet") << -1 << -1 << false;
        QTest::newRow("height 0") << 4 << 0 << false;
        QTest::newRow("width 0") << 0 << 4 << false;
        QTest::newRow("missing folder") << 2 << 2 << true;
    }
    void refused()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, badFolder);
        const QString name = badFolder ? dir.filePath("nope/x.tif") : dir.filePath("refused.tif");
        const quint16 buf[4] = {1, 2, 3, 4};
        // The expected debug line depends on the cause: a size refusal logs "TiffWriter: ", a
        // failed open logs "Can not write" with the path; ignoreMessage also fails the test if
        // that line never appears.
        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression(badFolder ? "^Can not write .*nope/x.tif : " : "TiffWriter: "));
        QVERIFY(!TiffWriter().writeTiff16(name, w, h, buf));
        // A refusal must leave no file behind.
        QVERIFY(!QFile::exists(name));
        // The flat writer is checked only against size refusals.
        if (!badFolder) {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("TiffWriter: "));
            QVERIFY(!TiffWriter().writeFlatTiff(name, w, h));
        }
    }

    void failedWriteKeepsOldFile()
    {
        // A refused write must not damage the file that was there.
        const QString name = dir.filePath("keep.tif");
        const quint16 buf[2] = {5, 6};
        QVERIFY(TiffWriter().writeTiff16(name, 2, 1, buf));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("TiffWriter: "));
        // After this refused 2 x 0 write the earlier 2 x 1 image must still load, with its second
        // pixel still 6.
        QVERIFY(!TiffWriter().writeTiff16(name, 2, 0, buf));
        TiffData d;
        QVERIFY(d.load(name));
        QCOMPARE(d.value(1, 0), 6.0);
    }
};

QTEST_GUILESS_MAIN(TestTiffWriter)
#include "tst_tiffwriter.moc"
