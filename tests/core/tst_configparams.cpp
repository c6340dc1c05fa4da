/*
 * Checks the config reader: each line is a key followed by attributes, and INCLUDE reads another
 * file at the point where it appears. Each key keeps its raw attribute text; value() gives the
 * first item of it and matches the key in any case, while exactValue() needs the exact case. All
 * fixtures go into one temporary folder that lives as long as the test object.
 */
#include "core/ConfigParams.h"
#include "support/TestSupport.h"
#include <QtTest>
#include <vector>

class TestConfigParams : public QObject
{
    Q_OBJECT
    QTemporaryDir tmp;
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = tmp.filePath(name);
        // A fixture that cannot be written stops the whole run.
        if (!TestSupport::writeTextFile(path, text))
            qFatal("cannot write fixture");
        return path;
    }
    static QString cantOpen(const QString &p) { return "Can't open config file : " + p; }

  private slots:
    void keyLines()
    {
        const QString other = write("other.cfg", "Shared from-other\nOnlyOther 7\r\n");
        const QString main = write("main.cfg", "# comment line\n"
                                               "\n"
                                               "DataRoot  D:/exp1   # data\n"
                                               "ErrPoints \"D:/my files/err.dat\"\n"
                                               "batch load_I1_files NEW a.tif\n"
                                               "include " +
                                                   other.toUtf8() +
                                                   "\n"
                                                   "Shared from-main\r\n"
                                                   "KEY 'a # b\n"
                                                   "errpoints2 D:/e.dat\n"
                                                   "batch analyzer_exec_2da 1\n"
                                                   "Lone\n");
        ConfigParams c;
        QVERIFY(c.readFile(main));
        QCOMPARE(c.exactValue("DataRoot"), QStringLiteral("D:/exp1"));
        const int i = c.exactKeys.indexOf("DataRoot");
        // The raw attribute keeps its spaces but loses the trailing # comment.
        QCOMPARE(c.exactAttributes.at(i), QStringLiteral("  D:/exp1   "));
        QCOMPARE(c.value("errpoints"), QStringLiteral("D:/my files/err.dat"));
        QCOMPARE(c.allValues("batch"), (QStringList{" load_I1_files NEW a.tif", " analyzer_exec_2da 1"}));
        QCOMPARE(c.value("Shared"), QStringLiteral("from-main")); // later line overrides
        QCOMPARE(c.value("OnlyOther"), QStringLiteral("7"));
        QVERIFY(!c.contains("include"));
        // A quote before # keeps the rest of the line from comment stripping, so the attribute
        // holds "# b" while the value is only the first item 'a.
        QCOMPARE(c.value("KEY"), QStringLiteral("'a"));
        QCOMPARE(c.exactAttributes.at(c.exactKeys.indexOf("KEY")), QStringLiteral(" 'a # b"));
        QCOMPARE(c.exactValue("Errpoints2", "none"), QStringLiteral("none"));
        // A key with no attribute reads as empty, not as the default.
        QCOMPARE(c.value("Lone", "d"), QString(""));
        // The eleven raw lines are the lines that are neither blank nor comments; the include line
        // is kept, and the included file's lines come right after it.
        QCOMPARE(c.rawLines.size(), 11);
        QCOMPARE(c.rawLines.at(3), "include " + other);
        QCOMPARE(c.rawLines.at(4), QStringLiteral("Shared from-other")); // included lines follow
        QCOMPARE(c.rawLines.at(5), QStringLiteral("OnlyOther 7"));
        QCOMPARE(c.configPath, other); // the last file opened
    }
    void includeCycles()
    {
        const QString a = tmp.filePath("ring-a.cfg"), b = tmp.filePath("ring-b.cfg");
        write("ring-a.cfg", "A 1\nINCLUDE " + b.toUtf8() + "\nA2 2\n");
        // INCLUDE matches in any case. ring-b includes ring-a, which is still open, and then
        // itself; both are skipped, so keys come once, depth-first: A, B, B2, A2.
        write("ring-b.cfg", "B 1\nInclude " + a.toUtf8() + "\nINCLUDE " + b.toUtf8() + "\nB2 2\n");
        ConfigParams c;
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QString("Config file %1 is already being read: INCLUDE skipped").arg(a)));
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QString("Config file %1 is already being read: INCLUDE skipped").arg(b)));
        QVERIFY(c.readFile(a));
        QCOMPARE(c.keys(), (QStringList{"A", "B", "B2", "A2"}));
        // the same file may be included again once it is no longer being read
        const QString leaf = write("leaf.cfg", "L 1\n");
        ConfigParams d;
        // Both includes of the leaf are read, since the first has closed before the second starts,
        // so L has two entries.
        QVERIFY(
            d.readFile(write("twice.cfg", "INCLUDE " + leaf.toUtf8() + "\nINCLUDE " + leaf.toUtf8() + "\n")));
        QCOMPARE(d.allValues("L"), (QStringList{" 1", " 1"}));
    }
    void unreadable()
    {
        ConfigParams c;
        const QString missing = tmp.filePath("nope.cfg");
        QTest::ignoreMessage(QtDebugMsg, qPrintable(cantOpen(missing)));
        QVERIFY(!c.readFile(missing));
        QVERIFY(c.configPath.isEmpty());
        QTest::ignoreMessage(QtDebugMsg, qPrintable(cantOpen(tmp.path())));
        QVERIFY(!c.readFile(tmp.path()));     // a folder
        if (QFileInfo::exists("/dev/zero")) { // endless input must not hang the reader
            QTest::ignoreMessage(QtDebugMsg, qPrintable(cantOpen("/dev/zero")));
            QVERIFY(!c.readFile("/dev/zero"));
        }
        QVERIFY(c.keys().isEmpty());

        // INCLUDE without a name and with a missing file: the including file goes on
        const QString f = write("inc-empty.cfg", "INCLUDE\nINCLUDE " + missing.toUtf8() + "\nX 1\n");
        QTest::ignoreMessage(QtDebugMsg, qPrintable(cantOpen("")));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(cantOpen(missing)));
        // A nameless INCLUDE is logged as a failed open of an empty path, and neither failed
        // include stops the including file.
        QVERIFY(c.readFile(f));
        QCOMPARE(c.value("X"), QStringLiteral("1"));
        // After the failed includes, configPath is expected to be empty, although the outer file
        // was read.
        QVERIFY(c.configPath.isEmpty());
    }
    void badContent()
    {
        // The array holds zero bytes, so its length comes from sizeof, minus the terminator.
        static const char binText[] = "Good 1\n\x01\x02\0\0\xff\xfe zz\nAfter 2\n";
        const QByteArray bin(binText, sizeof binText - 1);
        QByteArray longLine(200 * 1024, 'x');
        const QString path = write("bad.cfg", bin + "Huge " + longLine + "\nTail 3\nQuote \"open end\n");
        ConfigParams c;
        // Lines count from 1: Good 1, binary 2, After 3, Huge 4; skipped lines do not stop
        // reading.
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QString("Config file %1: line 2 holds binary data, skipped").arg(path)));
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QString("Config file %1: line 4 is too long, skipped").arg(path)));
        QTest::ignoreMessage(QtDebugMsg,
                             "In a line [ \"open end] item is started from quote but not ended by quote");
        QVERIFY(c.readFile(path));
        QCOMPARE(c.keys(), (QStringList{"Good", "After", "Tail", "Quote"}));
        QCOMPARE(c.value("Quote"), QStringLiteral("open end"));
    }
    void onlyComments()
    {
        ConfigParams c;
        c.set("Pre", "1", " 1", "");
        QVERIFY(c.readFile(write("comments.cfg", "# a\n   \n\t# b\n")));
        // A file holding only comments and blanks leaves keys that were already set in place.
        QCOMPARE(c.keys(), QStringList{"Pre"});
        QVERIFY(c.rawLines.isEmpty());
    }
    void initPicksFile()
    {
        const QString first = write("first.cfg", "Which first\n");
        const QString second = write("second.cfg", "Which second\n");
        const QByteArray f = first.toUtf8(), s = second.toUtf8();
        std::vector<char *> argv = {const_cast<char *>("prog"), const_cast<char *>("-config"),
                                    const_cast<char *>(s.constData()), const_cast<char *>("-c"),
                                    const_cast<char *>(f.constData())};
        ConfigParams c;
        // -config comes first in argv but last in the option list, and its file is the one read;
        // each option's argument is also stored under the option's name.
        c.init(int(argv.size()), argv.data(), true, tmp.filePath("default.cfg"), {"-c", "-config"});
        QCOMPARE(c.value("Which"), QStringLiteral("second")); // the last option named wins
        QCOMPARE(c.exactValue("-c"), first);

        ConfigParams lazy;
        lazy.init(1, argv.data(), false, first, {"-c"});
        QVERIFY(lazy.configPath.isEmpty());
        QVERIFY(!lazy.contains("Which"));
    }
    void setAndSave()
    {
        const QString path = write("save.cfg", "A 1\n");
        ConfigParams c;
        QVERIFY(c.readFile(path));
        QVERIFY(c.setAndSave("B", "2", "2 more", "note"));
        QVERIFY(c.setAndSave("C", "x\ny", "x\ny", "two\nlines"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each save appends one line to the file last read: key, tab, value and attribute joined
        // by a space, tab, " # " and the comment, with newlines turned into spaces.
        QCOMPARE(f.readAll(), QByteArray("A 1\nB\t2 2 more\t # note\nC\tx y x y\t # two lines\n"));
        ConfigParams back;
        QVERIFY(back.readFile(path));
        QCOMPARE(back.value("B"), QStringLiteral("2"));
        // On reading back, value() is the first item, so "x y x y" gives x.
        QCOMPARE(back.value("C"), QStringLiteral("x"));
        QCOMPARE(back.keys(), (QStringList{"A", "B", "C"}));

        ConfigParams noFile;
        // With no file read, nothing is saved and false is returned, but the value is still set in
        // memory.
        QVERIFY(!noFile.setAndSave("K", "v", "v", ""));
        QCOMPARE(noFile.value("K"), QStringLiteral("v"));
    }
    void auxConfigEmptyUntilRead()
    {
        QVERIFY(!AuxConfig.containsExact("USE_SERVER"));
        QCOMPARE(AuxConfig.value("USE_SERVER", "1"), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestConfigParams)
#include "tst_configparams.moc"
