#include "calibration/TiffReadBack.h"
#include "support/ProgramRun.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// The real program runs a 2-D analysis from a batch over a generated stack with a known
// edge per block, auto-saves the maps and quits; the saved TIFF holds the known values.
class TestAnalysisRun : public QObject
{
    Q_OBJECT
    QString bin;

    static SyntheticStack::Params stackParams()
    {
        SyntheticStack::Params p;
        p.width = 30;
        p.height = 30;
        p.blockWidth = 15;
        p.blockHeight = 15;
        p.energyStart = 8900;
        p.energyStep = 2;
        p.energyCount = 101;
        p.edgeEnergy = 8979;
        p.edgeStepX = 12; // right block: 8991 eV
        p.jump = 1.2;
        p.i0Slope = 0.001;
        return p;
    }

    // A reference spectrum of the generator's shape with its edge at e0.
    static QByteArray reference(const SyntheticStack::Params &p, double e0)
    {
        QByteArray out;
        for (int k = 0; k < p.energyCount; ++k) {
            const double e = p.energyStart + k * p.energyStep;
            const double mu = p.preEdgeMu + p.jump * (0.5 + std::atan((e - e0) / p.edgeWidth) / M_PI);
            out += QByteArray::number(e, 'f', 4) + " " + QByteArray::number(mu, 'g', 10) + "\n";
        }
        return out;
    }

    // Energy rules, I0 and bins for the generated stack, then (with load) both stacks.
    static QStringList setupLines(const SyntheticStack &stack, bool load)
    {
        QStringList lines = SyntheticStack::energyRuleLines();
        lines << "set_fluo_type 0"
              << "Suggest_Elm 1"
              << "set_view_w 7"
              << "set_view_h 7"
              << "set_analyze_w 7"
              << "set_analyze_h 7";
        if (load)
            lines << "load_I1_files_of_pattern NEW $DataRoot$/ " + stack.i1Wildcard()
                  << "load_I0_files_of_pattern new $DataRoot$/ " + stack.i0Wildcard();
        return lines;
    }

    static QStringList dEdgeLines()
    {
        return {"analyzer_select_analysis_mode 5", "analyzer_sub_mode 0 1 0 0 0 0",
                "analyzer_dEdge_select_mode_midp"};
    }

  private slots:
    void initTestCase()
    {
        bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
    }

