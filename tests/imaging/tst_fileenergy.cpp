/*
 * Tests the FileEnergy functions that give each image file an energy in three ways. The first is
 * by file number, from a start, step and end in eV, keV or degrees. The second is by a number
 * found in the path, using a pattern and factor. The third is by index into a reference list read
 * from a file. Each row with degenerate input expects a finite fallback.
 */
#include "core/NumberText.h"
#include "imaging/FileEnergy.h"
#include "support/TestSupport.h"
#include <QtTest>
#include <cmath>

using namespace FileEnergy;

// Expected energies are hand-computed from E = hc / (2 D sin(theta)) with hc 12398.424360387684,
// D 3.13553 and equal steps in theta between asin(hc / (2 D E)) of the two ends.
class TestFileEnergy : public QObject
{
    Q_OBJECT
  private slots:
    void byNumber_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("evenInEnergy");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("i");
        QTest::addColumn<double>("energy");
        // Unit 0 is eV. With evenInEnergy false the steps are even in angle, so file 500 of 1000
        // lands at 8469.7438, not 8500; file 1000 is the end, and delta is not used.
        QTest::newRow("angle steps, first") << 0 << false << 8000.0 << 1.0 << 9000.0 << 1000 << 0 << 8000.0;
        QTest::newRow("angle steps, middle")
            << 0 << false << 8000.0 << 1.0 << 9000.0 << 1000 << 500 << 8469.7438;
        QTest::newRow("angle steps, last") << 0 << false << 8000.0 << 1.0 << 9000.0 << 1000 << 1000 << 9000.0;
        QTest::newRow("angle steps ignore delta")
            << 0 << false << 8000.0 << 77.0 << 9000.0 << 1000 << 500 << 8469.7438;
        // Unit 1 takes ends in keV and returns eV: 8.0 to 8.5 keV in 10 steps.
        QTest::newRow("keV angle steps") << 1 << false << 8.0 << 0.0 << 8.5 << 10 << 3 << 8143.5224;
        // Even in energy means start + i * delta: 8000 + 4 * 0.5 = 8002, and in keV 8.0 + 2 *
        // 0.001 = 8.002 keV.
        QTest::newRow("eV even energy") << 0 << true << 8000.0 << 0.5 << 0.0 << 0 << 4 << 8002.0;
        QTest::newRow("keV even energy") << 1 << true << 8.0 << 0.001 << 0.0 << 0 << 2 << 8002.0;
        // Unit 2 is degrees, giving the energy at angle start + i * delta. Delta 0 keeps every
        // file at 14.5 degrees, and 12 + 1 = 13 degrees gives 8788.9604.
        QTest::newRow("deg, file 0") << 2 << false << 14.5 << 0.0 << 0.0 << 0 << 0 << 7896.3411;
        QTest::newRow("deg, file 7") << 2 << true << 14.5 << 0.0 << 0.0 << 0 << 7 << 7896.3411;
        QTest::newRow("deg steps") << 2 << false << 12.0 << 1.0 << 0.0 << 0 << 1 << 8788.9604;
        // An unknown unit returns start + i * delta unconverted: 10 + 6.
        QTest::newRow("unknown unit") << 5 << false << 10.0 << 2.0 << 0.0 << 0 << 3 << 16.0;
        // Degenerate input: no NaN, a finite fallback instead.
        QTest::newRow("angle steps, num 0") << 0 << false << 8000.0 << 1.0 << 9000.0 << 0 << 7 << 8000.0;
        QTest::newRow("keV angle steps, num 0, equal ends")
            << 1 << false << 8.0 << 1.0 << 8.0 << 0 << 2 << 8000.0;
        // An angle of 0 has no finite energy and gives 0, as does a keV start too large to
        // convert.
        QTest::newRow("deg 0") << 2 << false << 0.0 << 0.0 << 0.0 << 0 << 0 << 0.0;
        QTest::newRow("keV overflow") << 1 << true << 1e306 << 0.0 << 0.0 << 0 << 0 << 0.0;
    }
    void byNumber()
    {
        QFETCH(int, unit);
        QFETCH(bool, evenInEnergy);
        QFETCH(double, start);
        QFETCH(double, delta);
        QFETCH(double, end);
        QFETCH(int, num);
        QFETCH(int, i);
        QFETCH(double, energy);
        CalcParams p;
        p.unit = unit;
        p.evenInEnergy = evenInEnergy;
        p.start = start;
        p.delta = delta;
        p.end = end;
        p.num = num;
        const double e = energyByNumber(i, p);
        QVERIFY(std::isfinite(e));
        QVERIFY2(std::fabs(e - energy) < 1e-3, qPrintable(QString::number(e, 'f', 6)));
    }

    // An energy below the lowest reflected one has no angle: the -1 deg fallback, never NaN.
    void energyWithoutAngle()
    {
        // hc / (2 D) = 12398.424 / 6.27106, about 1977.09 eV, is the lowest energy with an angle
        // (90 degrees), so 1977.0 is just below it and 1977.1 just above.
        QCOMPARE(braggAngle(1977.0), -1.0);
        QVERIFY(braggAngle(1977.1) > 0);
        QCOMPARE(braggAngle(0.0), -1.0);
        CalcParams p;
        // A start of 1000 eV lies below that limit, so stepping must use the fallback.
        p.start = 1000;
        p.end = 9000;
        for (int i : {0, 1, 500, 1000})
            QVERIFY(std::isfinite(energyByNumber(i, p)));
    }

    void dependentFields()
    {
        // End 9500 with Start 8000 and Num 1000 gives Delta 1.5; then Start 8100 gives End 9600.
        const double delta = deltaOf(8000, 9500, 1000);
        // deltaOf is (end - start) / num, here 1500 / 1000; endOf is start + delta * num.
        QCOMPARE(delta, 1.5);
        QCOMPARE(endOf(8100, delta, 1000), 9600.0);
        QCOMPARE(deltaOf(8000, 9500, 0), 0.0);
        QCOMPARE(deltaOf(8000, 8000, 0), 0.0);
        QCOMPARE(fieldText(8469.743803), QStringLiteral("8469.74"));
    }

    void fields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("number") << "12.5" << 12.5;
        QTest::newRow("empty") << "" << 0.0;
        // Text that is not a finite number, nan and inf included, reads as 0.
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
    }
    void fields()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NumberText::finiteOf(text), value);
    }

    void byName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("i");
        QTest::addColumn<double>("energy");
        const QString p0 = QStringLiteral("(\\d|)\\d\\d\\d\\d_\\d\\d\\d\\d");
        // The match 08979_5000 reads as 8979.5 times factor 1; the index is not used once a match
        // is found.
        QTest::newRow("file name") << "/data/run/s08979_5000.tif" << p0 << 1.0 << 3 << 8979.5;
        // 08_979500 reads as 8.9795, then multiplies by 1000.
        QTest::newRow("keV") << "/data/s_08_979500KeV.tif"
                             << "\\d\\d_\\d\\d\\d\\d\\d\\dKeV" << 1000.0 << 3 << 8979.5;
        QTest::newRow("eV suffix") << "/d/a_8979_50eV.tif"
                                   << "\\d\\d\\d\\d_\\d\\deV" << 1.0 << 0 << 8979.5;
        // The whole path is searched and the first match wins, here the folder 12345_6789.
        QTest::newRow("folder first") << "/d/12345_6789/s08979_5000.tif" << p0 << 1.0 << 0 << 12345.6789;
        // Without a match the energy is factor * i, so 2 * 7 = 14; factor 0 gives the plain index.
        QTest::newRow("no match") << "/d/plain.tif" << p0 << 2.0 << 7 << 14.0;
        QTest::newRow("factor 0") << "/d/plain.tif" << p0 << 0.0 << 7 << 7.0;
        // A negative factor leaves the matched value unscaled, and an overflowing product gives 0.
        QTest::newRow("negative factor") << "/d/s08979_5000.tif" << p0 << -3.0 << 0 << 8979.5;
        QTest::newRow("overflow") << "/d/s08979_5000.tif" << p0 << 1e305 << 0 << 0.0;
        QTest::newRow("bad pattern") << "/d/s08979_5000.tif"
                                     << "(" << 1.0 << 4 << 4.0;
    }
    void byName()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(double, factor);
        QFETCH(int, i);
        QFETCH(double, energy);
        QCOMPARE(energyByName(name, pattern, factor, i), energy);
    }

    void byRef_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("fromEnd");
        QTest::addColumn<int>("i");
        QTest::addColumn<double>("energy");
        // Reference energy k is 10000 + k, so the index taken shows directly.
        QTest::newRow("from end, first file") << 500 << 480 << true << 0 << 10020.0;
        QTest::newRow("from end, last file") << 500 << 480 << true << 479 << 10499.0;
        QTest::newRow("from start, last file") << 500 << 480 << false << 479 << 10479.0;
        // An index past the list's end clamps to its last entry, 399.
        QTest::newRow("short list, past end") << 400 << 480 << false << 400 << 10399.0;
        QTest::newRow("short list, last file") << 400 << 480 << false << 479 << 10399.0;
        // With fewer energies than files, 400 - 480 + 10 is negative and clamps to index 0.
        QTest::newRow("from end, before first") << 400 << 480 << true << 10 << 10000.0;
        QTest::newRow("empty list") << 0 << 480 << true << 12 << 8012.0;
        // With total 0 the offset is 3, clamped to the last index, 2.
        QTest::newRow("no files") << 3 << 0 << true << 0 << 10002.0;
    }
    void byRef()
    {
        QFETCH(int, n);
        QFETCH(int, total);
        QFETCH(bool, fromEnd);
        QFETCH(int, i);
        QFETCH(double, energy);
        QVector<double> ref;
        for (int k = 0; k < n; ++k)
            ref.append(10000 + k);
        QCOMPARE(energyByRef(ref, i, total, fromEnd), energy);
    }

    void refFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QVector<double>>("energies");
        // The first line is always taken as header. After it, the first number on each line is an
        // angle in degrees, and # and blank lines add nothing.
        QTest::newRow("plain") << QByteArray("angles\n14.5 x\n# note\n12.0\n\n")
                               << QVector<double>{7896.3411, 9509.258};
        QTest::newRow("plain, first line ignored") << QByteArray("14.5\n12.0\n") << QVector<double>{9509.258};
        // A first line starting 9809 selects the other layout. Nothing counts until the Offset
        // line; after it the second field is the angle, and a line holding only an index is
        // dropped.
        QTest::newRow("9809") << QByteArray("9809 header\nsample\nOffset 1 2\n1 14.5 3\n# c\n2 12.0 3\n3\n")
                              << QVector<double>{7896.3411, 9509.258};
        QTest::newRow("9809 without Offset")
            << QByteArray("9809 header\n1 14.5\n2 12.0\n") << QVector<double>{};
        QTest::newRow("zero angle") << QByteArray("h\n0\n14.5\n") << QVector<double>{0.0, 7896.3411};
    }
    void refFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QVector<double>, energies);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ref.dat"));
        QVERIFY(TestSupport::writeTextFile(path, contents));
        // Starts non-empty so the size check shows the list is replaced, not appended to.
        QVector<double> got{1, 2, 3};
        QVERIFY(readRefFile(path, &got));
        QCOMPARE(got.size(), energies.size());
        for (int k = 0; k < got.size(); ++k)
            QVERIFY2(std::fabs(got[k] - energies[k]) < 1e-3, qPrintable(QString::number(got[k])));
    }

    void ref9809Body()
    {
        // Lines before the "Offset" line are header, however they look; the marker line
        // itself may be indented.
        QByteArray text("1 20.0\n   Offset 0 0\n1 14.5 x\n2 12.0\n3\n");
        QTextStream in(&text);
        const QVector<double> e = readRef9809(in);
        QCOMPARE(e.size(), 2);
        QVERIFY(std::fabs(e[0] - 7896.3411) < 1e-3); // 12398.42436 / (2 * 3.13553 * sin 14.5 deg)
        QVERIFY(std::fabs(e[1] - 9509.2580) < 1e-3); // the same with 12.0 deg
    }

    void missingRefFileKeepsList()
    {
        QTemporaryDir dir;
        QVector<double> got{1, 2};
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Can't open ref file"));
        // A file that will not open returns false and leaves the caller's list as it was.
        QVERIFY(!readRefFile(dir.filePath(QStringLiteral("none.dat")), &got));
        QCOMPARE(got, (QVector<double>{1, 2}));
    }
};

QTEST_GUILESS_MAIN(TestFileEnergy)
#include "tst_fileenergy.moc"
