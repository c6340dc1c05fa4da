#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// The real program started headless: configuration, batch entries and the exit status.
class TestProgram : public QObject
{
    Q_OBJECT
    QString bin;

    using Run = ProgramRun::Result;
    Run run(const QStringList &args, const QString &workDir) const
    {
        return ProgramRun::run(bin, args, workDir, 60000);
    }

  private slots:
    void initTestCase()
    {
        bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
    }

    // The Japanese translation built beside the program translates texts, never values.
    void translation()
    {
        QTranslator t;
        QVERIFY(t.load(QFileInfo(bin).dir().filePath("Quorvex_ja_JP.qm")));
        const QString stats = t.translate("Body", "Show Stats");
        QVERIFY(!stats.isEmpty() && stats != "Show Stats");
        QVERIFY(!t.translate("BatchCtrl", "Stop").isEmpty());
        for (const char *value : {"Cu", "K", "10", "0.0", "A00", "-20"})
            QVERIFY2(t.translate("Body", value).isEmpty(), value);
    }

    void startupBatchQuits()
    {
        QTemporaryDir dir;
        const QString cfg = dir.filePath("q.cfg");
        QVERIFY(TestSupport::writeTextFile(cfg, "# start and leave\nbatch quit\n"));
        const Run r = run({"-e", "-c", cfg}, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.output.contains("Can't open config file"));
    }

    // Without any configuration the program says so and runs on its defaults; the batch
    // given with -b and -x runs after the (empty) start-up batch.
    void noConfigAndCommandLineBatch()
    {
        QTemporaryDir dir;
        const QString bat = dir.filePath("f.bat");
        QVERIFY(TestSupport::writeTextFile(bat, "quit\n"));
        const Run r = run({"-e", "-b", bat, "-x"}, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output));
        QCOMPARE(r.exitCode, 0);
        const QString tried = QFileInfo(bin).dir().absoluteFilePath("config.cfg");
        QVERIFY2(r.output.contains("Can't open config file : " + tried), qPrintable(r.output));
        // Nothing is opened by an empty name on a clean start.
        QVERIFY2(!r.output.contains("No file name specified"), qPrintable(r.output));
        QVERIFY2(!r.output.contains("Can't Open \"\""), qPrintable(r.output));
    }

    // The start-up batch runs before the -x batch; commands without action show on the
    // debug output.
    void batchOrder()
    {
        QTemporaryDir dir;
        const QString cfg = dir.filePath("q.cfg");
        const QString bat = dir.filePath("f.bat");
        QVERIFY(TestSupport::writeTextFile(cfg, "batch analyzer_select_main_mode_sumUp probe_startup\n"));
        QVERIFY(TestSupport::writeTextFile(bat, "analyzer_select_main_mode_sumUp probe_second\nquit\n"));
        const Run r = run({"-e", "-c", cfg, "-b", bat, "-x"}, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output));
        QCOMPARE(r.exitCode, 1); // both lines took the error path
        const int first = r.output.indexOf("probe_startup");
        const int second = r.output.indexOf("probe_second");
        QVERIFY2(first >= 0 && second > first, qPrintable(r.output));
    }

    // The exit status tells a script how the batch went; the last line on the error output
    // names how many lines failed and the first of them. %1 is a folder that does not exist.
    void exitStatus_data()
    {
        QTest::addColumn<QString>("startup");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("lastError");

        QTest::newRow("clean") << ""
                               << "Use_I0 1\n:echo fine\nquit\n"
                               << 0 << "";
        QTest::newRow("clean inside a comment block")
            << ""
            << ":rem_start\nanalyzer_select_main_mode_sumUp 1\n:rem_end\nquit\n"
            << 0 << "";
        QTest::newRow("unknown word") << ""
                                      << "lod_I1_files a b\nUse_I0 1\nquit\n"
                                      << 1 << "Batch: 1 line failed, the first: lod_I1_files a b";
        QTest::newRow("error path") << ""
                                    << "analyzer_select_main_mode_sumUp 1\nquit\n"
                                    << 1
                                    << "Batch: 1 line failed, the first: analyzer_select_main_mode_sumUp 1";
        QTest::newRow("spectra not written") << ""
                                             << "save_spectra %1/x\nquit\n"
                                             << 1 << "Batch: 1 line failed, the first: save_spectra %1/x";
        QTest::newRow("image not written") << ""
                                           << "save_image %1/x\nquit\n"
                                           << 1 << "Batch: 1 line failed, the first: save_image %1/x";
        QTest::newRow("map not written") << ""
                                         << "calib_save_map %1/x\nquit\n"
                                         << 1 << "Batch: 1 line failed, the first: calib_save_map %1/x";
        QTest::newRow("start-up line counts first") << "batch nonsense_word\n"
                                                    << "bogus 2\nanalyzer_select_main_mode_sumUp\nquit\n"
                                                    << 1 << "Batch: 3 lines failed, the first: nonsense_word";
    }
    void exitStatus()
    {
        QFETCH(QString, startup);
        QFETCH(QString, batch);
        QFETCH(int, status);
        QFETCH(QString, lastError);
        QTemporaryDir dir;
        const QString missing = dir.filePath("no/such/folder");
        const QString cfg = dir.filePath("q.cfg");
        const QString bat = dir.filePath("f.bat");
        QVERIFY(TestSupport::writeTextFile(cfg, startup.toUtf8()));
        QVERIFY(TestSupport::writeTextFile(bat, QString(batch).replace("%1", missing).toUtf8()));
        const Run r = run({"-e", "-c", cfg, "-b", bat, "-x"}, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output));
        QCOMPARE(r.exitCode, status);
        const QStringList lines = r.errors.split('\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        if (lastError.isEmpty())
            QVERIFY2(!r.errors.contains("Batch:"), qPrintable(r.errors.right(2000)));
        else
            QCOMPARE(lines.last(), QString(lastError).replace("%1", missing));
    }

    // With -x, a batch file that cannot be read ends the program at once with status 2; the
    // start-up batch does not run either.
    void unreadableBatchFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.bat"
                                 << "No such file or directory";
        QTest::newRow("folder") << "."
                                << "Not a regular file";
    }
    void unreadableBatchFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString cfg = dir.filePath("q.cfg");
        const QString marker = dir.filePath("ran.dat");
        QVERIFY(TestSupport::writeTextFile(cfg, ("batch save_spectra " + marker + "\n").toUtf8()));
        const Run r = run({"-e", "-c", cfg, "-b", name, "-x"}, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output));
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.errors.contains(QStringLiteral("Can't read batch file %1: %2\n").arg(name, reason)),
                 qPrintable(r.errors));
        QVERIFY(QDir(dir.path()).entryList({"ran*"}).isEmpty());
    }

    // Without -x an unreadable batch file leaves the editor empty and the program runs on.
    void unreadableBatchFileWithoutExec()
    {
        QTemporaryDir dir;
        const QString cfg = dir.filePath("q.cfg");
        QVERIFY(TestSupport::writeTextFile(cfg, "batch quit\n"));
        const Run r = run({"-e", "-c", cfg, "-b", "missing.bat"}, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.errors.contains("not a readable batch file"), qPrintable(r.errors));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
