/*
 * Tests TiffData, the frame class that reads 16-bit TIFF, raw "IM" and "#VRKT-CTImg" text images,
 * holds their samples row by row and turns them into grey display images. The cases cover sample
 * access with shifts and box sums, area means, 16-bit wrap on writing, energy interpolation across
 * a FrameStack, the grey mapping of a colour window, each reader's failure messages, and bad-pixel
 * repair in frame and detector positions. Frames and files come from TiffFixtures, and all files
 * go into one temporary folder owned by the test object.
 */
#include "imaging/FrameStack.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <tiffio.h>

using namespace TiffFixtures;

// Rewrites a one-strip little-endian TIFF as header, directory, then only the first half
// of the strip: the directory stays readable, the rows run short.
bool cutStripInHalf(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    f.close();
    const auto *b = reinterpret_cast<const uchar *>(all.constData());
    // Bytes 4..7 of a TIFF header hold the offset of the first directory; the directory starts
    // with a two-byte entry count, each entry takes 12 bytes, and a four-byte next-directory
    // offset ends it.
    const quint32 ifd = qFromLittleEndian<quint32>(b + 4);
    const int n = qFromLittleEndian<quint16>(b + ifd);
    const int ifdLen = 2 + 12 * n + 4;
    QByteArray dirBytes = all.mid(ifd, ifdLen);
    quint32 stripOff = 0, stripLen = 0;
    for (int i = 0; i < n; ++i) {
        uchar *e = reinterpret_cast<uchar *>(dirBytes.data()) + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(e);
        // Tag 273 is StripOffsets; with one strip its value sits in the entry at byte 8 and is
        // repointed to just past the directory, which moves to offset 8.
        if (tag == 273) {
            stripOff = qFromLittleEndian<quint32>(e + 8);
            qToLittleEndian<quint32>(quint32(8 + ifdLen), e + 8);
        } else if (tag == 279) {
            stripLen = qFromLittleEndian<quint32>(e + 8);
        }
    }
    // A zero next-directory offset ends the chain after this one directory.
    qToLittleEndian<quint32>(0, dirBytes.data() + ifdLen - 4);
    // The first four bytes keep the byte order and magic number; the directory offset written
    // after them becomes 8.
    QByteArray out = all.left(4);
    char off[4];
    qToLittleEndian<quint32>(8, off);
    out.append(off, 4);
    out += dirBytes;
    // Only the first half of the strip is copied after the directory.
    out += all.mid(stripOff, stripLen / 2);
    return writeBytes(name, out);
}

