/*
 * Checks how the start-up configuration is chosen and applied without opening a window. fill
 * builds an argv from a row's arguments, lets ConfigParams take the command line and then read the
 * file that startupConfigPath picks. applyStartupKeys copies the keys and options into the
 * DataRoot, BatchRoot and ShowAnalyzer2Button globals and returns the StartupOptions. Those
 * globals outlive each test function, so init puts fixed defaults back before each run, and a row
 * that expects a default only passes if nothing set it.
 */
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "mainwindow/Startup.h"
#include "support/TestSupport.h"
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

// Start-up options and keys, taken in their order and with their case.
class TestStartup : public QObject
{
    Q_OBJECT

    // A store filled as main fills it: the command line, then the chosen file.
    static void fill(ConfigParams &store, const QStringList &args, const QString &programDir)
    {
        // words owns the bytes for the whole call because argv only holds pointers into their
        // buffers; it is filled completely before any pointer is taken, so no reallocation moves
        // them. The first entry stands for the program name, so the row's arguments start at index
        // 1 as in a real argv.
        std::vector<QByteArray> words;
        words.push_back("quorvex");
        for (const QString &a : args)
            words.push_back(a.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &w : words)
            argv.push_back(w.data());
        // The store gets the default file name and the two options that name a file; the rows of
        // configPathPrecedence show -config taking precedence over -c, even when -c comes later.
        store.init(int(argv.size()), argv.data(), false, "config.cfg", {"-c", "-config"});
        // The command line is already in the store here, so startupConfigPath can pick an option's
        // file before falling back to the one beside the program.
        store.readFile(startupConfigPath(store, programDir));
    }
    static void resetGlobals()
    {
        // These are the values a row expects when neither a file nor an option sets them, e.g.
        // "C:/Data".
        DataRoot = "C:/Data";
        BatchRoot = "C:/Data";
        ShowAnalyzer2Button = false;
    }

  private slots:
    // Runs before every test function and every data row, so a global set by one row cannot leak
    // into the next.
    void init() { resetGlobals(); }

