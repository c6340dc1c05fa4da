/*
 * Tests the reader and writer of the energy-shift map file without the main window. Angle
 * conversion is checked against the Bragg law, and the header reader is fed good and malformed
 * first lines and labels. The checks on declared sizes, spacing and edge energies come next, then
 * the value reader on odd, bad and missing tokens, and finally the writer, with a read-back and
 * refused writes. The read helper follows the order the reader needs: readHeader, then usable on
 * the bytes left after the header, then readValues. The tests share the temporary directory and
 * the captured message list.
 */
#include "analysis/Analyzed2DRes.h"
#include "calibration/EMPFile.h"
#include "support/EmpFixtures.h"
#include "support/TestSupport.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// The energy-shift map file without the main window: angle conversion against the Bragg
// law, the header reader, the checks on what a file declares, the value reader and the
// writer.
static QStringList captured;
// Message handler that keeps each text, so a test can count exact lines with filter. It is
// installed only around one read in truncatedMap.
static void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    captured << msg;
}

class TestEmpFile : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Crystal spacing used as d throughout. Its lowest reflecting energy, hc/2d, is about 1977.08
    // eV, the limit the refusal cases cross.
    static constexpr double Si111 = 3.1355316;

    // A map of w x h single cells with the given shifts.
    static void fill(Analyzed2DRes &m, int w, int h, const std::function<double(int, int)> &s)
    {
        // The area covers the whole w x h grid from the origin, so setData at (x, y) lands on one
        // cell each.
        AnalyzeCond c;
        c.set(w, h, 0, 0, QRectF(0, 0, w, h), -1, -1);
        m.setAnalyzeCond(c);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m.setData(x, y, 0, 0, s(x, y));
    }
    // A file that cannot be opened gives an empty list, so value(0) comparisons fail instead of
    // crashing. A final newline leaves one trailing empty element.
    static QStringList linesOf(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n');
    }
    // Header and values of a file as the main window reads them, at edge energy e0 (0: the
    // file's own).
    static bool read(const QByteArray &text, Analyzed2DRes &m, EMPHeader &h, double e0 = 0)
    {
        // The byte count given to usable is what remains after the header. This lets a declared
        // size be refused before readValues allocates the cells.
        QTextStream in(text);
        h = EMPFile::readHeader(in);
        // An e0 of 0 or less means the header's own edge energy is used.
        const double e = e0 > 0 ? e0 : h.stdEdgeEnergy;
        if (!h.valid || !EMPFile::usable(h, e, text.size() - in.pos(), nullptr))
            return false;
        AnalyzeCond c;
        // The map takes the header's width and height before readValues fills it.
        c.set(h.width, h.height, 0, 0, QRectF(0, 0, h.width, h.height), -1, -1);
        m.setAnalyzeCond(c);
        EMPFile::readValues(in, h, e, m);
        return true;
    }

  private slots:
    // writeAndRead, refusedWrite and unwritablePath all write into this directory.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // θ from the Bragg law; below hc/2d the crystal does not reflect: −1.
    void angles()
    {
        QVERIFY(qAbs(EMPFile::braggAngle(8979, Si111) - EmpFixtures::theta(8979, Si111)) < 1e-9);
        // 12398.424 / (2 * 3.1355316) is about 1977.0849, the lowest energy the crystal reflects.
        QVERIFY(qAbs(EMPFile::lowestEnergy(Si111) - 1977.0849) < 1e-3);
        // 1900 eV lies below that limit, so no angle exists and -1 comes back.
        QCOMPARE(EMPFile::braggAngle(1900, Si111), -1.0);
        QCOMPARE(EMPFile::angleOfShift(8979, Si111, 0), 0.0);
        // 2 eV at 8979 eV: 0.00288146 degrees in six digits, read back as 1.999998 eV.
        QCOMPARE(QString::number(EMPFile::angleOfShift(8979, Si111, 2), 'g', 6), QString("0.00288146"));
        // The six-digit angle loses about 2e-6 eV, so the shift reads back as 1.999998 rather than
        // 2.
        QVERIFY(qAbs(EMPFile::shiftOfAngle(8979, Si111, 0.00288146) - 1.999998) < 5e-7);
    }

    void header_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("spacing");
        const QByteArray body = "Std Edge Energy [eV]    : 8979\nSpacing [nm]            : 3.13553\n"
                                "Width [pix]             : 12\nHeight [pix]            : 7\n";
        QTest::newRow("current magic") << "###Quorvex::QRVX\n" + body + "##-----------------\n"
                                       << true << 12 << 3.13553;
        // An older first line that still starts with ###QRVX is accepted as well.
        QTest::newRow("older magic") << "###QRVX old\n" + body + "##-----------------\n"
                                     << true << 12 << 3.13553;
        QTest::newRow("other first line") << "###Quorvex::XafsSpectrum\n" + body + "##-----------------\n"
                                          << false << 0 << 0.0;
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0.0;
        // Without the separator the fields are still read, but the header is not valid.
        QTest::newRow("no separator") << "###QRVX\n" + body << false << 12 << 3.13553;
        QTest::newRow("no spacing line")
            << QByteArray("###QRVX\nStd Edge Energy [eV]    : 8979\nWidth [pix]             : 12\n"
                          "Height [pix]            : 7\n##-----------------\n")
            << false << 12 << 0.0;
        // A word for spacing and an exponent for width both read as 0, yet the header stays valid.
        QTest::newRow("word is no number: 0")
            << QByteArray("###QRVX\nStd Edge Energy [eV]    : 8979\nSpacing [nm]            : x\n"
                          "Width [pix]             : 1e3\nHeight [pix]            : 7\n##-----------------\n")
            << true << 0 << 0.0;
        // Labels are matched in their exact case, so lowercase ones leave width and spacing
        // unread.
        QTest::newRow("label in other case not read")
            << "###QRVX\n" + body.toLower() + "##-----------------\n"
            << false << 0 << 0.0;
    }
    void header()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(int, width);
        QFETCH(double, spacing);
        // Only first lines lacking both accepted starts log this message. An expected message that
        // never arrives fails the test, so this condition must match the reader exactly.
        if (!text.startsWith("###QRVX") && !text.startsWith("###Quorvex::QRVX"))
            QTest::ignoreMessage(QtDebugMsg, "Not a emp file.");
        QTextStream in(text);
        const EMPHeader h = EMPFile::readHeader(in);
        QCOMPARE(h.valid, valid);
        QCOMPARE(h.width, width);
        QCOMPARE(h.spacing, spacing);
    }

    // What a file may declare before anything is allocated or converted.
    void usable_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("e0File");
        QTest::addColumn<double>("e0Reading");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << 512 << 512 << Si111 << 8979.0 << 8979.0 << true;
        // The reading edge may differ from the file's own edge as long as both lie above hc/2d.
        QTest::newRow("one cell") << 1 << 1 << Si111 << 8979.0 << 7112.0 << true;
        QTest::newRow("no width") << 0 << 5 << Si111 << 8979.0 << 8979.0 << false;
        QTest::newRow("negative height") << 5 << -1 << Si111 << 8979.0 << 8979.0 << false;
        // 65536 x 8192 = 536870912 cells is refused even though the product fits in an int.
        QTest::newRow("2^29 cells") << 65536 << 8192 << Si111 << 8979.0 << 8979.0 << false;
        // 100000 x 100000 = 1e10 does not fit in an int.
        QTest::newRow("product overflows int") << 100000 << 100000 << Si111 << 8979.0 << 8979.0 << false;
        QTest::newRow("spacing 0") << 4 << 4 << 0.0 << 8979.0 << 8979.0 << false;
        QTest::newRow("spacing nan") << 4 << 4 << qQNaN() << 8979.0 << 8979.0 << false;
        // The file's own edge is checked too, even when the reading uses another edge.
        QTest::newRow("file edge below hc/2d") << 4 << 4 << Si111 << 1900.0 << 8979.0 << false;
        QTest::newRow("file edge infinite") << 4 << 4 << Si111 << qInf() << 8979.0 << false;
        // 1977 eV is just below the 1977.0849 limit.
        QTest::newRow("reading edge below hc/2d") << 4 << 4 << Si111 << 8979.0 << 1977.0 << false;
    }
    void usable()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, d);
        QFETCH(double, e0File);
        QFETCH(double, e0Reading);
        QFETCH(bool, ok);
        EMPHeader hd;
        hd.valid = true;
        hd.width = w;
        hd.height = h;
        hd.spacing = d;
        hd.stdEdgeEnergy = e0File;
        QString why;
        // 2^40 bytes lets the remaining-bytes check never decide, so only the declared values
        // matter.
        QCOMPARE(EMPFile::usable(hd, e0Reading, qint64(1) << 40, &why), ok);
        // A reason is written exactly when the header is refused.
        QCOMPARE(why.isEmpty(), ok);
    }

    // Values: any white space between them; a word that is no number and an angle without
    // a shift are 0, counted once; a short file runs out with 0.
    void values()
    {
        EmpFixtures::Map m;
        m.width = 3;
        m.height = 2;
        // Shift x + 10y makes every cell of the 3 x 2 map distinct.
        m.shift = [](int x, int y) { return x + 10.0 * y; };
        QByteArray text = EmpFixtures::text(m);
        Analyzed2DRes map;
        EMPHeader h;
        QVERIFY(read(text, map, h));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QVERIFY2(qAbs(map.values[y * 3 + x] - (x + 10.0 * y)) < 1e-6,
                         qPrintable(QString("%1 %2").arg(x).arg(y)));

        // Same values, broken into other lines; one word, one impossible angle, one missing.
        const int at = text.indexOf("##-----------------\n") + 20;
        // The separator line is 20 bytes with its newline, so the cut keeps the header through the
        // separator.
        text.truncate(at);
        const double a1 = EmpFixtures::theta(8979 - 1, Si111) - EmpFixtures::theta(8979, Si111);
        // Five tokens for six cells, split by space, newline and tab. "abc" is no number, inf and
        // nan give no finite shift, and the sixth value is missing. Only the a1 cell keeps a
        // shift, 1 eV.
        text += "0 " + QByteArray::number(a1, 'g', 12) + "\n\tabc\ninf   nan\n";
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("1 values are not numbers"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("2 angles give no finite shift"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^run out! 1 values missing"));
        QVERIFY(read(text, map, h));
        const double expected[6] = {0, 1, 0, 0, 0, 0};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(qAbs(map.values[i] - expected[i]) < 1e-6,
                     qPrintable(QString("%1: %2").arg(i).arg(map.values[i])));
    }

    // A header may claim no more values than the bytes after it can hold (a digit and a
    // separator each); cases the fuzzer found.
    void claimsBeyondFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        const QByteArray head = "###Quorvex::QRVX\nStd Edge Energy [eV]    : 8979\n"
                                "Spacing [nm]            : 3.13553\n";
        const QByteArray sep = "##-----------------\n";
        // 16384 x 16384 cells cannot fit in the 516 bytes the file is padded or cut to.
        QByteArray huge = head + "Width [pix]             : 16384\nHeight [pix]            : 16384\n" + sep;
        while (huge.size() < 516)
            huge += "0 ";
        huge.truncate(516);
        QTest::newRow("516 bytes claiming 16384 x 16384") << huge << false;
        const QByteArray size3 = head + "Width [pix]             : 3\nHeight [pix]            : 1\n" + sep;
        // n values need at least 2n - 1 bytes, one digit each plus a separator between them: 5 for
        // three.
        QTest::newRow("three values in five bytes") << size3 + "0 0 0" << true;
        // Four bytes is one short of five, so the header is refused even though "00" is a number.
        QTest::newRow("three values in four bytes") << size3 + "0 00" << false;
        QTest::newRow("nothing after the separator") << size3 << false;
    }
    void claimsBeyondFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QTextStream in(text);
        const EMPHeader h = EMPFile::readHeader(in);
        QVERIFY(h.valid);
        QString why;
        // The check is run at 8979 eV with the exact byte count left after the header.
        QCOMPARE(EMPFile::usable(h, 8979, text.size() - in.pos(), &why), ok);
        // The refusal reason names the byte limit exactly when the header is refused.
        QCOMPARE(why.contains("bytes of values"), !ok);
    }

    // A map cut short within what its bytes could hold: the cells read are there, the rest
    // is 0, and one line says how many are missing.
    void truncatedMap()
    {
        EmpFixtures::Map m;
        m.width = 64;
        m.height = 64;
        m.shift = [](int, int) { return 2.0; };
        QByteArray text = EmpFixtures::text(m);
        const int at = text.indexOf("##-----------------\n") + 20;
        // 1000 values of about ten digits stay: bytes enough for the 4096 claimed.
        const QByteArray values = text.mid(at).simplified().split(' ').mid(0, 1000).join(' ');
        text = text.left(at) + values;
        // By bytes the cut file could still hold all 4096 cells, so usable accepts it and the
        // shortfall shows only while reading.
        QVERIFY(EMPFile::maxValuesIn(values.size()) >= 4096);
        captured.clear();
        const QtMessageHandler old = qInstallMessageHandler(capture);
        Analyzed2DRes map;
        EMPHeader h;
        const bool read1 = read(text, map, h);
        // The old handler is restored before any check, so a failed read does not leave capture
        // installed.
        qInstallMessageHandler(old);
        QVERIFY(read1);
        // 4096 - 1000 = 3096 cells are missing, reported on exactly one line.
        QCOMPARE(captured.filter("run out!"), QStringList{"run out! 3096 values missing, their cells are 0"});
        // Cell 999 is the last value read; cell 1000 is the first filled with 0.
        QVERIFY(qAbs(map.values[999] - 2.0) < 1e-5);
        QCOMPARE(map.values[1000], 0.0);
        QCOMPARE(map.values[4095], 0.0);
    }

    // Another edge energy turns the same angles into the shifts at that edge.
    void otherEdge()
    {
        EmpFixtures::Map m;
        m.shift = [](int, int) { return 2.0; };
        Analyzed2DRes map;
        EMPHeader h;
        // The file is read at 7112 eV instead of its own edge.
        QVERIFY(read(EmpFixtures::text(m), map, h, 7112));
        // dTheta is the stored angle for a 2 eV shift at 8979 eV.
        const double dTheta = EmpFixtures::theta(8977, Si111) - EmpFixtures::theta(8979, Si111);
        // The energy at angle theta(7112) + dTheta is hc / (2d sin θ), and the shift is 7112 minus
        // it.
        const double e = 12398.424360387684 /
                         (2 * Si111 * std::sin((EmpFixtures::theta(7112, Si111) + dTheta) * M_PI / 180));
        QVERIFY(qAbs(map.values[0] - (7112 - e)) < 1e-6);
        QVERIFY(qAbs(map.values[0] - 2.0) > 0.5); // the edge matters
    }

    // Header lines, labels, separator and rows as written; read back to six digits.
    void writeAndRead()
    {
        Analyzed2DRes map;
        // Cell (1, 0) holds 2 eV; the rest follow 0.25x - 0.5y, so the values include zero and
        // negatives.
        fill(map, 4, 3, [](int x, int y) { return x == 1 && y == 0 ? 2.0 : 0.25 * x - 0.5 * y; });
        EMPFile::WriteInfo info;
        info.stdEdgeEnergy = 8979;
        info.spacing = Si111;
        info.xOffset = 100;
        info.yOffset = 50;
        info.stdFileName = "my std.dat";
        const QString path = dir.filePath("w.emp");
        QVERIFY(EMPFile::write(path, map, info));
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.value(0), QString("###Quorvex::QRVX"));
        const QStringList labels = {"Record Date",
                                    "Std Edge Energy [eV]",
                                    "Spacing [nm]",
                                    "X Offset [pix]",
                                    "Y Offset [pix]",
                                    "Width [pix]",
                                    "Height [pix]",
                                    "Bin Half Width [pix]",
                                    "Bin Half Height [pix]",
                                    "Area X0",
                                    "Area X1",
                                    "Area Y0",
                                    "Area Y1",
                                    "Std File Name",
                                    "Map Height"};
        for (int i = 0; i < labels.size(); ++i) {
            const QString l = lines.value(i + 1);
            // Each label is padded to 24 characters and followed by ": ", so every value starts at
            // column 26.
            QCOMPARE(l.left(26), labels.at(i).leftJustified(24) + ": ");
        }
        QCOMPARE(lines.value(2).mid(26), QString("8979"));
        QCOMPARE(lines.value(3).mid(26), QString("3.13553"));
        QCOMPARE(lines.value(4).mid(26), QString("100"));
        QCOMPARE(lines.value(6).mid(26), QString("4"));
        // Area X1 is the map's own width, 4.
        QCOMPARE(lines.value(11).mid(26), QString("4")); // area x1: the map's own grid
        QCOMPARE(lines.value(14).mid(26), QString("my std.dat"));
        QCOMPARE(lines.value(15).mid(26), QString("3"));
        // After the labels come Map Width lines. The first and third carry 0 and 2 before the
        // width 4.
        QCOMPARE(lines.value(16), QString("Map Width               : 0 4"));
        QCOMPARE(lines.value(18), QString("Map Width               : 2 4"));
        QCOMPARE(lines.value(19), QString("##-----------------"));
        // The 2 eV cell is written as the angle 0.00288146, as in angles(); a zero shift is
        // written as "0".
        QCOMPARE(lines.value(20).split(' ').value(1), QString("0.00288146"));
        QCOMPARE(lines.value(20).split(' ').value(0), QString("0"));
        // Each row ends with a trailing space.
        QVERIFY(lines.value(20).endsWith(' '));
        // 1 + 15 labels + 3 Map Width lines + separator + 3 rows is 23, plus the empty element
        // after the final newline.
        QCOMPARE(lines.size(), 24); // three rows and the end

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        Analyzed2DRes back;
        EMPHeader h;
        QVERIFY(read(f.readAll(), back, h));
        QCOMPARE(h.xOffset, 100);
        QCOMPARE(h.yOffset, 50);
        // Like angles(), the six-digit angle reads back as 1.999998 eV.
        QVERIFY2(qAbs(back.values[1] - 1.999998) < 5e-6,
                 qPrintable(QString::number(back.values[1], 'g', 12)));
        for (int i = 0; i < 12; ++i)
            QVERIFY(qAbs(back.values[i] - map.values[i]) < 1e-5 * std::max(1.0, std::abs(map.values[i])));
    }

    // A map whose angles would all be written as 0 is refused, and the old file stays.
    void refusedWrite_data()
    {
        QTest::addColumn<double>("e0");
        QTest::addColumn<double>("shift");
        QTest::addColumn<QString>("named");
        // 1900 eV is below hc/2d, about 1977.08.
        QTest::newRow("E0 below hc/2d") << 1900.0 << 0.0 << "1900";
        QTest::newRow("no standard: E0 = 0") << 0.0 << 0.0 << "0 eV";
        // 8979 - 7500 = 1479 eV, below the limit, so cell (1, 0) has no angle.
        QTest::newRow("E0 - shift below hc/2d") << 8979.0 << 7500.0 << "1479";
        QTest::newRow("shift not a number") << 8979.0 << qQNaN() << "nan";
    }
    void refusedWrite()
    {
        QFETCH(double, e0);
        QFETCH(double, shift);
        QFETCH(QString, named);
        const QString path = dir.filePath("old.emp");
        QVERIFY(TestSupport::writeTextFile(path, "old\n"));
        Analyzed2DRes map;
        fill(map, 2, 2, [shift](int x, int) { return x == 1 ? shift : 0.0; });
        EMPFile::WriteInfo info;
        info.stdEdgeEnergy = e0;
        info.spacing = Si111;
        QString why;
        QVERIFY(!EMPFile::writable(map, info, &why));
        // The reason must name the offending value and the 1977.08 eV limit.
        QVERIFY2(why.contains(named) && why.contains("1977.08"), qPrintable(why));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("not written"));
        QVERIFY(!EMPFile::write(path, map, info));
        // The refused write leaves the earlier file's content in place.
        QCOMPARE(linesOf(path).value(0), QString("old"));
    }

    void unwritablePath()
    {
        Analyzed2DRes map;
        fill(map, 1, 1, [](int, int) { return 0.0; });
        EMPFile::WriteInfo info;
        info.stdEdgeEnergy = 8979;
        info.spacing = Si111;
        // A plain file named afile makes afile/m.emp a path that cannot be opened.
        QVERIFY(TestSupport::writeTextFile(dir.filePath("afile"), "x"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Can not open"));
        QVERIFY(!EMPFile::write(dir.filePath("afile/m.emp"), map, info));
        // A map with no cells is refused before any file is created, as the check below confirms.
        Analyzed2DRes empty;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("empty"));
        QVERIFY(!EMPFile::write(dir.filePath("e.emp"), empty, info));
        QVERIFY(!QFile::exists(dir.filePath("e.emp")));
    }
};

QTEST_GUILESS_MAIN(TestEmpFile)
#include "tst_empfile.moc"