class TestTiffData : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // All tests write into one temporary folder; only the file names keep them apart.
    QString path(const QString &n) const { return dir.filePath(n); }

  private slots:
    void initTestCase()
    {
        // Runs once before any test, ahead of the display-image tests.
        makeColorTables();
        QVERIFY(dir.isValid());
    }

    void readsAndShifts()
    {
        // u16Frame builds a 3 x 3 frame from samples in row order: rows 1 2 3, 4 5 6, 7 8 9.
        std::unique_ptr<TiffData> d(u16Frame(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(d->value(2, 1), 6.0);
        // Positions outside the frame read as 0.
        QCOMPARE(d->value(3, 0), 0.0);
        QCOMPARE(d->value(0, -1), 0.0);
        // shiftX moves the image right: value(x) reads the sample at x − 2, and whatever falls
        // left of column 0 reads as 0.
        d->shiftX = 2;
        QCOMPARE(d->value(2, 0), 1.0);
        QCOMPARE(d->value(0, 0), 0.0);
        d->shiftX = 0;
        // boxSum takes half-sizes around a centre and clips at the frame: (0,0) with 1,1 covers
        // columns and rows 0..1. A negative half-size counts by its magnitude, so (1,1) with -1,1
        // covers the whole frame, 45, and INT_MIN clips to all of row 1, 4 + 5 + 6 = 15.
        QCOMPARE(d->boxSum(0, 0, 1, 1), 1.0 + 2 + 4 + 5);
        QCOMPARE(d->boxSum(1, 1, -1, 1), 45.0);
        QCOMPARE(d->boxSum(1, 1, std::numeric_limits<int>::min(), 0), 15.0);
    }

    void areaMean_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("mean");
        // samples 1..9 in a 3 x 3 frame
        QTest::newRow("one pixel") << QRectF(1, 1, 0, 0) << 5.0;
        QTest::newRow("top-left 2x2") << QRectF(0, 0, 1, 1) << (1 + 2 + 4 + 5) / 4.0;
        QTest::newRow("dragged up-left") << QRectF(1, 1, -1, -1) << (1 + 2 + 4 + 5) / 4.0;
        QTest::newRow("past the edge counts 0") << QRectF(2, 2, 1, 1) << 9.0 / 4;
        QTest::newRow("not finite") << QRectF(qQNaN(), 0, 1, 1) << 0.0;
    }
    void areaMean()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, mean);
        std::unique_ptr<TiffData> d(u16Frame(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
        if (!std::isfinite(rect.x()))
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("unusable area"));
        QCOMPARE(d->areaMean(rect), mean);
    }

    void setValueWraps_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("stored");
        // Values are truncated and wrapped modulo 65536: 70000.7 gives 70000 − 65536 = 4464, and
        // −1.5 truncates to −1, stored as 65535.
        QTest::newRow("above 16 bits") << 70000.7 << 4464.0;
        QTest::newRow("negative") << -1.5 << 65535.0;
        QTest::newRow("plain") << 12.9 << 12.0;
    }
    void setValueWraps()
    {
        QFETCH(double, v);
        QFETCH(double, stored);
        std::unique_ptr<TiffData> d(u16Frame(2, 1, {0, 0}));
        d->setValue(1, 0, v);
        QCOMPARE(d->value(1, 0), stored);
        d->setValue(5, 0, v); // outside: ignored
        QCOMPARE(d->value(0, 0), 0.0);
    }

    void stackValueAtEnergy_data()
    {
        QTest::addColumn<QVector<double>>("energies");
        QTest::addColumn<QVector<int>>("levels"); // uniform sample value per frame
        QTest::addColumn<double>("e");
        QTest::addColumn<double>("expected");
        // Each frame is 1 x 1 with one level. Inside the range the two frames around e are
        // interpolated linearly; outside it the nearest two extrapolate: the line through
        // (8000,100) and (8010,200) gives 50 at 7995, the pair (2,10),(4,20) gives 25 at 5, and 6
        // between 4 and 8 gives 25. Equal energies give the mean, one frame its own value, and an
        // empty stack 1.
        QTest::newRow("empty") << QVector<double>{} << QVector<int>{} << 8000.0 << 1.0;
        QTest::newRow("one frame") << QVector<double>{8000} << QVector<int>{7} << 9999.0 << 7.0;
        QTest::newRow("between") << QVector<double>{8000, 8010} << QVector<int>{100, 200} << 8005.0 << 150.0;
        QTest::newRow("below") << QVector<double>{8000, 8010} << QVector<int>{100, 200} << 7995.0 << 50.0;
        QTest::newRow("equal energies")
            << QVector<double>{8000, 8000} << QVector<int>{100, 200} << 8000.0 << 150.0;
        QTest::newRow("bisection") << QVector<double>{1, 2, 4, 8, 16} << QVector<int>{0, 10, 20, 30, 40}
                                   << 6.0 << 25.0;
        QTest::newRow("above") << QVector<double>{1, 2, 4} << QVector<int>{0, 10, 20} << 5.0 << 25.0;
    }
    void stackValueAtEnergy()
    {
        QFETCH(QVector<double>, energies);
        QFETCH(QVector<int>, levels);
        QFETCH(double, e);
        QFETCH(double, expected);
        FrameStack stack;
        for (int i = 0; i < energies.size(); ++i) {
            stack.append(std::unique_ptr<TiffData>(u16Frame(1, 1, {quint16(levels.at(i))})));
            stack.last()->energy = energies.at(i);
        }
        // The global function is called through :: because the test class has a slot of the same
        // name.
        QCOMPARE(::stackValueAtEnergy(stack, e, 0, 0, 0, 0), expected);
    }

    void makeImageGrey()
    {
        // The default window spreads minValue..maxValue over 0..255: n = (v − min) / (max − min),
        // grey = trunc(n × 256) capped at 255, so 100, 200, 300 give 0, 128, 255.
        std::unique_ptr<TiffData> d(u16Frame(3, 1, {100, 200, 300}));
        ColorWindow w;
        QImage *img = d->makeImage(w);
        QVERIFY(img);
        QCOMPARE(img->size(), QSize(3, 1));
        QCOMPARE(img->pixelColor(0, 0), QColor(0, 0, 0));
        QCOMPARE(img->pixelColor(1, 0), QColor(128, 128, 128));
        QCOMPARE(img->pixelColor(2, 0), QColor(255, 255, 255));
        // With cursors 0.25 and 0.75, n = 0.5 maps to (0.5 − 0.25) / 0.5 = 0.5, still grey 128.
        w.lowerCursor = 0.25;
        w.upperCursor = 0.75;
        w.format = QImage::Format_RGB888; // a hot bar must not overrun the grey buffer
        img = d->makeImage(w);
        // The image stays 8-bit grey whatever format the window asks for.
        QCOMPARE(img->format(), QImage::Format_Grayscale8);
        QCOMPARE(qGray(img->pixel(1, 0)), 128);
        // A shifted frame shows the uncovered column as value 0.
        d->shiftX = 1;
        d->minValue = 0;
        img = d->makeImage(ColorWindow());
        QCOMPARE(qGray(img->pixel(0, 0)), 0);
        // Column 2 shows source column 1, value 200, against the range 0..300: trunc(200 / 300 ×
        // 256) = 170.
        QCOMPARE(qGray(img->pixel(2, 0)), int(200.0 / 300 * 256));
    }
    void makeImageMatchesTheWindow_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("narrow") << 0.3 << 0.7;
        QTest::newRow("inverted") << 0.8 << 0.1;
        QTest::newRow("threshold") << 0.5 << 0.5;
    }
    void makeImageMatchesTheWindow()
    {
        // Every value of a wide 16-bit range gets the grey of the bar's formula.
        QFETCH(double, lower);
        QFETCH(double, upper);
        // Samples run from 17 to 17 + 2999 × 21 = 62996 in steps of 21, covering most of the
        // 16-bit range.
        QVector<quint16> v(3000);
        for (int i = 0; i < v.size(); ++i)
            v[i] = quint16(17 + i * 21);
        std::unique_ptr<TiffData> d(u16Frame(v.size(), 1, v));
        // Its normalised value falls below 0 against the range taken at reading, and the clamp
        // must keep it at grey 0.
        d->setValue(5, 0, 3); // below the range taken at reading
        ColorWindow w;
        w.lowerCursor = lower;
        w.upperCursor = upper;
        QImage *img = d->makeImage(w);
        for (int i = 0; i < v.size(); ++i) {
            const double n = (d->value(i, 0) - d->minValue) / (d->maxValue - d->minValue);
            // Equal cursors act as a threshold, white above and black at or below; otherwise the
            // cursors stretch linearly, inverted ones included.
            double g = lower == upper ? (n > lower ? 1.0 : 0.0) : (n - lower) / (upper - lower);
            g = qBound(0.0, g, 1.0);
            QCOMPARE(qGray(img->pixel(i, 0)), qBound(0, int(std::trunc(g * 256)), 255));
        }
    }
    void makeImageFlatAndEmpty()
    {
        // A flat frame has max equal to min; with inverted cursors its samples must still come out
        // black.
        std::unique_ptr<TiffData> d(u16Frame(2, 2, {5, 5, 5, 5}));
        ColorWindow w;
        w.lowerCursor = 1.0; // inverted cursors would map 0 to the top entry
        w.upperCursor = 0.0;
        QImage *img = d->makeImage(w);
        QVERIFY(img);
        QCOMPARE(qGray(img->pixel(1, 1)), 0);
        // A frame with no data gives no image and allocates no display buffer.
        TiffData empty;
        QVERIFY(!empty.makeImage());
        QVERIFY(!empty.displayBuffer);
    }

    // --- readers ---
    void tiff_data()
    {
        // The exposure comes from the EXIF exposure time in seconds and is kept in milliseconds;
        // without it the frame gets 100 ms. Big-endian files read the same.
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<double>("exposureSeconds");
        QTest::addColumn<double>("exposureMs");
        QTest::newRow("no exif") << false << -1.0 << 100.0;
        QTest::newRow("exif 0.05 s") << false << 0.05 << 50.0;
        QTest::newRow("big endian exif") << true << 2.0 << 2000.0;
    }
    void tiff()
    {
        QFETCH(bool, bigEndian);
        QFETCH(double, exposureSeconds);
        QFETCH(double, exposureMs);
        TiffLayout s;
        s.width = 5;
        s.height = 2;
        s.bigEndian = bigEndian;
        s.exposureSeconds = exposureSeconds;
        // The data tag, with spaces replaced, goes into the name, so each row writes its own file.
        const QString name = path(QString("t%1.tif").arg(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(writeTiff(name, s, {10, 65535, 3, 400, 5, 6, 7, 8, 9, 11}));
        TiffData d;
        QVERIFY(d.load(name));
        QCOMPARE(d.pixelType, TiffU16);
        QCOMPARE(d.width, 5);
        QCOMPARE(d.height, 2);
        QCOMPARE(d.value(1, 0), 65535.0);
        QCOMPARE(d.value(4, 1), 11.0);
        QCOMPARE(d.minValue, 3.0);
        QCOMPARE(d.maxValue, 65535.0);
        // scanlineSize is the row length in bytes, 5 samples × 2 bytes.
        QCOMPARE(d.scanlineSize, 10u);
        QCOMPARE(d.fileName, name);
        QVERIFY(qAbs(d.exposureTime - exposureMs) < 1e-5 * exposureMs); // the rational is kept as a float
        // The rows lie in one block; the display image is made when the frame is shown.
        QCOMPARE(static_cast<const char *>(d.rows.at(1)) - static_cast<const char *>(d.rows.at(0)), 10);
        QVERIFY(!d.displayImage);
    }

    void foreignName()
    {
        // Names outside Latin-1 reach libtiff in the file system's encoding.
        const QString name = path(QString::fromUtf8("像_\u0107\u00fc.tif"));
        QVERIFY(writeTiff(name, TiffLayout(), {1, 2, 3}));
        TiffData d;
        QVERIFY(d.load(name));
        QCOMPARE(d.value(1, 0), 2.0);
    }

    void badTiff_data()
    {
        // Each kind of broken input has its own debug message, matched as a regular expression,
        // which is why the parentheses in messages are escaped.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("8-bit") << "8"
                               << "Unsupported TIFF";
        QTest::newRow("32-bit") << "32"
                                << "Unsupported TIFF";
        QTest::newRow("two samples") << "spp"
                                     << "Unsupported TIFF";
        QTest::newRow("tiled") << "tiled"
                               << "Unsupported TIFF";
        QTest::newRow("truncated") << "cut"
                                   << "Error on reading TIFF row";
        QTest::newRow("huge declared") << "huge"
                                       << "Unusable TIFF image size";
        QTest::newRow("zero length") << "empty"
                                     << "Error on reading file \\(1\\)";
        QTest::newRow("14 bytes") << "short"
                                  << "Error on reading file \\(1\\)";
        QTest::newRow("header only") << "header"
                                     << "Can not open TIFF";
        QTest::newRow("missing file") << "missing"
                                      << "Can not open \\(1\\)";
        QTest::newRow("random bytes") << "random"
                                      << "Not an image file of a known kind.*bad-random";
    }
    void badTiff()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString name = path("bad-" + kind + ".tif");
        TiffLayout s;
        s.width = 40;
        s.height = 30;
        // These layout changes make formats the reader refuses: 8 or 32 bits per sample, two
        // samples per pixel, or tiles.
        if (kind == "8" || kind == "32")
            s.bitsPerSample = kind.toInt();
        if (kind == "spp")
            s.samplesPerPixel = 2;
        s.tiled = kind == "tiled";
        // The raw-byte kinds skip the TIFF writer: zero bytes, a little-endian header with ten
        // filler bytes, one with twenty 0xff bytes, and a fixed run of bytes of no known image
        // kind.
        if (kind == "empty")
            QVERIFY(writeBytes(name, {}));
        else if (kind == "short")
            QVERIFY(writeBytes(name, QByteArray("II*\0", 4) + QByteArray(10, 'x')));
        else if (kind == "header")
            QVERIFY(writeBytes(name, QByteArray("II*\0", 4) + QByteArray(20, '\xff')));
        else if (kind == "random")
            QVERIFY(writeBytes(name, QByteArray::fromHex("7f3a91c2e4d5b6a8190c2d3e4f5a6b7c8d9e")));
        else if (kind != "missing")
            QVERIFY(writeTiff(name, s, {1, 2, 3}));
        if (kind == "cut")
            QVERIFY(cutStripInHalf(name));
        if (kind == "huge") {
            // Patch the declared width in the directory to 100000 x 30 000 pixels.
            TIFF *t = TIFFOpen(QFile::encodeName(name).constData(), "r+");
            QVERIFY(t);
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 100000u);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, 30000u);
            TIFFRewriteDirectory(t);
            TIFFClose(t);
        }
        // An ignored message that never arrives also fails the test, so each row must give its own
        // message.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(message));
        TiffData d;
        // A failed load leaves the frame without data, rows or display image.
        QVERIFY(!d.load(name));
        QCOMPARE(d.pixelType, NoData);
        QVERIFY(d.rows.isEmpty());
        QVERIFY(!d.displayImage);
    }

    void refusedSilently_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // "MI" is neither the little-endian "II" nor the big-endian "MM" byte-order mark, and the
        // upper-case magic differs from "#VRKT-CTImg"; both must be refused without any warning,
        // which failOnWarning enforces.
        QTest::newRow("MI") << QByteArray("MI*\0xxxxxxxxxxxxxxxx", 20);
        QTest::newRow("capital magic") << QByteArray("#VRKT-CTIMG\n# x RANGE_X0 = 0\n");
    }
    void refusedSilently()
    {
        QFETCH(QByteArray, bytes);
        const QString name = path("silent.dat");
        QVERIFY(writeBytes(name, bytes));
        QTest::failOnWarning(QRegularExpression(".*"));
        TiffData d;
        QVERIFY(!d.load(name));
    }

    void im_data()
    {
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<double>("exposureMs");
        QTest::addColumn<int>("type");
        // ExposureTime is converted to ms: 250 us gives 0.25, a bare 2 means seconds and gives
        // 2000, 0.5 s gives 500, and the "min" row expects the number unchanged. With no key the
        // frame gets 100 ms. BytesPerPixel 4 gives 32-bit samples, and 1 is read as 16 bits.
        QTest::newRow("no keys") << QByteArray("Camera=x") << 2 << 100.0 << int(RawU16);
        QTest::newRow("us") << QByteArray("ExposureTime=250 us,X=1") << 2 << 0.25 << int(RawU16);
        QTest::newRow("no unit") << QByteArray("ExposureTime=2") << 2 << 2000.0 << int(RawU16);
        QTest::newRow("ms") << QByteArray("ExposureTime=40 ms") << 2 << 40.0 << int(RawU16);
        QTest::newRow("s") << QByteArray("ExposureTime=0.5 s") << 2 << 500.0 << int(RawU16);
        QTest::newRow("min") << QByteArray("ExposureTime=5 min") << 2 << 5.0 << int(RawU16);
        QTest::newRow("32-bit") << QByteArray("BytesPerPixel=4,ExposureTime=0.25") << 4 << 250.0
                                << int(RawU32);
        QTest::newRow("1 byte means 16") << QByteArray("BytesPerPixel=1") << 2 << 100.0 << int(RawU16);
    }
    void im()
    {
        QFETCH(QByteArray, comment);
        QFETCH(int, bytes);
        QFETCH(double, exposureMs);
        QFETCH(int, type);
        const QString name = path("a.img");
        // 100000 needs 32 bits; 60000 is the large value for 16-bit samples.
        const quint32 big = bytes == 4 ? 100000u : 60000u;
        // As read back below, the arguments are width 3, height 2, offsets 7 and 9, the comment,
        // the samples and the bytes per pixel.
        QVERIFY(writeBytes(name, imFile(3, 2, 7, 9, comment, {1, big, 3, 4, 5, 6}, bytes)));
        TiffData d;
        QVERIFY(d.load(name));
        QCOMPARE(int(d.pixelType), type);
        QCOMPARE(d.width, 3);
        QCOMPARE(d.height, 2);
        QCOMPARE(d.xOffset, 7);
        QCOMPARE(d.yOffset, 9);
        QCOMPARE(d.value(1, 0), double(big));
        QCOMPARE(d.value(2, 1), 6.0);
        QCOMPARE(d.maxValue, double(big));
        QCOMPARE(d.exposureTime, exposureMs);
    }

    void imBad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = imFile(3, 2, 0, 0, "BytesPerPixel=4", {1, 2, 3, 4, 5, 6}, 4);
        // Dropping the last byte leaves the file one byte shorter than its header and samples
        // need.
        QTest::newRow("one byte short") << good.left(good.size() - 1) << "Error on reading \\(2\\)";
        QByteArray huge = imFile(1, 1, 0, 0, "", {}, 2) + QByteArray(20, '\0');
        huge.replace(4, 4, QByteArray(4, '\xff')); // 65535 x 65535 declared
        QTest::newRow("huge declared") << huge << "Error on reading \\(3\\)";
        QTest::newRow("zero size") << imFile(0, 5, 0, 0, "", {}, 2) + QByteArray(20, '\0')
                                   << "Unusable IM image size";
    }
    void imBad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString name = path("bad.img");
        QVERIFY(writeBytes(name, bytes));
        // A size mismatch first logs the expected and found sizes, so that message is ignored as
        // well.
        if (message.contains("reading"))
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("invalid file size. expected \\(h,w\\) = "));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(message));
        TiffData d;
        QVERIFY(!d.load(name));
        QCOMPARE(d.pixelType, NoData);
        QVERIFY(d.rows.isEmpty());
    }

    void textImage()
    {
        const QString name = path("ct.dat");
        // Header keys match regardless of case and quotes; the x range 0..3.7 gives 3 columns and
        // 0..2 gives 2 rows. Each line carries its value in the third column, pixels in row order.
        QVERIFY(writeBytes(name, "#VRKT-CTImg v1\n"
                                 "# RANGE_X0 = 0\n"
                                 "# range_x1 = 3.7\n"
                                 "# RANGE_Y0 = 0\n"
                                 "# \"RANGE_Y1\" = 2\n"
                                 "0 0 1\n"
                                 "0 0 -0.5\n"
                                 "0 0 0.01\n"
                                 "0 0\n"
                                 "0 0 x\n")); // the sixth pixel is missing
        TiffData d;
        QVERIFY(d.load(name));
        QCOMPARE(d.pixelType, Float32);
        QCOMPARE(d.width, 3);
        QCOMPARE(d.height, 2);
        // Values are scaled by 500 and negatives become 0: 1 gives 500, −0.5 gives 0, 0.01 gives 5
        // stored as float. A line with no third value, one with text, and the absent sixth pixel
        // all read 0.
        QCOMPARE(d.value(0, 0), 500.0);
        QCOMPARE(d.value(1, 0), 0.0);
        QCOMPARE(d.value(2, 0), double(float(5.0)));
        QCOMPARE(d.value(0, 1), 0.0);
        QCOMPARE(d.value(2, 1), 0.0);
        // Text images carry no exposure, so the 100 ms default applies.
        QCOMPARE(d.exposureTime, 100.0);
    }
    void textImageBad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty range") << QByteArray(
            "#VRKT-CTImg\n# RANGE_X0 = 10\n# RANGE_X1 = 10\n# RANGE_Y1 = 2\n");
        QTest::newRow("huge range") << QByteArray("#VRKT-CTImg\n# RANGE_X1 = 1e9\n# RANGE_Y1 = 1e9\n");
        QTest::newRow("nan range") << QByteArray("#VRKT-CTImg\n# RANGE_X1 = nan\n# RANGE_Y1 = 2\n");
    }
    void textImageBad()
    {
        QFETCH(QByteArray, bytes);
        const QString name = path("ctbad.dat");
        QVERIFY(writeBytes(name, bytes));
        // Only the huge and NaN ranges log a reason; the row with equal X0 and X1 fails without
        // one being expected.
        if (QByteArray(QTest::currentDataTag()) != "empty range")
            QTest::ignoreMessage(QtDebugMsg,
                                 QRegularExpression("(Invalid image range|Unusable text image size)"));
        TiffData d;
        QVERIFY(!d.load(name));
        QVERIFY(d.rows.isEmpty());
    }

    // --- bad-pixel repair ---
    void repair()
    {
        // 4 x 3 frame; bad pixels at a corner, on the last row, and two side by side.
        const QVector<quint16> v{100, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1000};
        // Frame rows are 100 2 3 4, 5 6 7 8, 9 10 11 1000. While the list is in use, a listed
        // pixel becomes the mean of its in-frame neighbours that are not listed.
        std::unique_ptr<TiffData> d(u16Frame(4, 3, v));
        ErrPoints list;
        list.points = {QPoint(0, 0), QPoint(3, 2), QPoint(1, 1), QPoint(2, 1)};
        list.inUse = true;
        d->repairErrPoints(list);
        // Means are stored truncated in 16-bit frames.
        QCOMPARE(d->value(0, 0), 3.0); // (5 + 2) / 2: (1,1) is listed
        QCOMPARE(d->value(3, 2), 9.0); // (11 + 8) / 2: only the row above and beside
        QCOMPARE(d->value(1, 1), 6.0); // (5 + 9 + 2 + 10 + 3 + 11) / 6: listed (2,1) left out
        QCOMPARE(d->value(2, 1), 6.0); // (2 + 10 + 3 + 11 + 4 + 8) / 6
        QCOMPARE(d->maxValue, 1000.0); // range is not recomputed
        // In use: a pixel whose eight neighbours are all listed has no good neighbour.
        std::unique_ptr<TiffData> e(u16Frame(3, 3, {1, 1, 1, 1, 9, 1, 1, 1, 1}));
        ErrPoints all;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                all.points << QPoint(x, y);
        all.inUse = true;
        e->repairErrPoints(all);
        QCOMPARE(e->value(1, 1), 0.0); // all eight neighbours listed
    }

    void repairUsesDetectorPositions()
    {
        // An "IM" frame starting at detector (10, 5): listed points and their neighbours
        // are both detector positions.
        const QString name = path("off.img");
        // Frame rows are 1 2 3, 4 50 60, 7 8 9, with the frame placed at detector offset (10, 5).
        QVERIFY(writeBytes(name, imFile(3, 3, 10, 5, "", {1, 2, 3, 4, 50, 60, 7, 8, 9}, 2)));
        RepairSettings rs;
        rs.list.points = {QPoint(11, 6), QPoint(12, 6)}; // frame (1,1) and its right neighbour
        rs.list.inUse = true;
        TiffData d;
        QVERIFY(d.load(name, nullptr, rs));
        QCOMPARE(d.value(1, 1), 4.0); // 34 / 7: the listed 60 is left out
        QCOMPARE(d.value(2, 1), 5.0); // (2 + 8 + 3 + 9) / 4
        // TIFF frames follow the global switch, not the list's own.
        const QString tname = path("rep.tif");
        TiffLayout s;
        s.width = s.height = 3;
        QVERIFY(writeTiff(tname, s, {1, 1, 1, 1, 9, 1, 1, 1, 1}));
        RepairSettings off;
        off.list.points = {QPoint(1, 1)};
        off.list.inUse = true;
        TiffData t1;
        QVERIFY(t1.load(tname, nullptr, off));
        // The list being in use is not enough for a TIFF; once globalInUse is set, the 9 becomes
        // the mean of its eight 1s.
        QCOMPARE(t1.value(1, 1), 9.0);
        off.globalInUse = true;
        TiffData t2;
        QVERIFY(t2.load(tname, nullptr, off));
        QCOMPARE(t2.value(1, 1), 1.0);
    }

    // A TIFF is repaired under the global switch while its own list is off: then every inside
    // neighbour counts, listed ones and ones repaired earlier in the same pass included.
    void repairWithListOff()
    {
        const QString name = path("listoff.tif");
        TiffLayout s;
        s.width = s.height = 3;
        QVERIFY(writeTiff(name, s, {1, 2, 3, 4, 50, 60, 7, 8, 9}));
        RepairSettings rs;
        rs.list.points = {QPoint(1, 1), QPoint(2, 1)};
        rs.list.inUse = false;
        rs.globalInUse = true;
        TiffData d;
        QVERIFY(d.load(name, nullptr, rs));
        QCOMPARE(d.value(1, 1), 11.0); // (1 + 4 + 7 + 2 + 8 + 3 + 60 + 9) / 8 = 11.75
        QCOMPARE(d.value(2, 1), 6.0);  // (2 + 11 + 8 + 3 + 9) / 5 = 6.6, the repaired 11 counts
    }
};

// No widgets are made, so a core application is used.
QTEST_GUILESS_MAIN(TestTiffData)
#include "tst_tiffdata.moc"