    void configPathPrecedence_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each file's only key is DataRoot with its own name, so DataRoot after applying tells
        // which file was read; empty means none was read and DataRoot keeps "C:/Data".
        QTest::addColumn<QString>("expected"); // "beside", "a", "b" or empty
        QTest::newRow("beside the program") << QStringList{} << "beside";
        QTest::newRow("-c") << QStringList{"-c", "A"} << "a";
        QTest::newRow("-config") << QStringList{"-config", "B"} << "b";
        QTest::newRow("-config wins") << QStringList{"-config", "B", "-c", "A"} << "b";
        // -c with no value reads no file at all, not even the one beside the program.
        QTest::newRow("-c without value") << QStringList{"-c"} << "";
    }
    void configPathPrecedence()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString beside = dir.filePath("config.cfg");
        const QString a = dir.filePath("a.cfg"), b = dir.filePath("b.cfg");
        QVERIFY(TestSupport::writeTextFile(beside, "DataRoot beside\n"));
        QVERIFY(TestSupport::writeTextFile(a, "DataRoot a\n"));
        QVERIFY(TestSupport::writeTextFile(b, "DataRoot b\n"));
        // Rows are built before the temporary folder exists, so the placeholders A and B are
        // swapped for real paths here.
        for (QString &arg : args) {
            if (arg == "A")
                arg = a;
            else if (arg == "B")
                arg = b;
        }
        ConfigParams store;
        // ignoreMessage also makes QtTest fail if the message never comes, so this checks that the
        // failed open is reported.
        if (expected.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Can't open config file : "));
        fill(store, args, dir.path());
        applyStartupKeys(store);
        QCOMPARE(DataRoot, expected.isEmpty() ? QString("C:/Data") : expected);
    }

    // No file beside the program and no option: the program goes on with its defaults.
    void noConfigFile()
    {
        QTemporaryDir dir;
        ConfigParams store;
        const QString tried = QDir(dir.path()).absoluteFilePath("config.cfg");
        // The fallback is config.cfg in the program folder as an absolute path, returned even when
        // that file does not exist.
        QCOMPARE(startupConfigPath(store, dir.path()), tried);
        // The message names the file that was tried.
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Can't open config file : " + tried));
        fill(store, {}, dir.path());
        const StartupOptions opt = applyStartupKeys(store);
        QCOMPARE(DataRoot, QString("C:/Data"));
        QVERIFY(!opt.noTranslation && !opt.execBatch && opt.batchFile.isEmpty());
    }

    void startupKeys_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("dataRoot");
        QTest::addColumn<QString>("batchRoot");
        QTest::addColumn<bool>("showA2B");
        QTest::newRow("keys") << QByteArray("DataRoot /d1\nBatchRoot /b1\nShowAnalyzer2Button 1\n")
                              << QStringList{} << "/d1"
                              << "/b1" << true;
        // -d and -br override the file's keys; ShowAnalyzer2Button is set nowhere and stays false.
        QTest::newRow("options win") << QByteArray("DataRoot /d1\nBatchRoot /b1\n")
                                     << QStringList{"-d", "/d2", "-br", "/b2"} << "/d2"
                                     << "/b2" << false;
        // Keys are matched with their case, so these spellings are ignored and every default
        // stays.
        QTest::newRow("keys match their case")
            << QByteArray("dataroot /d1\nBATCHROOT /b1\nshowanalyzer2button 1\n") << QStringList{}
            << "C:/Data"
            << "C:/Data" << false;
        // -showA2B given without a value hides the button even though the file sets it to 1.
        QTest::newRow("-showA2B without value hides")
            << QByteArray("ShowAnalyzer2Button 1\n") << QStringList{"-showA2B"} << "C:/Data"
            << "C:/Data" << false;
        QTest::newRow("-showA2B 1 shows")
            << QByteArray("ShowAnalyzer2Button 0\n") << QStringList{"-showA2B", "1"} << "C:/Data"
            << "C:/Data" << true;
        // A value that is not an integer leaves the button hidden.
        QTest::newRow("not an integer")
            << QByteArray("ShowAnalyzer2Button yes\n") << QStringList{} << "C:/Data"
            << "C:/Data" << false;
    }
    void startupKeys()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, args);
        QFETCH(QString, dataRoot);
        QFETCH(QString, batchRoot);
        QFETCH(bool, showA2B);
        QTemporaryDir dir;
        const QString cfg = dir.filePath("my.cfg");
        QVERIFY(TestSupport::writeTextFile(cfg, file));
        ConfigParams store;
        // -c and the row's file come first, so the row's own options are applied on top of that
        // file.
        fill(store, QStringList{"-c", cfg} + args, dir.path());
        applyStartupKeys(store);
        QCOMPARE(DataRoot, dataRoot);
        QCOMPARE(BatchRoot, batchRoot);
        QCOMPARE(ShowAnalyzer2Button, showA2B);
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("noTranslation");
        QTest::addColumn<QString>("batchFile");
        QTest::addColumn<bool>("exec");
        QTest::newRow("none") << QStringList{} << false << "" << false;
        QTest::newRow("-e") << QStringList{"-e"} << true << "" << false;
        QTest::newRow("-b -x") << QStringList{"-b", "f.bat", "-x"} << false << "f.bat" << true;
        // -b followed by an option takes no value, yet the -x after it still counts.
        QTest::newRow("-b without value") << QStringList{"-b", "-x"} << false << "" << true;
        // Option names are matched with their case, so -E and -X set nothing.
        QTest::newRow("case matters") << QStringList{"-E", "-X"} << false << "" << false;
    }
    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, noTranslation);
        QFETCH(QString, batchFile);
        QFETCH(bool, exec);
        QTemporaryDir dir;
        // A blank file beside the program is always found, so no open message appears and only the
        // options vary between rows.
        QVERIFY(TestSupport::writeTextFile(dir.filePath("config.cfg"), "\n"));
        ConfigParams store;
        fill(store, args, dir.path());
        const StartupOptions opt = applyStartupKeys(store);
        QCOMPARE(opt.noTranslation, noTranslation);
        QCOMPARE(opt.batchFile, batchFile);
        QCOMPARE(opt.execBatch, exec);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
