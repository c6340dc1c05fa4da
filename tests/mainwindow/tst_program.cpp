#include <QtTest>
#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include <QTemporaryDir>
#include <QTranslator>

// The real program started headless: configuration, batch entries and the exit status.
class TestProgram : public QObject {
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
        QCOMPARE(r.exitCode, 0);
        const int first = r.output.indexOf("probe_startup");
        const int second = r.output.indexOf("probe_second");
        QVERIFY2(first >= 0 && second > first, qPrintable(r.output));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
