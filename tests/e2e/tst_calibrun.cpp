#include "support/EmpFixtures.h"
#include "support/ProgramRun.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The real program run headless: a batch loads a stack whose right block has its edge 5 eV
// above the left one, loads an energy-shift map file (written here from the Bragg law) that
// holds those shifts, and saves the spectra at both blocks. Both saved spectra have their
// edge on the common edge.
class TestCalibRun : public QObject
{
    Q_OBJECT
    QString bin;

    static SyntheticStack::Params stackParams()
    {
        SyntheticStack::Params p;
        p.width = 32;
        p.height = 16;
        p.blockWidth = 16;
        p.blockHeight = 16;
        p.energyStart = 8930;
        p.energyStep = 1;
        p.energyCount = 101;
        p.edgeEnergy = 8979;
        p.edgeStepX = 5; // right block: 8984 eV
        p.edgeWidth = 1.5;
        p.i0Slope = 0.001;
        return p;
    }

    // The edge of a saved spectrum on its written (corrected) energy axis: "# midx" is the
    // edge on the frames' energies, the first row's energy is the first frame's less the shift.
    static double correctedEdge(const QString &file, double firstEnergy)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return qQNaN();
        double midx = qQNaN(), first = qQNaN();
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.startsWith("# midx")) {
                midx = line.section(':', 1).trimmed().toDouble();
            } else if (!line.startsWith('#') && !line.isEmpty()) {
                first = line.section('\t', 0, 0).toDouble();
                break;
            }
        }
        return midx - (firstEnergy - first);
    }

  private slots:
    void initTestCase()
    {
        bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
    }

    void correctedByTheMap()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath("data"), out = dir.filePath("out");
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(out));
        const SyntheticStack stack(stackParams());
        QVERIFY(stack.write(data));
        EmpFixtures::Map m;
        m.width = 32;
        m.height = 16;
        m.shift = [&stack](int x, int y) { return stack.truthAt(x, y).edgeEnergy - 8979; };
        QVERIFY(TestSupport::writeTextFile(dir.filePath("shift.emp"), EmpFixtures::text(m)));

        QStringList lines = SyntheticStack::energyRuleLines();
        lines << "set_band_w 2"
              << "set_band_h 2"
              << "load_I1_files_of_pattern NEW $DataRoot$/ " + stack.i1Wildcard()
              << "load_I0_files_of_pattern NEW $DataRoot$/ " + stack.i0Wildcard()
              << "calib_load_map \"" + dir.filePath("shift.emp") + "\""
              << "move_position 5 8"
              << "save_spectra \"" + out + "/left.dat\""
              << "move_position 24 8"
              << "save_spectra \"" + out + "/right.dat\""
              << "quit";
        QVERIFY(TestSupport::writeTextFile(dir.filePath("run.bat"), lines.join('\n').toUtf8() + "\n"));
        const ProgramRun::Result r = ProgramRun::run(
            bin, {"-e", "-d", data, "-c", dir.filePath("none.cfg"), "-b", dir.filePath("run.bat"), "-x"},
            dir.path(), 120000);
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));
        QCOMPARE(r.exitCode, 0);

        for (const char *base : {"left", "right"}) {
            const QStringList saved = QDir(out).entryList({QString("%1-*-T.dat").arg(base)}, QDir::Files);
            QVERIFY2(saved.size() == 1,
                     qPrintable(QDir(out).entryList().join(' ') + "\n" + r.output.right(3000)));
            const double edge = correctedEdge(QDir(out).filePath(saved.first()), stack.energy(0));
            QVERIFY2(qAbs(edge - 8979) < 0.1,
                     qPrintable(QString("%1: corrected edge %2").arg(base).arg(edge)));
        }
    }
};

QTEST_GUILESS_MAIN(TestCalibRun)
#include "tst_calibrun.moc"
