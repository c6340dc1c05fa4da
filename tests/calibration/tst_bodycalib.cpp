#include "calibration/gui/CalibCtrl.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/EmpFixtures.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include "views/XafsView.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <numeric>

// The calibration run of the main window over a generated stack whose edge moves by a known
// shift per block, and the energy-shift map's clearing, smoothing, files and commands.
//
// The stack is 45 x 45 pixels in 3 x 3 blocks of 15; block (bx, by) has its edge at
// 8979 + 2 bx + by eV. The run's blocks (half sizes 7) coincide with them. The standard is
// the analytic absorption of block (0, 0) at the stack's energies.
static QStringList captured;
static void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    captured << msg;
}

class TestBodyCalib : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString stdFile;
    Body *body = nullptr;
    CalibCtrl *calib = nullptr;

    static SyntheticStack stack()
    {
        SyntheticStack::Params p;
        p.width = p.height = 45;
        p.blockWidth = p.blockHeight = 15;
        p.energyStart = 8930;
        p.energyStep = 1;
        p.energyCount = 111;
        p.edgeEnergy = 8979;
        p.edgeStepX = 2;
        p.edgeStepY = 1;
        p.edgeWidth = 1.5;
        return SyntheticStack(p);
    }
    static double truth(int x, int y) { return 2 * (x / 15) + (y / 15); }

    QList<int> exec(const QString &line)
    {
        QSignalSpy spy(body, &Body::finishBatchExec);
        QMetaObject::invokeMethod(body, "execCmdSlot", Qt::DirectConnection, Q_ARG(CmdLine, CmdLine(line)),
                                  Q_ARG(bool, false));
        QList<int> ids;
        for (const QList<QVariant> &a : spy)
            ids << a.at(0).toInt();
        return ids;
    }

    void load()
    {
        const SyntheticStack s = stack();
        for (SelectDataFiles *p : {body->SelectI1Files, body->SelectI0Files}) {
            p->setEngByName(true);
            p->setEngByNameRegExp(SyntheticStack::energyPattern());
            p->setEngByNameFactor(1);
        }
        body->UseI0->setChecked(true);
        QSignalSpy done(body, &Body::finishBatchExec);
        body->readI1Files(s.i1Files(dir.filePath("stack")), true);
        body->readI0Files(s.i0Files(dir.filePath("stack")), true);
        QTRY_COMPARE(done.count(), 2);
        QCOMPARE(body->i1Stack().size(), s.params().energyCount);
        body->aHWidth_->setText("7");
        body->aVWidth_->setText("7");
        body->vHWidth_->setText("3");
        body->vVWidth_->setText("3");
        body->dispA->setSelectedArea(0, 0, 45, 45);
    }

    // Starts a run and waits until it has finished or stopped.
    void run()
    {
        body->execCalibration();
        QVERIFY(body->calibrating());
        QTRY_VERIFY_WITH_TIMEOUT(!body->calibrating(), 60000);
    }

    double field(QLineEdit *e) const { return e->text().toDouble(); }

  private slots:
    void initTestCase()
    {
        initGlobals();
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath("stack")));
        const SyntheticStack s = stack();
        QVERIFY(s.write(dir.filePath("stack")));
        QByteArray text;
        for (double e : s.energies())
            text += QByteArray::number(e, 'g', 10) + " " + QByteArray::number(s.mu(0, 0, e), 'g', 12) + "\n";
        stdFile = dir.filePath("std.dat");
        QVERIFY(TestSupport::writeTextFile(stdFile, text));
    }
    void init()
    {
        body = new Body;
        calib = body->calibrationPanel();
        QVERIFY(calib);
    }
    void cleanup()
    {
        delete body;
        body = nullptr;
    }

    // The standard reaches the main window and the cursor spectrum view.
    void standard()
    {
        QVERIFY(body->calibStandard().size() == 0);
        calib->loadStd(stdFile);
        QVERIFY(body->calibStandard().size() > 0);
        QVERIFY(qAbs(body->calibStandard().midx - 8979) < 0.05);
        QCOMPARE(body->cursorSpectrumView()->stdSpectrum.midx, body->calibStandard().midx);
    }

    // Each block's shift in the map, and the statistics, against the generator's truth.
    void shiftPerBlock_data()
    {
        QTest::addColumn<bool>("innerProduct");
        QTest::newRow("dMidx") << false;
        QTest::newRow("inner product") << true;
    }
    void shiftPerBlock()
    {
        QFETCH(bool, innerProduct);
        load();
        calib->loadStd(stdFile);
        calib->CalibTypeInnerP->setChecked(innerProduct);
        QSignalSpy progress(body, &Body::calibProgress);
        run();
        const Analyzed2DRes &m = body->energyShiftMap();
        QCOMPARE(m.cond.w, 45);
        for (int y : {0, 7, 14, 15, 29, 30, 44})
            for (int x : {0, 7, 14, 15, 29, 30, 44})
                QVERIFY2(qAbs(m.values[y * 45 + x] - truth(x, y)) < 0.05,
                         qPrintable(QString("(%1, %2): %3").arg(x).arg(y).arg(m.values[y * 45 + x])));
        // Shifts 0, 1, 2, 2, 3, 4, 4, 5, 6: average 3, deviations give √(30 / 9).
        QVERIFY(qAbs(field(calib->DEMin)) < 0.05);
        QVERIFY(qAbs(field(calib->DEMax) - 6) < 0.05);
        QVERIFY(qAbs(field(calib->DEAvr) - 3) < 0.05);
        QVERIFY(qAbs(field(calib->DESigma) - std::sqrt(30.0 / 9)) < 0.05);
        QCOMPARE(calib->Width->text(), QString("45"));
        // Once per row, from the row's block centre, then 100.
        QList<double> ps;
        for (const QList<QVariant> &a : progress)
            ps << a.at(0).toDouble();
        QCOMPARE(ps.size(), 4);
        QVERIFY(qAbs(ps.at(0) - 7.0 / 45 * 100) < 1e-9);
        QVERIFY(qAbs(ps.at(2) - 37.0 / 45 * 100) < 1e-9);
        QCOMPARE(ps.at(3), 100.0);
        QCOMPARE(calib->Progress->text(), QString("100.0"));
        // The spectra at a point are corrected by the map.
        QVERIFY(qAbs(body->energyShiftAt(40, 20) - 5) < 0.05);
        // The fitted surface of an exact plane 2 bx + by is usable and near the map.
        body->QuadSurfFittedEShift->setChecked(true);
        QVERIFY(qAbs(body->energyShiftAt(37, 37) - 6) < 0.1);
    }

    // A second start stops the run: no statistics, the fields keep their values.
    void stop()
    {
        load();
        calib->loadStd(stdFile);
        calib->setDEAvr(42);
        QSignalSpy finished(body, &Body::doFinishCalib);
        body->execCalibration();
        body->execCalibration();
        QVERIFY(!body->calibrating());
        QTest::qWait(200);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(calib->DEAvr->text(), QString("42"));
        QCOMPARE(calib->DEMin->text(), QString("0"));
    }

    // One block: min = max = avr, sigma 0; its surface is undetermined, so the fitted lookup
    // reads the cell instead of an arbitrary solution.
    void singleBlock()
    {
        load();
        calib->loadStd(stdFile);
        body->dispA->setSelectedArea(15, 15, 30, 30);
        body->QuadSurfFittedEShift->setChecked(true);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("surface not determined"));
        run();
        QVERIFY(qAbs(field(calib->DEMin) - 3) < 0.05);
        QCOMPARE(calib->DEMin->text(), calib->DEMax->text());
        QCOMPARE(calib->DEMin->text(), calib->DEAvr->text());
        QCOMPARE(calib->DESigma->text(), QString("0"));
        QVERIFY(qAbs(body->energyShiftAt(22, 22) - 3) < 0.05);
        QCOMPARE(body->energyShiftAt(5, 5), 0.0);
    }

    // The area is clipped to the image; an area outside it or a run without a standard does
    // not start.
    void refusedOrClipped()
    {
        load();
        calib->setDEAvr(42);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no standard"));
        body->execCalibration();
        QVERIFY(!body->calibrating());

        calib->loadStd(stdFile);
        body->dispA->setSelectedArea(60, 0, 90, 45);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("outside the image"));
        body->execCalibration();
        QVERIFY(!body->calibrating());
        QCOMPARE(calib->DEAvr->text(), QString("42"));

        body->dispA->setSelectedArea(30, 30, 100, 100);
        run();
        QCOMPARE(body->energyShiftMap().cond.x1, 45);
        QVERIFY(qAbs(field(calib->DEAvr) - 6) < 0.05);
        QCOMPARE(calib->DESigma->text(), QString("0"));
    }

    // Saved, cleared and loaded back: the same shifts to the file's six digits.
    void saveClearLoad()
    {
        load();
        calib->loadStd(stdFile);
        run();
        QVector<double> before;
        for (int y = 0; y < 45; y += 4)
            for (int x = 0; x < 45; x += 4)
                before << body->energyShiftAt(x, y);
        const QString name = dir.filePath("map1");
        QCOMPARE(exec("calib_save_map " + name), QList<int>{150});
        QVERIFY(QFile::exists(name + ".emp"));
        QCOMPARE(calib->EMPFileName->text(), name);

        QCOMPARE(exec("calib_clear_map"), QList<int>{149});
        for (int y = 0; y < 45; y += 11)
            for (int x = 0; x < 45; x += 11)
                QCOMPARE(body->energyShiftAt(x, y), 0.0);
        QCOMPARE(calib->Width->text(), QString("0"));
        QCOMPARE(calib->XOffset->text(), QString("0"));

        QCOMPARE(exec("calib_load_map " + name + ".emp"), QList<int>{148});
        int i = 0;
        for (int y = 0; y < 45; y += 4)
            for (int x = 0; x < 45; x += 4, ++i)
                QVERIFY2(qAbs(body->energyShiftAt(x, y) - before.at(i)) < 1e-4,
                         qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        QCOMPARE(calib->Width->text(), QString("45"));
        QCOMPARE(calib->EMPFileName->text(), name + ".emp");

        // A name with a suffix keeps it.
        QCOMPARE(exec("calib_save_map " + dir.filePath("map1.txt")), QList<int>{150});
        QVERIFY(QFile::exists(dir.filePath("map1.txt")));
        QVERIFY(!QFile::exists(dir.filePath("map1.txt.emp")));

        // Smoothing leaves a map without outliers as it is.
        body->normalizeEShift();
        QVERIFY(qAbs(body->energyShiftAt(40, 40) - 6) < 0.05);
    }

    // A failed write neither replaces the file nor the shown name.
    void failedSave()
    {
        load();
        calib->loadStd(stdFile);
        run();
        const QString name = dir.filePath("kept.emp");
        QVERIFY(TestSupport::writeTextFile(name, "kept\n"));
        calib->EMPFileName->setText("before");
        calib->SelCrystal->setCurrentIndex(2);  // Si(333): 8979 eV is fine ...
        calib->SelCrystal->setItemData(2, 0.0); // ... but a spacing of 0 is not
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("not written"));
        QCOMPARE(exec("calib_save_map " + name), QList<int>{150});
        QCOMPARE(calib->EMPFileName->text(), QString("before"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept\n"));
    }

    // Frames at detector offset (110, 50) and a map made at (100, 50): the cell 10 pixels to
    // the right of the point.
    void offsets()
    {
        for (int k = 0; k < 2; ++k) {
            auto *t = new TiffData;
            t->width = 30;
            t->height = 4;
            t->xOffset = 110;
            t->yOffset = 50;
            t->pixelType = RawU16;
            for (int r = 0; r < 4; ++r)
                t->rows.append(new quint16[30]());
            QMetaObject::invokeMethod(body, "loadedI1", Qt::DirectConnection, Q_ARG(TiffData *, t),
                                      Q_ARG(int, k), Q_ARG(int, 2), Q_ARG(int, 0));
        }
        QCOMPARE(body->imageWidth(), 30);
        EmpFixtures::Map m;
        m.width = 30;
        m.height = 4;
        m.xOffset = 100;
        m.yOffset = 50;
        m.shift = [](int x, int y) { return x + 0.5 * y; };
        const QString file = dir.filePath("offsets.emp");
        QVERIFY(TestSupport::writeTextFile(file, EmpFixtures::text(m)));
        calib->CheckSize->setChecked(true);
        QCOMPARE(exec("calib_load_map " + file), QList<int>{148});
        QVERIFY(qAbs(body->energyShiftAt(0, 0) - 10) < 1e-4);
        QVERIFY(qAbs(body->energyShiftAt(5, 2) - 16) < 1e-4);
        QCOMPARE(body->energyShiftAt(20, 0), 0.0); // cell 30: outside the map
        QCOMPARE(calib->XOffset->text(), QString("100"));
    }

    // What a failed load leaves: the map, the fields and the map origin as they were; each
    // load completes exactly once.
    void refusedLoads()
    {
        EmpFixtures::Map m;
        m.width = 6;
        m.height = 5;
        m.xOffset = 3;
        m.shift = [](int, int) { return 1.0; };
        const QString good = dir.filePath("good.emp");
        QVERIFY(TestSupport::writeTextFile(good, EmpFixtures::text(m)));
        QCOMPARE(exec("calib_load_map " + good), QList<int>{148});
        // No image loaded: with Chk. Size the map's size becomes the image size.
        QCOMPARE(body->imageWidth(), -1);
        calib->CheckSize->setChecked(true);
        QCOMPARE(exec("calib_load_map " + good), QList<int>{148});
        QCOMPARE(body->imageWidth(), 6);
        QCOMPARE(body->imageHeight(), 5);

        m.width = 7;
        m.xOffset = 9;
        const QString other = dir.filePath("other.emp");
        QVERIFY(TestSupport::writeTextFile(other, EmpFixtures::text(m)));
        QTest::ignoreMessage(
            QtDebugMsg, "Loading Energy Map size : 7 x 5 : is not matched to the current image size : 6 x 5");
        QCOMPARE(exec("calib_load_map " + other), QList<int>{148});
        QCOMPARE(body->energyShiftMap().cond.w, 6);
        QCOMPARE(calib->Width->text(), QString("6"));
        QCOMPARE(calib->XOffset->text(), QString("3"));

        const QString bad = dir.filePath("bad.emp");
        QVERIFY(TestSupport::writeTextFile(bad, "not a map\n"));
        QTest::ignoreMessage(QtDebugMsg, "Not a emp file.");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Invalid Energy Map Data File :.*bad.emp"));
        QCOMPARE(exec("calib_load_map " + bad), QList<int>{148});
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Can not open"));
        QCOMPARE(exec("calib_load_map " + dir.filePath("missing.emp")), QList<int>{148});
        QCOMPARE(body->energyShiftMap().cond.w, 6);
        QCOMPARE(calib->EMPFileName->text(), good);

        // A load from the panel advances no batch.
        QSignalSpy done(body, &Body::finishBatchExec);
        calib->loadEShiftMap(good);
        QCOMPARE(done.count(), 0);
    }

    // Maps whose header claims more than the file holds: refused before anything is
    // allocated, or, when cut short within what the bytes allow, read with one line for the
    // missing values. Neither takes long or floods the output.
    void hostileMapFiles()
    {
        EmpFixtures::Map m;
        m.width = 6;
        m.height = 5;
        m.shift = [](int, int) { return 1.0; };
        const QString good = dir.filePath("kept.emp");
        QVERIFY(TestSupport::writeTextFile(good, EmpFixtures::text(m)));
        QCOMPARE(exec("calib_load_map " + good), QList<int>{148});

        QByteArray huge =
            "###Quorvex::QRVX\nStd Edge Energy [eV]    : 8979\nSpacing [nm]            : 3.13553\n"
            "Width [pix]             : 16384\nHeight [pix]            : 16384\n##-----------------\n";
        while (huge.size() < 516)
            huge += "0 ";
        const QString claims = dir.filePath("claims.emp");
        QVERIFY(TestSupport::writeTextFile(claims, huge.left(516)));
        captured.clear();
        QtMessageHandler old = qInstallMessageHandler(capture);
        QCOMPARE(exec("calib_load_map " + claims), QList<int>{148});
        qInstallMessageHandler(old);
        QVERIFY2(captured.filter("Invalid Energy Map Data File").size() == 1,
                 qPrintable(captured.join('\n')));
        QVERIFY(captured.filter("bytes of values").size() == 1);
        QCOMPARE(body->energyShiftMap().cond.w, 6);
        QCOMPARE(calib->EMPFileName->text(), good);

        m.width = m.height = 512;
        QByteArray cut = EmpFixtures::text(m);
        cut.truncate(cut.indexOf("##-----------------\n") + 20 + 600000);
        const QString truncated = dir.filePath("truncated.emp");
        QVERIFY(TestSupport::writeTextFile(truncated, cut));
        captured.clear();
        old = qInstallMessageHandler(capture);
        QCOMPARE(exec("calib_load_map " + truncated), QList<int>{148});
        qInstallMessageHandler(old);
        const QStringList runOut = captured.filter("run out!");
        QCOMPARE(runOut.size(), 1);
        QVERIFY2(QRegularExpression("run out! \\d+ values missing").match(runOut.first()).hasMatch(),
                 qPrintable(runOut.first()));
        QCOMPARE(body->energyShiftMap().cond.w, 512);
        QVERIFY(qAbs(body->energyShiftAt(0, 0) - 1) < 1e-3);
        QCOMPARE(body->energyShiftAt(511, 511), 0.0);
        QCOMPARE(calib->EMPFileName->text(), truncated);
    }

    // A standard on which no edge can be found does not start a run: one line names the
    // file and the reason, and the map and the statistics stay.
    void badStandards_data()
    {
        QTest::addColumn<QList<int>>("points"); // indices into the good standard's lines
        QTest::addColumn<QString>("reason");
        QList<int> reversed(111);
        std::iota(reversed.rbegin(), reversed.rend(), 0);
        QList<int> swapped(111);
        std::iota(swapped.begin(), swapped.end(), 0);
        std::swap(swapped[50], swapped[51]);
        QTest::newRow("decreasing energies") << reversed << "not strictly increasing";
        QTest::newRow("two points swapped") << swapped << "not strictly increasing";
        QTest::newRow("one point") << QList<int>{49} << "1 points";
        QTest::newRow("two points") << QList<int>{40, 60} << "2 points";
    }
    void badStandards()
    {
        QFETCH(QList<int>, points);
        QFETCH(QString, reason);
        const QStringList lines = TestSupport::linesOf(stdFile);
        QByteArray text;
        for (int i : points)
            text += lines.at(i).toUtf8() + "\n";
        const QString bad = dir.filePath("badstd.dat");
        QVERIFY(TestSupport::writeTextFile(bad, text));
        load();
        calib->setDEAvr(42);
        calib->loadStd(bad);
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^Calibration not started: standard " +
                                                QRegularExpression::escape(bad) + " : .*" + reason));
        body->execCalibration();
        QVERIFY(!body->calibrating());
        QCOMPARE(body->energyShiftMap().cond.w, 0);
        QCOMPARE(calib->DEAvr->text(), QString("42"));
    }

    // The panel's button starts the run from a later pass of the event loop; the target
    // background choice reaches the cursor spectrum.
    void buttonAndBackground()
    {
        load();
        calib->loadStd(stdFile);
        QSignalSpy progress(body, &Body::calibProgress);
        calib->ExecCalib->click();
        QVERIFY(!body->calibrating());
        // A short run may end between two looks at the flag; its progress shows it ran.
        QTRY_VERIFY(progress.count() > 0);
        if (body->calibrating())
            calib->ExecCalib->click();
        QTRY_VERIFY(!body->calibrating());

        body->showXafsSpectrum(20, 20);
        QCOMPARE(body->cursorSpectrumView()->currentSpectrum().fitKind, 1);
        calib->TargetBGVictreen->setEnabled(true);
        calib->TargetBGVictreen->setChecked(true);
        body->showXafsSpectrum(21, 20);
        QCOMPARE(body->cursorSpectrumView()->currentSpectrum().fitKind, 0);
    }

    // The NES button smooths the map: a cell 100 eV off among zeros takes its neighbours' 0.
    void normalizeButton()
    {
        EmpFixtures::Map m;
        m.width = 5;
        m.height = 5;
        m.shift = [](int x, int y) { return x == 2 && y == 2 ? 100.0 : 0.0; };
        const QString file = dir.filePath("glitch.emp");
        QVERIFY(TestSupport::writeTextFile(file, EmpFixtures::text(m)));
        QCOMPARE(exec("calib_load_map " + file), QList<int>{148});
        QVERIFY(qAbs(body->energyShiftAt(2, 2) - 100) < 1e-3);
        body->NormalizeEShift->click();
        QVERIFY(qAbs(body->energyShiftAt(2, 2)) < 1e-9);
        QVERIFY(qAbs(body->energyShiftAt(1, 2)) < 1e-9);
    }

    void commands()
    {
        QCOMPARE(exec("calib_show_window"), QList<int>{144});
        QVERIFY(calib->isVisible());
        QCOMPARE(exec("calib_set_edge_eV 7112.5"), QList<int>{146});
        QCOMPARE(calib->EdgeEeV->text(), QString("7112.5"));
        QCOMPARE(exec("calib_load_std " + stdFile), QList<int>{145});
        QCOMPARE(calib->SelectStd->Selected->text(), stdFile);
        QVERIFY(body->calibStandard().size() > 0);
        QCOMPARE(exec("calib_exec"), QList<int>{147}); // no images: nothing starts
        QVERIFY(!body->calibrating());
    }

    void calibType_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("innerP");
        QTest::newRow("1") << "calib_type 1" << true;
        QTest::newRow("0") << "calib_type 0" << false;
        QTest::newRow("2") << "calib_type 2" << false;
        QTest::newRow("missing") << "calib_type" << false;
        QTest::newRow("not a number") << "calib_type x" << false;
    }
    void calibType()
    {
        QFETCH(QString, line);
        QFETCH(bool, innerP);
        calib->CalibTypeInnerP->setChecked(!innerP);
        calib->CalibTypeDMidX->setChecked(innerP);
        QCOMPARE(exec(line), QList<int>{151});
        QCOMPARE(calib->CalibTypeInnerP->isChecked(), innerP);
        QCOMPARE(calib->CalibTypeDMidX->isChecked(), !innerP);
    }

    // calib_exec followed at once by calib_save_map: the points done by then are saved.
    void saveDuringRun()
    {
        load();
        calib->loadStd(stdFile);
        QCOMPARE(exec("calib_exec"), QList<int>{147});
        QVERIFY(body->calibrating());
        QCOMPARE(exec("calib_save_map " + dir.filePath("early")), QList<int>{150});
        QVERIFY(QFile::exists(dir.filePath("early.emp")));
        QTRY_VERIFY_WITH_TIMEOUT(!body->calibrating(), 60000);
    }

    // A map loaded while a calibration runs ends that calibration first: the loaded map
    // stays whole, not partly overwritten by the run's later points.
    void loadMapDuringRun()
    {
        load();
        calib->loadStd(stdFile);
        EmpFixtures::Map m;
        m.width = m.height = 45;
        m.shift = [](int x, int y) { return 10 + 0.01 * x + 0.001 * y; };
        const QString file = dir.filePath("during.emp");
        QVERIFY(TestSupport::writeTextFile(file, EmpFixtures::text(m)));
        QCOMPARE(exec("calib_exec"), QList<int>{147});
        QVERIFY(body->calibrating());
        QTest::ignoreMessage(QtDebugMsg, "Calibration stopped: an energy-shift map was loaded");
        QCOMPARE(exec("calib_load_map " + file), QList<int>{148});
        QVERIFY(!body->calibrating());
        QTest::qWait(200); // points the run had queued
        for (int y = 0; y < 45; y += 4)
            for (int x = 0; x < 45; x += 4)
                QVERIFY2(qAbs(body->energyShiftAt(x, y) - m.shift(x, y)) < 1e-4,
                         qPrintable(QString("(%1, %2)").arg(x).arg(y)));
    }

    // Closing the window while points are queued: they do nothing.
    void closeDuringRun()
    {
        load();
        calib->loadStd(stdFile);
        QSignalSpy progress(body, &Body::calibProgress);
        body->execCalibration();
        QVERIFY(body->calibrating());
        delete body;
        body = nullptr;
        QCoreApplication::processEvents();
        QCOMPARE(progress.count(), 0);
    }
};

QTEST_MAIN(TestBodyCalib)
#include "tst_bodycalib.moc"
