/*
 * Calls the static Savers functions on files in a QTemporaryDir and reads the results back with
 * QImageReader, TiffReadBack or line lists. Scan grids come from AnalyzeCond, whose next() walks
 * the points that map and spectra writers go through. Write failures come from a folder that
 * cannot be made because a regular file sits where its parent should be. The calls that succeed
 * return the written path or list of paths. The failure cases tested here return false or an empty
 * result.
 */
#include "TiffReadBack.h"
#include "analysis/Analyzed2DRes.h"
#include "calibration/Savers.h"
#include "support/TestSupport.h"
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

// The file side of the savers: names, pictures, the information file, result maps as TIFF,
// the linear-combination pictures, per-point spectra files and the flat and dark frames.
class TestSavers : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Reads a written file back as its list of lines.
    static QStringList linesOf(const QString &path) { return TestSupport::linesOf(path); }

    // A folder that cannot be made: its parent is a regular file.
    QString blockedFolder()
    {
        // The file is written only once; later calls find it already there and leave it alone, so
        // every returned ".../plain/sub" path fails the same way.
        const QString file = dir.filePath("plain");
        QFile f(file);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("x");
        return file + "/sub";
    }

    // The area 10..110 x 20..60 in blocks of 5 x 5 over a 120 x 64 image: 20 points per row,
    // 8 rows, the first point at (12, 22).
    static AnalyzeCond scanOfArea(int xw = 2, int yw = 2)
    {
        AnalyzeCond c;
        // With -1 for both steps, each step comes out as twice the half-width plus one, as the
        // spectra headers show: half-widths 2 and 2 give steps 5 and 5, and 3 and 1 give 7 and 3.
        // The first point sits one half-width inside the area, at (12, 22) or (13, 21).
        c.set(120, 64, xw, yw, QRectF(10, 20, 100, 40), -1, -1);
        return c;
    }

    static QImage picture(int w, int h)
    {
        // Only the size and format of the saved picture are checked, so one solid colour is
        // enough.
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(10, 200, 30));
        return img;
    }

  private slots:
    void numberedNames_data()
    {
        QTest::addColumn<QString>("fname");
        QTest::addColumn<int>("ext");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        // The number joins the name with a dash and replaces only the part after the last dot. A
        // name with no dot just gains the suffix. The %1 and %2 in a name stay as literal text.
        QTest::newRow("suffix replaced") << "/d/map.txt" << 1 << "dat"
                                         << "/d/map-1.dat";
        QTest::newRow("no suffix") << "/d/m" << 0 << "tif"
                                   << "/d/m-0.tif";
        QTest::newRow("placeholders kept") << "/d/a%1b%2.tif" << 2 << "tif"
                                           << "/d/a%1b%2-2.tif";
        QTest::newRow("last dot splits") << "/d/a.b.c" << 3 << "dat"
                                         << "/d/a.b-3.dat";
    }
    void numberedNames()
    {
        QFETCH(QString, fname);
        QFETCH(int, ext);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(Savers::numberedName(fname, ext, suffix), expected);
    }

    void tags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("safe");
        QTest::newRow("number") << "7" << true;
        QTest::newRow("decimal") << "1.5" << true;
        // An empty tag counts as safe. Any slash, backslash or ".." anywhere in the tag, even
        // inside a word, is refused.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("parent inside") << "x..y" << false;
        QTest::newRow("absolute") << "/tmp/x" << false;
    }
    void tags()
    {
        QFETCH(QString, tag);
        QFETCH(bool, safe);
        QCOMPARE(Savers::isSafeTag(tag), safe);
    }

    // The format follows the suffix; a failed save leaves no file and an older one intact.
    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("format");
        // The suffix is matched regardless of case. QImageReader reports "jpeg" for a .jpg file.
        QTest::newRow("png") << "p.png" << true << QByteArray("png");
        QTest::newRow("jpg") << "p.jpg" << true << QByteArray("jpeg");
        QTest::newRow("upper-case suffix") << "p.PNG" << true << QByteArray("png");
        // An unknown suffix and a bare dot both fail, and the existence check confirms that no
        // file was made.
        QTest::newRow("unknown format") << "p.xyz" << false << QByteArray();
        QTest::newRow("no suffix") << "p." << false << QByteArray();
    }
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QFETCH(QByteArray, format);
        const QString path = dir.filePath(name);
        // Removing any earlier file makes the existence check depend only on this call.
        QFile::remove(path);
        QCOMPARE(Savers::saveImage(picture(7, 5), path), written);
        QCOMPARE(QFile::exists(path), written);
        if (written) {
            QImageReader r(path);
            QCOMPARE(r.format(), format);
            QCOMPARE(r.size(), QSize(7, 5));
        }
    }
    void failedPictureKeepsOldFile()
    {
        const QString path = dir.filePath("old.xyz");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // The refused save must leave the existing file unchanged, which the read at the end
        // proves. A null image and a blocked folder are refused too.
        QVERIFY(!Savers::saveImage(picture(3, 3), path));
        QVERIFY(!Savers::saveImage(QImage(), dir.filePath("null.png")));
        QVERIFY(!QFile::exists(dir.filePath("null.png")));
        QVERIFY(!Savers::saveImage(picture(3, 3), blockedFolder() + "/p.png"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
    }

    // Five lines, a tab before each number, numbers in %g form.
    void imageInfo()
    {
        // The suffix becomes .info. Xe is x plus width, 12 + 999988 = 1000000, printed as 1e+06 in
        // %g form; Ye is 12.5 + 0.25 = 12.75.
        const QString path = Savers::saveImageInfo(dir.filePath("a.png"), QRectF(12, 12.5, 999988, 0.25));
        QCOMPARE(path, dir.filePath("a.info"));
        QCOMPARE(linesOf(path), (QStringList{"###Quorvex::ImgInfo", "VIEWING Xs          : \t12",
                                             "VIEWING Ys          : \t12.5", "VIEWING Xe          : \t1e+06",
                                             "VIEWING Ye          : \t12.75"}));
        // A name without a suffix just gains .info, and an empty rectangle is still written.
        QCOMPARE(Savers::saveImageInfo(dir.filePath("b"), QRectF()), dir.filePath("b.info"));
        QVERIFY(Savers::saveImageInfo(blockedFolder() + "/a.png", QRectF()).isEmpty());
    }

    // One value per scan point on the fixed scale 0..10: v -> trunc(v / 10 * 65535), clamped.
    void mapAsTiff_data()
    {
        QTest::addColumn<bool>("asAnalyzed");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // As analysed, each pixel is one point. (1, 0) holds 1, and 1 / 10 * 65535 = 6553.5
        // truncates to 6553. (3, 2) holds 5, which gives 32767. (19, 7) holds 26, which is above
        // the top of the scale and clamps to 65535.
        QTest::addColumn<QList<QPoint>>("pixels");
        // At image size, (17, 22) is the centre of point (1, 0), so it reads 6553. (16, 31) falls
        // in the block 15..19 x 30..34 of point (1, 2), which holds 3 and reads 19660. (0, 0) and
        // (119, 63) lie outside the area and read 0.
        QTest::addColumn<QList<int>>("values");
        // Point (j, i) holds j + i.
        QTest::newRow("as analysed") << true << 20 << 8
                                     << QList<QPoint>{{0, 0}, {1, 0}, {4, 0}, {3, 2}, {19, 7}}
                                     << QList<int>{0, 6553, 26214, 32767, 65535};
        // Every pixel of a point's block holds its value; outside the area 0.
        QTest::newRow("image size") << false << 120 << 64
                                    << QList<QPoint>{{0, 0}, {12, 22}, {17, 22}, {16, 31}, {119, 63}}
                                    << QList<int>{0, 0, 6553, 19660, 0};
    }
    void mapAsTiff()
    {
        QFETCH(bool, asAnalyzed);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QList<QPoint>, pixels);
        QFETCH(QList<int>, values);
        Analyzed2DRes map("m");
        AnalyzeCond c = scanOfArea();
        // Both steps are fixed at 5, so the points are spaced like the 5-pixel blocks the expected
        // values assume.
        c.xStep = c.yStep = 5;
        map.setAnalyzeCond(c);
        // The do-while writes the current point before next() moves on, so the first point at (12,
        // 22) also gets its value. (c.x - 12) / 5 + (c.y - 22) / 5 works out to the point's column
        // plus its row.
        do
            map.setData(c.x, c.y, c.xw, c.yw, (c.x - 12) / 5 + (c.y - 22) / 5);
        while (c.next());

        // arg of a bool gives 1 or 0, so the two rows write separate files.
        const QString path = dir.filePath(QString("m%1.tif").arg(asAnalyzed));
        // The last two arguments are the 0..10 scale that the expected values are computed from.
        QVERIFY(Savers::saveMapAsTiff(path, &map, asAnalyzed, true, 0, 10));
        const TiffReadBack t(path);
        QVERIFY(t.ok);
        QCOMPARE(t.width, width);
        QCOMPARE(t.height, height);
        QCOMPARE(t.bits, 16);
        for (int k = 0; k < pixels.size(); ++k)
            QCOMPARE(int(t.at(pixels[k].x(), pixels[k].y())), values[k]);
    }
    void mapAsTiffRefused()
    {
        const QString path = dir.filePath("none.tif");
        // A null map and a map with no grid are both refused, and neither call creates the file.
        QVERIFY(!Savers::saveMapAsTiff(path, nullptr, true, true, 0, 1));
        Analyzed2DRes empty("e"); // never given a grid: no values
        QVERIFY(!Savers::saveMapAsTiff(path, &empty, false, true, 0, 1));
        QVERIFY(!QFile::exists(path));
        Analyzed2DRes m("m");
        m.setAnalyzeCond(scanOfArea());
        QVERIFY(!Savers::saveMapAsTiff(blockedFolder() + "/m.tif", &m, true, true, 0, 1));
    }

    // Used rows only, rendered maps only, map 0 of every row before map 1.
    void lcfPictures()
    {
        // Each of the six maps gets a 4 x 3 grid, one value and a rendered image.
        Analyzed2DRes maps[3][2];
        AnalyzeCond c;
        c.set(4, 3, 0, 0, QRectF(0, 0, 4, 3), 1, 1);
        for (auto &row : maps)
            for (Analyzed2DRes &m : row) {
                m.setAnalyzeCond(c);
                m.setData(1, 1, 0, 0, 2.0);
                m.genImg();
            }
        // Setting the grid again after rendering makes saveAllLcfImages skip this map, so no m-2-1
        // file is written.
        maps[2][1].setAnalyzeCond(c); // a map never rendered since its grid was set
        QList<Savers::LcfRowMaps> rows;
        for (int r = 0; r < 3; ++r) {
            Savers::LcfRowMaps row;
            row.row = r;
            // Row 1 is marked unused, so neither of its maps is written even though both were
            // rendered.
            row.used = r != 1;
            row.maps[0] = &maps[r][0];
            row.maps[1] = &maps[r][1];
            rows << row;
        }
        QTemporaryDir out;
        const QStringList written = Savers::saveAllLcfImages(out.filePath("m.png"), rows);
        // Each name inserts row and map as "-row-map" before the suffix. The list holds all map-0
        // files before any map-1 file.
        QCOMPARE(written, (QStringList{out.filePath("m-0-0.png"), out.filePath("m-2-0.png"),
                                       out.filePath("m-0-1.png")}));
        // Exactly three files on disk shows that the skipped maps left nothing behind.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 3);
        // The picture has the map's grid size of 4 x 3.
        QCOMPARE(QImage(written.first()).size(), QSize(4, 3));
    }

    // Header, one line per point in scan order, a shift column except for raw counts.
    void eachSpectra_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("xw");
        QTest::addColumn<int>("yw");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The first line reads x 12, y 22, shift 12 / 2 = 6, then the pairs (8900, 12 + 22 = 34)
        // and (8900.5, 1e+06). The last point is x = 12 + 19 * 5 = 107, y = 22 + 7 * 5 = 57, so
        // shift 53.5 and 107 + 57 = 164. The file has 20 * 8 = 160 point lines.
        QTest::newRow("normalised") << int(Savers::SpectraKind::Normalized) << 2 << 2
                                    << QStringList{"# Quorvex Save Normalized Xafs Spectra 1.0",
                                                   "# X-Range (x0, x1), steps : 10 110 20",
                                                   "# Y-Range (y0, y1), steps : 20 60 8",
                                                   "# Full Width, Height      : 120 64",
                                                   "# Bin Half Width, Height  : 2 2",
                                                   "# Step dX, dY             : 5 5",
                                                   "# End of Header"}
                                    << 160 << "12 22 6 8900 34 8900.5 1e+06"
                                    << "107 57 53.5 8900 164 8900.5 1e+06";
        // With steps 7 and 3 the scan starts at (13, 21) and ends at x = 13 + 13 * 7 = 104, y = 21
        // + 12 * 3 = 57, which gives 104 + 57 = 161.
        QTest::newRow("absorption") << int(Savers::SpectraKind::RawXafs) << 3 << 1
                                    << QStringList{"# Quorvex Save Raw Xafs Spectra 1.0",
                                                   "# X-Range (x0, x1), steps : 10 110 14",
                                                   "# Y-Range (y0, y1), steps : 20 60 13",
                                                   "# Full Width, Height      : 120 64",
                                                   "# Bin Half Width, Height  : 3 1",
                                                   "# Step dX, dY             : 7 3",
                                                   "# End of Header"}
                                    << 14 * 13 << "13 21 6.5 8900 34 8900.5 1e+06"
                                    << "104 57 52 8900 161 8900.5 1e+06";
        // Raw counts drop the shift column and keep the position and the pairs.
        QTest::newRow("raw counts") << int(Savers::SpectraKind::Raw) << 2 << 2
                                    << QStringList{"# Quorvex Save Raw Spectra 1.0",
                                                   "# X-Range (x0, x1), steps : 10 110 20",
                                                   "# Y-Range (y0, y1), steps : 20 60 8",
                                                   "# Full Width, Height      : 120 64",
                                                   "# Bin Half Width, Height  : 2 2",
                                                   "# Step dX, dY             : 5 5",
                                                   "# End of Header"}
                                    << 160 << "12 22 8900 34 8900.5 1e+06"
                                    << "107 57 8900 164 8900.5 1e+06";
    }
    void eachSpectra()
    {
        QFETCH(int, kind);
        QFETCH(int, xw);
        QFETCH(int, yw);
        QFETCH(QStringList, header);
        QFETCH(int, points);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // Shift x / 2; two pairs (8900, x + y) and (8900.5, 1e6).
        const auto at = [](int x, int y) {
            Savers::PointSpectrum p;
            p.shift = x / 2.0;
            p.pairs = {{8900, double(x + y)}, {8900.5, 1e6}};
            return p;
        };
        // The .txt suffix is replaced by .dat in both the file written and the path returned.
        const QString path =
            Savers::saveEachSpectra(dir.filePath("s.txt"), Savers::SpectraKind(kind), scanOfArea(xw, yw), at);
        QCOMPARE(path, dir.filePath("s.dat"));
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.mid(0, 7), header);
        // Seven header lines come first, then one line per scan point.
        QCOMPARE(lines.size(), 7 + points);
        QCOMPARE(lines.at(7), first);
        QCOMPARE(lines.last(), last);
    }
    void eachSpectraNamesAndFailure()
    {
        const auto none = [](int, int) { return Savers::PointSpectrum(); };
        // A name without a suffix gains .dat.
        QCOMPARE(Savers::saveEachSpectra(dir.filePath("t"), Savers::SpectraKind::Raw, scanOfArea(), none),
                 dir.filePath("t.dat"));
        // A point without a spectrum keeps its line: position only.
        QCOMPARE(linesOf(dir.filePath("t.dat")).at(7), QString("12 22"));
        // A blocked folder gives an empty path instead of a file.
        QVERIFY(Savers::saveEachSpectra(blockedFolder() + "/s", Savers::SpectraKind::Raw, scanOfArea(), none)
                    .isEmpty());
    }

    void flatDark()
    {
        QTemporaryDir out;
        // The list holds flat first and then dark. Both are 16-bit TIFFs in spite of the .dat
        // names.
        QCOMPARE(Savers::saveFlatDark(out.path(), 5, 3),
                 (QStringList{out.filePath("flat.dat"), out.filePath("dark.dat")}));
        const TiffReadBack flat(out.filePath("flat.dat")), dark(out.filePath("dark.dat"));
        QVERIFY(flat.ok && dark.ok);
        QCOMPARE(QSize(flat.width, flat.height), QSize(5, 3));
        QCOMPARE(QSize(dark.width, dark.height), QSize(5, 3));
        // A 5 x 3 frame holds 15 values: all 1 for flat and all 0 for dark.
        QCOMPARE(flat.values, QVector<quint16>(15, 1));
        QCOMPARE(dark.values, QVector<quint16>(15, 0));

        QTemporaryDir none;
        QTest::ignoreMessage(QtDebugMsg, "Savers: no image loaded, flat and dark files not written");
        // A negative size is treated as no image loaded. The call logs the debug message, returns
        // an empty list and leaves the folder empty.
        QVERIFY(Savers::saveFlatDark(none.path(), -1, -1).isEmpty());
        QVERIFY(QDir(none.path()).isEmpty());
    }
};

QTEST_MAIN(TestSavers)
#include "tst_savers.moc"
