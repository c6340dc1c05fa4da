#include "support/ProgramRun.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include "support/TiffFixtures.h"
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// The real program run headless from a batch over a generated stack: it loads both stacks
// with the energy taken from the file names, moves the cursor, saves the spectrum there and
// quits. The saved edge energy must match the generator's truth.
class TestBatchRun : public QObject
{
    Q_OBJECT
    QString bin;

    using Run = ProgramRun::Result;
    Run run(const QStringList &args, const QString &workDir) const
    {
        return ProgramRun::run(bin, args, workDir, 120000);
    }

    // The edge energy written in a saved spectrum ("# midx : <eV>"); NaN when absent.
    static double edgeOf(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return qQNaN();
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine());
            if (line.startsWith("# midx")) {
                bool ok = false;
                const double v = line.section(':', 1).trimmed().toDouble(&ok);
                return ok ? v : qQNaN();
            }
        }
        return qQNaN();
    }

    static QString lastErrorLine(const Run &r) { return r.errors.trimmed().section('\n', -1); }

    // Points of a saved spectrum: its lines that are not comments.
    static int dataLines(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return -1;
        int n = 0;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (!line.isEmpty() && !line.startsWith('#'))
                ++n;
        }
        return n;
    }

    // A small stack for the runs that only check what a load leaves behind.
    static SyntheticStack::Params smallParams()
    {
        SyntheticStack::Params p;
        p.width = 16;
        p.height = 8;
        p.energyStart = 8950;
        p.energyStep = 2;
        p.energyCount = 30;
        p.edgeEnergy = 8979;
        return p;
    }

    static SyntheticStack::Params stackParams()
    {
        SyntheticStack::Params p;
        p.width = 32;
        p.height = 16;
        p.blockWidth = 16;
        p.blockHeight = 16;
        p.energyStart = 8900;
        p.energyStep = 2;
        p.energyCount = 101;
        p.edgeEnergy = 8979;
        p.edgeStepX = 12; // right block: 8991 eV
        p.jump = 1.2;
        p.i0Slope = 0.001;
        return p;
    }

  private slots:
    void initTestCase()
    {
        bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
    }

    // Through "-b ... -x" and through "batch" lines of the configuration file.
    void edgeAtTheCursor_data()
    {
        QTest::addColumn<bool>("fromConfig");
        QTest::newRow("batch file") << false;
        QTest::newRow("configuration") << true;
    }
    void edgeAtTheCursor()
    {
        QFETCH(bool, fromConfig);
        QTemporaryDir dir;
        const QString data = dir.filePath("data"), out = dir.filePath("out");
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(out));
        const SyntheticStack stack(stackParams());
        QVERIFY(stack.write(data));

        QStringList lines = SyntheticStack::energyRuleLines();
        lines << "set_fluo_type 0"
              << "set_band_w 2"
              << "set_band_h 2"
              << "load_I1_files_of_pattern NEW $DataRoot$/ " + stack.i1Wildcard()
              << "load_I0_files_of_pattern new $DataRoot$/ " + stack.i0Wildcard() << "move_position 5 8"
              << "save_spectra \"" + out + "/left.dat\""
              << "move_position 24 8"
              << "save_spectra \"" + out + "/right.dat\""
              << "quit";
        QStringList args{"-e", "-d", data};
        if (fromConfig) {
            QByteArray cfg;
            for (const QString &l : lines)
                cfg += "batch " + l.toUtf8() + "\n";
            QVERIFY(TestSupport::writeTextFile(dir.filePath("q.cfg"), cfg));
            args << "-c" << dir.filePath("q.cfg");
        } else {
            QVERIFY(TestSupport::writeTextFile(dir.filePath("run.bat"), lines.join('\n').toUtf8() + "\n"));
            args << "-c" << dir.filePath("none.cfg") << "-b" << dir.filePath("run.bat") << "-x";
        }
        const Run r = run(args, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));
        QCOMPARE(r.exitCode, 0);

        const struct {
            const char *base;
            int x, y;
        } cursors[] = {{"left", 5, 8}, {"right", 24, 8}};
        for (const auto &c : cursors) {
            const QStringList saved = QDir(out).entryList({QString("%1-*-T.dat").arg(c.base)}, QDir::Files);
            QVERIFY2(saved.size() == 1,
                     qPrintable(QDir(out).entryList().join(' ') + "\n" + r.output.right(3000)));
            // The position of the spectrum is part of its name.
            QVERIFY2(saved.first().startsWith(QString("%1-%2-%3-").arg(c.base).arg(c.x).arg(c.y)),
                     qPrintable(saved.first()));
            const double edge = edgeOf(QDir(out).filePath(saved.first()));
            const double truth = stack.truthAt(c.x, c.y).edgeEnergy;
            QVERIFY2(qAbs(edge - truth) <= stack.params().energyStep,
                     qPrintable(QString("%1: edge %2, truth %3").arg(c.base).arg(edge).arg(truth)));
        }
    }

    // Loads that read nothing still complete, so the batch reaches its quit: a folder without
    // a matching file, a missing folder, names that do not exist, a load without names and a
    // run with no frames to scan. The load that named a file it could not read and the run
    // that could not start count as failed.
    void emptyLoadsComplete()
    {
        QTemporaryDir dir;
        const QString bat = dir.filePath("run.bat");
        QVERIFY(TestSupport::writeTextFile(bat, "load_I1_files_of_pattern NEW $DataRoot$/ *.tif\n"
                                                "load_I0_files_of_pattern NEW $DataRoot$/missing/ *.tif\n"
                                                "load_I1_files NEW nothing-here.tif\n"
                                                "load_I0_files NEW\n"
                                                "analyzer_exec_2da tag\n"
                                                "quit\n"));
        const Run r =
            run({"-e", "-c", dir.filePath("none.cfg"), "-d", dir.path(), "-b", bat, "-x"}, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(lastErrorLine(r),
                 QString("Batch: 4 lines failed, the first: load_I1_files_of_pattern NEW $DataRoot$/ *.tif"));
    }

    // A load that names or matches files it cannot read makes its line fail, so an unattended
    // run exits 1 and names it last; the frames that read are kept and the batch goes on.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("damage"); // which file of the stack is spoilt, and how
        QTest::addColumn<QStringList>("loads");
        QTest::addColumn<QString>("failed"); // the line named; empty for a clean run
        QTest::addColumn<int>("points");     // of the spectrum saved after the loads

        const SyntheticStack stack(smallParams());
        const int n = stack.params().energyCount;
        const QString i1 = "load_I1_files_of_pattern NEW $DataRoot$/ " + stack.i1Wildcard();
        const QString i0 = "load_I0_files_of_pattern NEW $DataRoot$/ " + stack.i0Wildcard();
        const QString i0ByName = "load_I0_files NEW " + stack.i0Files("data").join(' ');
        const QString nope1 = "load_I1_files NEW nope1.tif nope2.tif";
        const QString nope0 = "load_I0_files add nope0.tif";
        // Without a trailing separator the folder and the names run together.
        const QString runTogether = "load_I1_files_of_pattern ADD $DataRoot$ " + stack.i1Wildcard();
        QTest::newRow("clean") << "" << QStringList{i1, i0} << "" << n;
        QTest::newRow("random bytes, I1 pattern") << "i1 random" << QStringList{i1, i0} << i1 << n - 1;
        QTest::newRow("random bytes, I0 pattern") << "i0 random" << QStringList{i1, i0} << i0 << n;
        QTest::newRow("cut short, I0 by name") << "i0 cut" << QStringList{i1, i0ByName} << i0ByName << n;
        QTest::newRow("no such I1 files") << "" << QStringList{nope1, i1, i0} << nope1 << n;
        QTest::newRow("no such I0 file") << "" << QStringList{i1, i0, nope0} << nope0 << n;
        QTest::newRow("pattern of unreadable names")
            << "" << QStringList{i1, i0, runTogether} << runTogether << n;

        // A pattern load that finds nothing to load: the folder is missing or a file, or no
        // name matches. A NEW load of nothing empties its stack, so it comes before the good one.
        const auto pattern = [](const char *stackName, const char *mode, const QString &rest) {
            return QString("load_%1_files_of_pattern %2 %3").arg(stackName, mode, rest);
        };
        const QString missingI1New = pattern("I1", "NEW", "/no/such/folder/ " + stack.i1Wildcard());
        const QString missingI1Add = pattern("I1", "ADD", "$DataRoot$/missing/ " + stack.i1Wildcard());
        const QString missingI0New = pattern("I0", "new", "$DataRoot$/missing/ " + stack.i0Wildcard());
        const QString missingI0Add = pattern("I0", "add", "/no/such/folder/ " + stack.i0Wildcard());
        const QString fileAsFolder = pattern("I1", "ADD", "$DataRoot$/" + stack.i1FileName(0) + "/ *.tif");
        const QString noMatch = pattern("I1", "ADD", "$DataRoot$/ " + stack.i1Wildcard() + "f");
        QTest::newRow("no such folder, I1 NEW")
            << "" << QStringList{missingI1New, i1, i0} << missingI1New << n;
        QTest::newRow("no such folder, I1 ADD")
            << "" << QStringList{i1, i0, missingI1Add} << missingI1Add << n;
        QTest::newRow("no such folder, I0 NEW")
            << "" << QStringList{i1, missingI0New, i0} << missingI0New << n;
        QTest::newRow("no such folder, I0 ADD")
            << "" << QStringList{i1, i0, missingI0Add} << missingI0Add << n;
        QTest::newRow("a file as the folder") << "" << QStringList{i1, i0, fileAsFolder} << fileAsFolder << n;
        QTest::newRow("no name matches") << "" << QStringList{i1, i0, noMatch} << noMatch << n;
        // The later half of the I1 files lies in a second folder: NEW and ADD make the stack.
        QTest::newRow("clean, NEW and ADD from two folders")
            << "i1 split"
            << QStringList{i1, pattern("I1", "ADD", "$DataRoot$/more/ " + stack.i1Wildcard()), i0} << "" << n;
    }
    void loadFailures()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, loads);
        QFETCH(QString, failed);
        QFETCH(int, points);
        QTemporaryDir dir;
        const QString data = dir.filePath("data"), out = dir.filePath("out");
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(out));
        const SyntheticStack stack(smallParams());
        QVERIFY(stack.write(data));
        const int spoilt = 10;
        if (damage.endsWith("random")) {
            QRandomGenerator rng(11);
            QByteArray bytes(300, '\0');
            for (char &c : bytes)
                c = char(rng.bounded(256));
            const QString f = damage.startsWith("i1") ? stack.i1FileName(spoilt) : stack.i0FileName(spoilt);
            QVERIFY(TiffFixtures::writeBytes(QDir(data).filePath(f), bytes));
        } else if (damage == "i0 cut") {
            QFile f(QDir(data).filePath(stack.i0FileName(spoilt)));
            QVERIFY(f.resize(f.size() / 2));
        } else if (damage == "i1 split") {
            QDir d(data);
            QVERIFY(d.mkdir("more"));
            for (int k = stack.params().energyCount / 2; k < stack.params().energyCount; ++k)
                QVERIFY(d.rename(stack.i1FileName(k), "more/" + stack.i1FileName(k)));
        }

        QStringList lines = SyntheticStack::energyRuleLines();
        lines << "set_fluo_type 0" << loads << "move_position 4 4"
              << "save_spectra \"" + out + "/p.dat\""
              << "quit";
        const QString bat = dir.filePath("run.bat");
        QVERIFY(TestSupport::writeTextFile(bat, lines.join('\n').toUtf8() + "\n"));
        const Run r = run({"-e", "-c", dir.filePath("none.cfg"), "-d", data, "-b", bat, "-x"}, dir.path());
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));
        if (failed.isEmpty()) {
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(!r.errors.contains("Batch:"), qPrintable(r.errors.right(2000)));
        } else {
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(lastErrorLine(r), "Batch: 1 line failed, the first: " + failed);
        }

        // The lines after the load still ran, over every frame that could be read.
        const QStringList saved = QDir(out).entryList({"p-*-T.dat"}, QDir::Files);
        QVERIFY2(saved.size() == 1,
                 qPrintable(QDir(out).entryList().join(' ') + "\n" + r.output.right(3000)));
        QCOMPARE(dataLines(QDir(out).filePath(saved.first())), points);
    }
};

QTEST_GUILESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