    void run_data()
    {
        QTest::addColumn<QStringList>("analysis");
        QTest::addColumn<QString>("tiff");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("tolerance");
        // Edges at 8979 and 8991 eV: the shifts differ by 12 eV within one energy step.
        QTest::newRow("dEdge") << dEdgeLines() << "DEdge-Tiff/res2DA-s1.tiff" << 8979.0 << 8991.0 << 2.0;
        // Fraction of the first reference: the left block is it, the right one is the other.
        QTest::newRow("LCF") << QStringList{"analyzer_select_analysis_mode 0",
                                            "analyzer_sub_mode 0 0 1 0 0 0",
                                            "analyzer_set_LCF_std 0 1 0 $DataRoot$/r0.dat 0",
                                            "analyzer_set_LCF_std 1 1 0 $DataRoot$/r1.dat 0",
                                            "analyzer_set_LCF_range 8900 9100"}
                             << "LCF0-Ratio-Tiff/res2DA-s1.tiff" << 1.0 << 0.0 << 0.05;
    }
    void run()
    {
        QFETCH(QStringList, analysis);
        QFETCH(QString, tiff);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, tolerance);
        QTemporaryDir dir;
        const QString data = dir.filePath("data"), out = dir.filePath("out");
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(out));
        const SyntheticStack stack(stackParams());
        QVERIFY(stack.write(data));
        QVERIFY(TestSupport::writeTextFile(data + "/r0.dat", reference(stack.params(), 8979)));
        QVERIFY(TestSupport::writeTextFile(data + "/r1.dat", reference(stack.params(), 8991)));

        QStringList lines = setupLines(stack, true);
        lines << analysis;
        lines << "analyzer_set_ratio_scale_min -20"
              << "analyzer_set_ratio_scale_max 40"
              << "analyzer_2da_auto_save 1"
              << "analyzer_2da_save_base_folder " + out << "analyzer_exec_2da s1"
              << "quit";
        QVERIFY(TestSupport::writeTextFile(dir.filePath("run.bat"), lines.join('\n').toUtf8() + "\n"));
        const ProgramRun::Result r = ProgramRun::run(
            bin, {"-e", "-d", data, "-c", dir.filePath("none.cfg"), "-b", dir.filePath("run.bat"), "-x"},
            dir.path(), 120000);
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(!r.output.contains("Err:"), qPrintable(r.output.right(3000)));

        const TiffReadBack t(QDir(out).filePath(tiff));
        QVERIFY2(t.ok, qPrintable(r.output.right(3000)));
        const double lo = -20, hi = 40;
        // The scan covers the view window: two points across, rows as the window allows.
        QCOMPARE(t.width, 2);
        for (int row = 0; row < t.height; ++row) {
            const double l = lo + t.at(0, row) / 65535.0 * (hi - lo),
                         rv = lo + t.at(1, row) / 65535.0 * (hi - lo);
            // Edge shifts are taken against the window's edge energy, the same for every
            // point: the difference between the blocks is the known one.
            const bool relative = tiff.startsWith("DEdge");
            const double dl = relative ? l - rv : l, dr = relative ? 0 : rv;
            const double el = relative ? left - right : left, er = relative ? 0 : right;
            QVERIFY2(std::abs(dl - el) <= tolerance && std::abs(dr - er) <= tolerance,
                     qPrintable(QString("left %1 (%2), right %3 (%4)").arg(l).arg(left).arg(rv).arg(right)));
        }
    }

    // Work the batch asked for and that was not done fails its line: the program exits 1
    // and its last line on the error output names it; the debug output says why. The batch
    // goes on all the same, and results that could not go to the base folder are in the
    // working folder. A clean run exits 0.
    void notDone_data()
    {
        QTest::addColumn<bool>("load");
        QTest::addColumn<QStringList>("before"); // lines just before the run
        QTest::addColumn<QString>("blocker");    // a file made in the test's folder first
        QTest::addColumn<QString>("base");       // base folder, relative to the test's folder
        QTest::addColumn<QString>("said");       // on the debug output; %1 the test's folder
        QTest::addColumn<QString>("results");    // folder of the maps, relative; empty: none
        const QString notRun = "2-D run not started: ";
        QTest::newRow("clean run") << true << QStringList{} << ""
                                   << "out"
                                   << ""
                                   << "out";
        QTest::newRow("area outside the image")
            << true << QStringList{"select_region 100 100 120 120"} << ""
            << "out" << notRun + "the scan area (100, 100, 20 x 20) lies outside the image (30 x 30)"
            << "";
        QTest::newRow("zero-size area") << true << QStringList{"select_region 10 10 10 10"} << ""
                                        << "out" << notRun + "the scan area (10, 10, 0 x 0) is empty"
                                        << "";
        QTest::newRow("no frames loaded") << false << QStringList{} << ""
                                          << "out" << notRun + "no frames loaded"
                                          << "";
        QTest::newRow("no analysis chosen") << true << QStringList{"analyzer_sub_mode 0 0 0 0 0 0"} << ""
                                            << "out" << notRun + "no analysis chosen"
                                            << "";
        const QString cannot = "Auto save: can not use the base folder %1/";
        const QString fallBack = "; the results go to the working folder %1";
        QTest::newRow("base folder is a file") << true << QStringList{} << "f"
                                               << "f" << cannot + "f : it is a file" + fallBack << ".";
        QTest::newRow("base folder under a file")
            << true << QStringList{} << "f"
            << "f/out" << cannot + "f/out : it lies under the file %1/f" + fallBack << ".";
        const QString longName = "out/" + QString(300, 'x');
        QTest::newRow("base folder too long")
            << true << QStringList{} << "" << longName
            << cannot + longName + " : File name too long" + fallBack << ".";
    }
    void notDone()
    {
        QFETCH(bool, load);
        QFETCH(QStringList, before);
        QFETCH(QString, blocker);
        QFETCH(QString, base);
        QFETCH(QString, said);
        QFETCH(QString, results);
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        QVERIFY(QDir().mkpath(data));
        const SyntheticStack stack(stackParams());
        QVERIFY(stack.write(data));
        if (!blocker.isEmpty())
            QVERIFY(TestSupport::writeTextFile(dir.filePath(blocker), "x"));

        const QString runLine = "analyzer_exec_2da s1";
        QStringList lines = setupLines(stack, load);
        lines << dEdgeLines() << before;
        lines << "analyzer_2da_auto_save 1"
              << "analyzer_2da_save_base_folder " + dir.filePath(base) << runLine;
        // The batch goes on after a line that failed: else it would never quit.
        lines << "quit";
        QVERIFY(TestSupport::writeTextFile(dir.filePath("run.bat"), lines.join('\n').toUtf8() + "\n"));
        const ProgramRun::Result r = ProgramRun::run(
            bin, {"-e", "-d", data, "-c", dir.filePath("none.cfg"), "-b", dir.filePath("run.bat"), "-x"},
            dir.path(), 120000);
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));

        const QString last = r.errors.trimmed().section('\n', -1);
        if (said.isEmpty()) {
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(!r.errors.contains("Batch:"), qPrintable(last));
        } else {
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(last, "Batch: 1 line failed, the first: " + runLine);
            QVERIFY2(r.output.contains(said.arg(dir.path())), qPrintable(r.output.right(3000)));
        }
        QStringList made;
        for (const QString &f : {QString("out"), QString(".")})
            for (const QString &sub :
                 {QString("DEdge-Png/res2DA-s1.png"), QString("DEdge-Tiff/res2DA-s1.tiff")})
                if (QFile::exists(QDir(dir.filePath(f)).filePath(sub)))
                    made << f + "/" + sub;
        QStringList expected;
        if (!results.isEmpty())
            expected << results + "/DEdge-Png/res2DA-s1.png" << results + "/DEdge-Tiff/res2DA-s1.tiff";
        QCOMPARE(made, expected);
    }
};

QTEST_MAIN(TestAnalysisRun)
#include "tst_analysisrun.moc"
