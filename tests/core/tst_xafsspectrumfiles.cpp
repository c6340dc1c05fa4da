/*
 * Checks how XafsSpectrum reads and writes files. read accepts a "9809" file, whose angles become
 * energies by Bragg's law and whose μ is ln(I0/I1), or a two-column text file. load reads and then
 * normalises, while toText and save write the normalised result. Each slot writes its input into a
 * temporary folder owned by the test object, then checks format, points and results, including
 * empty, binary, malformed, missing and unwritable files.
 */
#include "core/XafsSpectrum.h"
#include "support/TestSupport.h"
#include <QtTest>
#include <cmath>

namespace
{
// A "9809" file: header, the "Offset" line, then data lines of angle (item 1), I0 and I1.
QByteArray file9809(const QByteArray &header, const QList<QByteArray> &rows)
{
    // The leading 9809 is what isNot9809File looks for; data rows follow the Offset line.
    QByteArray t = "9809     KEK-PF   BL12C\n" + header + "Offset  0 0 0 0\n";
    for (const QByteArray &r : rows)
        t += r + "\n";
    return t;
}

double bragg(double d, double deg)
{
    // E = hc / (2 d sin θ), with θ given in degrees.
    return HC_EV_ANGSTROM / (2 * d * std::sin(deg * 3.1415926535 / 180));
}

QByteArray stepFile()
{
    QByteArray t = "# step edge\n";
    for (int e = 8950; e <= 9050; ++e)
        t += QByteArray::number(e) + "\t" + (e >= 9000 ? "1.0" : "0.0") + "\n";
    return t;
}
} // namespace

class TestXafsSpectrumFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString &n) const { return dir.filePath(n); }

  private slots:
    void reads9809_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<double>("d");
        // The spacing is taken from the item after "D=". When that item is missing, the default
        // 3.13553 is used.
        QTest::newRow("own spacing") << QByteArray("Mono : Si(111) D= 3.13551 A\n") << 3.13551;
        QTest::newRow("default spacing") << QByteArray("Mono : Si(111)\n") << 3.13553;
        QTest::newRow("D= last item") << QByteArray("Mono D=\n") << 3.13553;
    }
    void reads9809()
    {
        QFETCH(QByteArray, header);
        QFETCH(double, d);
        const QString f = path("a9809.dat");
        // Only two rows give points: the first, and the one with I1 = 0. The four-item line and
        // the zero-angle line are dropped.
        QVERIFY(
            TestSupport::writeTextFile(f, file9809(header, {"   8.00\t12.3456  0  100000   36788",
                                                            "1 12.0 0 500 0", "1 12.1 0 500", "1 0 0 5 5"})));
        XafsSpectrum x;
        QVERIFY(!XafsSpectrum::isNot9809File(f));
        QVERIFY(x.read(f));
        QCOMPARE(x.format, 0);
        QCOMPARE(x.size(), 2); // the short line and the zero angle give no point
        // The energy comes from item 1, the angle, through the spacing of this row.
        QVERIFY(std::fabs(x.x(0) - bragg(d, 12.3456)) < 1e-9);
        // 100000 / 36788 is close to e, so μ comes out near 1.
        QVERIFY(std::fabs(x.y(0) - std::log(100000.0 / 36788)) < 1e-12);
        QCOMPARE(x.y(1), 1.0); // I1 = 0
        QCOMPARE(x.i0Spectrum.y(0), 100000.0);
        QCOMPARE(x.i1Spectrum.y(0), 36788.0);
        // The I0 and I1 curves share the energies of the μ curve.
        QCOMPARE(x.i1Spectrum.x(1), x.x(1));
    }

    void readsTwoColumns_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("points");
        QTest::newRow("comment") << QByteArray("# E mu\n9000 0.1\n9001 0.2\n") << 2;
        QTest::newRow("title line") << QByteArray("E mu\n9000 0.1\n9001 0.2\n") << 2;
        QTest::newRow("tabs and extra columns") << QByteArray("9000\t0.1\t7\n  9001\t 0.2\n") << 2;
        // A lone number, a non-numeric value and a NaN energy each drop their line; only the two
        // good pairs remain.
        QTest::newRow("short and bad lines") << QByteArray("9000\n9000 0.1\n9001 x\nnan 3\n9001 0.2\n") << 2;
    }
    void readsTwoColumns()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, points);
        const QString f = path("xy.dat");
        QVERIFY(TestSupport::writeTextFile(f, text));
        XafsSpectrum x;
        QVERIFY(x.read(f));
        QCOMPARE(x.format, 1);
        QCOMPARE(x.size(), points);
        // Extra columns are ignored; only the first two items form the point.
        QCOMPARE(x.points[0], QPointF(9000, 0.1));
        QCOMPARE(x.points[1], QPointF(9001, 0.2));
    }

    void telling9809Apart_data()
    {
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<bool>("is9809");
        QTest::newRow("plain") << QByteArray("9809 header") << true;
        // Leading blanks are skipped, but the number must be whole: "98 09" does not count.
        QTest::newRow("leading blanks") << QByteArray("   \t9809") << true;
        QTest::newRow("split number") << QByteArray("98 09") << false;
        QTest::newRow("two columns") << QByteArray("9000 0.1") << false;
    }
    void telling9809Apart()
    {
        QFETCH(QByteArray, firstLine);
        QFETCH(bool, is9809);
        const QString f = path("first.dat");
        QVERIFY(TestSupport::writeTextFile(f, firstLine + "\n9000 1\n"));
        QCOMPARE(XafsSpectrum::isNot9809File(f), !is9809);
    }

    void loadNormalisesBothForms()
    {
        const QString xy = path("step.dat");
        QVERIFY(TestSupport::writeTextFile(xy, stepFile()));
        XafsSpectrum x;
        QVERIFY(x.load(xy));
        QVERIFY(std::fabs(x.midx - 9000) <= 1);
        QVERIFY(std::fabs(x.dMut - 1) < 1e-6);

        // The same edge as a "9809" file: angles for 8950 … 9050 eV, I1 = I0·e^(−μ).
        QList<QByteArray> rows;
        // Rows are built from high to low energy and then reversed, so the file runs from 8950 eV
        // upward.
        for (int e = 9050; e >= 8950; --e) { // the monochromator scans by angle
            const double th = std::asin(HC_EV_ANGSTROM / (2 * 3.13553 * e)) * 180 / 3.1415926535;
            // μ = ln(I0/I1) is 0.5 below 9000 eV and 1.5 from it on, a jump of 1.
            const double i1 = 1e5 * std::exp(-(e >= 9000 ? 1.5 : 0.5));
            rows << "0 " + QByteArray::number(th, 'g', 12) + " 0 100000 " + QByteArray::number(i1, 'g', 12);
        }
        std::reverse(rows.begin(), rows.end());
        const QString f9809 = path("step9809.dat");
        QVERIFY(TestSupport::writeTextFile(f9809, file9809("", rows)));
        XafsSpectrum y;
        QVERIFY(y.load(f9809));
        QCOMPARE(y.size(), 101);
        QVERIFY(std::fabs(y.x(0) - 8950) < 1e-6);
        QVERIFY(std::fabs(y.midx - 9000) <= 1);
        QVERIFY(std::fabs(y.dMut - 1) < 1e-6);
    }

    void textForm()
    {
        const QString xy = path("tf.dat");
        QVERIFY(TestSupport::writeTextFile(xy, stepFile()));
        XafsSpectrum x;
        QVERIFY(x.load(xy));
        x.energyShift = 2;
        QByteArray out = "keep:";
        // toText appends after what the buffer already holds, so the "keep:" prefix survives.
        x.toText(out, true);
        QVERIFY(out.startsWith("keep:###Quorvex::XafsSpectrum\n"));
        const QList<QByteArray> lines = out.mid(5).split('\n');
        // The header is the title, midx, dMut, both fit rows, "#" and the column names. 101 data
        // rows follow, then an empty item after the final newline: 7 + 101 + 1.
        QCOMPARE(lines[1], "# midx    : " + QByteArray::number(x.midx, 'g', 6));
        QCOMPARE(lines[2], QByteArray("# dMut    : 1"));
        QCOMPARE(lines[3], QByteArray("# pre   vic : 0 0 0 0"));
        QCOMPARE(lines[4], QByteArray("# poste vic : 1 0 0 0"));
        QCOMPARE(lines[5], QByteArray("#"));
        QCOMPARE(lines[6], QByteArray("# x  double-normalized-pre-base y pre post"));
        // The first point, 8950 eV, minus the shift of 2 gives 8948; the columns are the
        // double-normalised value, y, pre and post.
        QCOMPARE(lines[7], QByteArray("8948\t0\t0\t0\t1")); // shifted by 2 eV
        // Point 50 is 9000 eV, written as 8998 and already at the upper level.
        QCOMPARE(lines[57], QByteArray("8998\t1\t1\t0\t1"));
        QCOMPARE(lines.size(), 7 + 101 + 1);

        // Saved and read back as two columns: (E − shift, normalised value).
        const QString saved = path("saved.txt");
        QVERIFY(x.save(saved, true));
        XafsSpectrum back;
        QVERIFY(back.read(saved));
        QCOMPARE(back.size(), 101);
        // Point 60 is 9010 eV minus the 2 eV shift, stored with its normalised value of 1.
        QCOMPARE(back.points[60], QPointF(9008, 1));
    }

    void badFilesFailCleanly_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("points");
        QTest::newRow("empty") << QByteArray() << false << 0;
        // The explicit length keeps the leading NUL byte in the content.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01\x02\r\r\n\x80\x81", 10) << false << 0;
        // Such a file still reads as success but yields no points.
        QTest::newRow("9809 without Offset") << QByteArray("9809\n1 2 3 4 5\n") << true << 0;
        QTest::newRow("one point") << QByteArray("9000 1\n") << true << 1;
        // The inf row is dropped and the two finite rows kept.
        QTest::newRow("inf values") << QByteArray("9000 inf\n9001 1\n9002 2\n") << true << 2;
        QTest::newRow("9809 bad spacing") << QByteArray("9809\nD= x\nOffset\n0 12 0 5 5\n") << true << 0;
    }
    void badFilesFailCleanly()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ok);
        QFETCH(int, points);
        const QString f = path("bad.dat");
        QVERIFY(TestSupport::writeTextFile(f, content));
        XafsSpectrum x;
        QCOMPARE(x.load(f), ok);
        QCOMPARE(x.size(), points);
        QVERIFY(std::isfinite(x.midx));
        QVERIFY(std::isfinite(x.dMut));
    }

    void missingAndUnwritableFiles()
    {
        XafsSpectrum x;
        x.append(1, 1);
        x.midx = 7;
        // A failed load clears the points but does not normalise, so midx keeps the 7 set above.
        QVERIFY(!x.load(path("missing.dat")));
        QCOMPARE(x.size(), 0);
        QCOMPARE(x.midx, 7.0); // nothing normalised
        QVERIFY(!x.save(path("no/such/folder/x.txt"), false));
        // A failed save must leave no file behind.
        QVERIFY(!QFile::exists(path("no/such/folder/x.txt")));
    }
};

QTEST_GUILESS_MAIN(TestXafsSpectrumFiles)
#include "tst_xafsspectrumfiles.moc"
