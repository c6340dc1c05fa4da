/*
 * Tests the calibration panel CalibCtrl on its own: its widgets at start, crystal choice and
 * spacing, progress text, number accessors, loading a standard spectrum file, and the signals from
 * its buttons and file dialogs. initTestCase runs first; it sets up the globals and the temporary
 * folder that the standard test writes into. Each test builds its own CalibCtrl, so no widget
 * state carries from one test to the next. Each data-driven test has a _data method, and the test
 * of the same name fetches every row from it.
 */
#include "calibration/gui/CalibCtrl.h"
#include "core/Globals.h"
#include "imaging/gui/EShiftMapDialog.h"
#include "support/TestSupport.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// The calibration panel alone: its form at start, its accessors, the standard spectrum it
// reads and the signals its buttons and dialogs give.
class TestCalibCtrl : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void initTestCase()
    {
        // Runs once before any test, so every CalibCtrl below is built after the globals are set
        // up.
        initGlobals();
        QVERIFY(dir.isValid());
    }

    void atStart()
    {
        CalibCtrl c;
        QCOMPARE(c.windowTitle(), QString("Calibration"));
        QCOMPARE(c.size(), QSize(643, 303));
        // The start spacing is the one for the first crystal row, Si(111) at index 0.
        QCOMPARE(c.crystalSpacing(), 3.1355316);
        QCOMPARE(c.DEw->text(), QString("20"));
        QCOMPARE(c.DEs->text(), QString("1"));
        QCOMPARE(c.MinDEs->text(), QString("0.1"));
        // These match the start texts of DEw ("20") and MinDEs ("0.1").
        QCOMPARE(c.initialERange(), 20.0);
        QCOMPARE(c.minEStep(), 0.1);
        QCOMPARE(c.Progress->text(), QString("0"));
        QVERIFY(c.EdgeEeV->text().isEmpty());
        // An empty EdgeEeV reads as 0.0.
        QCOMPARE(c.edgeEV(), 0.0);
        QVERIFY(c.CalibTypeDMidX->isChecked() && !c.CalibTypeInnerP->isChecked());
        QVERIFY(c.StdBGSimple->isChecked() && c.TargetBGSimple->isChecked());
        QVERIFY(!c.StdBGVictreen->isEnabled() && !c.TargetBGVictreen->isEnabled());
        // Kind 1 goes with TargetBGSimple being checked.
        QCOMPARE(c.targetBackgroundKind(), 1);
        QVERIFY(!c.CheckSize->isChecked());
        // All eight result fields start at "0", and the user cannot edit them.
        for (QLineEdit *e : {c.DEMin, c.DEMax, c.DEAvr, c.DESigma, c.Width, c.Height, c.XOffset, c.YOffset}) {
            QCOMPARE(e->text(), QString("0"));
            QVERIFY(e->isReadOnly());
        }
        QCOMPARE(c.SelectStd->Select->text(), QString("Select Std."));
        QCOMPARE(c.loadDialog()->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(c.loadDialog()->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(c.saveDialog()->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(c.saveDialog()->acceptMode(), QFileDialog::AcceptSave);
        // The two types exclude each other, and the background radios are a pair of their own.
        c.CalibTypeInnerP->setChecked(true);
        QVERIFY(!c.CalibTypeDMidX->isChecked());
        QVERIFY(c.StdBGSimple->isChecked() && c.TargetBGSimple->isChecked());
    }

    void crystals_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("spacing");
        QTest::newRow("Si(111)") << 0 << "Si(111)" << 3.1355316;
        QTest::newRow("Si(311)") << 1 << "Si(311)" << 1.637478;
        QTest::newRow("Si(333)") << 2 << "Si(333)" << 1.0451772;
        QTest::newRow("Ge(111)") << 3 << "Ge(111)" << 3.2663822;
        QTest::newRow("Ge(333)") << 4 << "Ge(333)" << 1.0887941;
    }
    void crystals()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(double, spacing);
        CalibCtrl c;
        // The combo holds exactly five crystals. Changing the index changes the spacing that
        // crystalSpacing returns.
        QCOMPARE(c.SelCrystal->count(), 5);
        QCOMPARE(c.SelCrystal->itemText(index), name);
        c.SelCrystal->setCurrentIndex(index);
        QCOMPARE(c.crystalSpacing(), spacing);
    }

    void progress_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<QString>("shown");
        // The text has five characters, one decimal, and leading spaces: 37.5 becomes " 37.5", 0
        // becomes "  0.0", and 15.5556 rounds to " 15.6".
        QTest::newRow("37.5") << 37.5 << " 37.5";
        QTest::newRow("0") << 0.0 << "  0.0";
        QTest::newRow("100") << 100.0 << "100.0";
        QTest::newRow("rounded") << 15.5556 << " 15.6";
    }
    void progress()
    {
        QFETCH(double, p);
        QFETCH(QString, shown);
        CalibCtrl c;
        c.progress(p);
        QCOMPARE(c.Progress->text(), shown);
    }

    void accessors()
    {
        CalibCtrl c;
        c.setDEMin(-1.23456789);
        c.setDESigma(1e-7);
        c.setWidth(512);
        c.setXOffset(-3);
        // Six significant digits are shown, so -1.23456789 becomes "-1.23457" and 1e-7 becomes
        // "1e-07".
        QCOMPARE(c.DEMin->text(), QString("-1.23457"));
        QCOMPARE(c.DESigma->text(), QString("1e-07"));
        QCOMPARE(c.Width->text(), QString("512"));
        QCOMPARE(c.xOffset(), -3);
        c.YOffset->setText("4.5");
        // "4.5" is not an integer, so yOffset gives 0. In the same way, setEdgeEV("abc") below
        // leaves edgeEV at 0.0.
        QCOMPARE(c.yOffset(), 0);
        c.setEdgeEV("abc");
        QCOMPARE(c.edgeEV(), 0.0);
        c.setEdgeEV("7112");
        QCOMPARE(c.edgeEV(), 7112.0);
    }

    // A readable standard: its edge (an arctangent step at 8979.3 eV) goes into EdgeEeV.
    // An unreadable one empties the name and changes nothing else.
    void standard()
    {
        const QString good = dir.filePath("std.dat");
        QByteArray text;
        // Builds 121 points, from 8920 to 9040 eV in steps of 1. Each value is 0.7 + atan((e -
        // 8979.3) / 1.5) / pi, which rises by almost 1 across the edge at 8979.3.
        for (int k = 0; k <= 120; ++k) {
            const double e = 8920 + k;
            text += QByteArray::number(e, 'g', 10) + " " +
                    QByteArray::number(0.2 + 0.5 + std::atan((e - 8979.3) / 1.5) / M_PI, 'g', 12) + "\n";
        }
        QVERIFY(TestSupport::writeTextFile(good, text));
        CalibCtrl c;
        QSignalSpy loaded(&c, &CalibCtrl::newStdFileLoaded);
        c.loadStd(good);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(c.SelectStd->Selected->text(), good);
        QVERIFY2(qAbs(c.EdgeEeV->text().toDouble() - 8979.3) < 0.05, qPrintable(c.EdgeEeV->text()));
        QVERIFY(c.standard() && c.standard()->size() == 121);

        // The expected debug message must be declared before loadStd, or it would count as an
        // unexpected message.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Can not read the standard"));
        c.loadStd(dir.filePath("missing.dat"));
        // A failed load does not emit newStdFileLoaded, and EdgeEeV keeps its old value.
        // standard() still returns a standard, but it is empty.
        QCOMPARE(loaded.count(), 1);
        QVERIFY(c.SelectStd->Selected->text().isEmpty());
        QVERIFY2(qAbs(c.EdgeEeV->text().toDouble() - 8979.3) < 0.05, qPrintable(c.EdgeEeV->text()));
        QVERIFY(c.standard() && c.standard()->size() == 0);
    }

    void signalsOfTheButtons()
    {
        CalibCtrl c;
        QSignalSpy exec(&c, &CalibCtrl::execCalibration), clear(&c, &CalibCtrl::clearMap),
            load(&c, &CalibCtrl::loadEMap), save(&c, &CalibCtrl::saveEMap);
        c.ExecCalib->click();
        c.ClearMap->click();
        // Both loadEShiftMap and the load dialog's fileSelected emit loadEMap with the path, in
        // call order. The save path "c" comes through unchanged.
        c.loadEShiftMap("a.emp");
        emit c.loadDialog()->fileSelected("b.emp");
        emit c.saveDialog()->fileSelected("c");
        QCOMPARE(exec.count(), 1);
        QCOMPARE(clear.count(), 1);
        QCOMPARE(load.count(), 2);
        QCOMPARE(load.at(0).at(0).toString(), QString("a.emp"));
        QCOMPARE(load.at(1).at(0).toString(), QString("b.emp"));
        QCOMPARE(save.count(), 1);
        QCOMPARE(save.at(0).at(0).toString(), QString("c"));
    }
};

// QTEST_MAIN sets up the application object that the widgets need before any test runs.
QTEST_MAIN(TestCalibCtrl)
#include "tst_calibctrl.moc"
