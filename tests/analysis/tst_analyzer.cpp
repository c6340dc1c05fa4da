/*
 * Qt Test suite for the analysis panel. One shared panel is built in initTestCase for the checks
 * that only read its start state, while every test that clicks, sets or emits builds its own
 * Analyzer on the stack, so no change carries into the next test. The data-driven checks pair a
 * _data slot that adds named rows with a body that fetches them, and many look widgets up by
 * object name, so renaming a widget fails the row rather than the build. Warnings from
 * QObject::connect are turned into failures before any panel is built, so a string-form connection
 * that names a missing signal or slot fails the run.
 */
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/LCFReference.h"
#include "views/XafsView.h"
#include <QButtonGroup>
#include <QtTest>

// The analysis panel: its form at construction, the reference rows, the section frames and
// the settings interface the batch commands use.
class TestAnalyzer : public QObject
{
    Q_OBJECT
    Analyzer *panel = nullptr; // for the checks that only read

    template <class T> static T *child(Analyzer &a, const char *name)
    {
        T *w = a.findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qWarning() << "no widget" << name;
        return w;
    }

  private slots:
    // Every string-form connection of the panel must find its signal and slot.
    void initTestCase()
    {
        // The pattern is registered before the shared panel is constructed, because the
        // connections are made while it is built; init repeats it so the same check guards the
        // panels each test function builds.
        QTest::failOnWarning(QRegularExpression("QObject::connect"));
        panel = new Analyzer;
    }
    void init() { QTest::failOnWarning(QRegularExpression("QObject::connect")); }
    // The shared panel has no parent, so the test deletes it itself.
    void cleanupTestCase() { delete panel; }

    // Each row pairs an object name with the checked state the button must have right after
    // construction; a name with no matching button fails the row in checkedAtStart.
    void checkedAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("checked");
        for (const char *n : {"Sel2DA", "ShowDEdge", "DEdgeMidPoint", "DEdgeCWFile", "SelDMut",
                              "ShowElemsDMut0", "ShowProcessedMap", "ProcTypeSub", "SortByANo"})
            QTest::newRow(n) << n << true;
        for (const char *n : {"ShowRatio",
                              "ShowZ",
                              "ShowResElemsA",
                              "ShowDMuT",
                              "ShowRest",
                              "SelZZImgProc1_SumUp",
                              "SelZZImgProc2_ProcMaps",
                              "Sel2DADEdgeA",
                              "Sel2DAMLCFA",
                              "Sel2DAElemA",
                              "Sel2DARAA",
                              "Sel2DAFVA",
                              "DispOnTime",
                              "AsOldLCF",
                              "MLCF",
                              "FixedScale",
                              "UseUpperLimit",
                              "SelRatio",
                              "DEdgeCompWith",
                              "DEdgeCWStep",
                              "ShowElemsDMutN",
                              "ShowMap1",
                              "ProcTypeDiv",
                              "VarnotFV"})
            QTest::newRow(n) << n << false;
    }
    void checkedAtStart()
    {
        QFETCH(QString, name);
        QFETCH(bool, checked);
        // findChild searches the whole widget tree by object name, and QVERIFY2 prints the name
        // when nothing is found.
        auto *b = panel->findChild<QAbstractButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QCOMPARE(b->isChecked(), checked);
    }

    // Exactly one button of the display group may be checked at start, and it must be the
    // edge-shift radio.
    void onlyTheEdgeShiftMapIsChosen()
    {
        QList<QAbstractButton *> checked;
        for (QAbstractButton *b : panel->displayGroup()->buttons())
            if (b->isChecked())
                checked << b;
        QCOMPARE(checked.size(), 1);
        QCOMPARE(checked.first(), static_cast<QAbstractButton *>(panel->ShowDEdge));
        // The four reference rows take ids 0 to 3 (see referenceRows), so the edge-shift radio has
        // the next id, 4; the sum-up radio has id 10.
        QCOMPARE(panel->displayGroup()->id(panel->ShowDEdge), 4);
        QCOMPARE(panel->displayGroup()->id(panel->SelZZImgProc1_SumUp), 10);
    }

    void fieldDefaults()
    {
        QCOMPARE(panel->windowTitle(), QString("Analyzer"));
        // Each reader parses the text of its field, so these defaults are the fields' start texts;
        // CorTh is checked both as text and as the parsed threshold.
        QCOMPARE(panel->currentFVEStep(), 0.01);
        QCOMPARE(panel->currentFVElimReg(), 1.0);
        QCOMPARE(panel->CorTh->text(), QString("0.999"));
        QCOMPARE(panel->correlationThreshold(), 0.999);
        QCOMPARE(panel->lcfRange2(), 30000.0);
        QCOMPARE(panel->dEdgeCWStepDEeV(), 0.01);
        QCOMPARE(panel->raAtEV(), 8200.0);
        QCOMPARE(panel->upperLimitV(), 10.0);
        QVERIFY(panel->DEdgeCWSelectBox->isEnabled());
        QCOMPARE(panel->xafsView()->windowTitle(), QString("Analyzing Spectrum"));
        QCOMPARE(panel->mapZansa.name, QString("a2d Zansa"));
        QCOMPARE(panel->map2.name, QString("E-Shift Map 2"));
        // No element rows exist until setTargetElements is called, and the target group is still
        // null then.
        QVERIFY(panel->elements().isEmpty() && !panel->elemTargets());
    }

    // Only the two LCF frames start visible, even though their box Sel2DAMLCFA starts unchecked
    // (see checkedAtStart); every other frame starts hidden.
    void sectionFramesAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("dEdge 1") << "TwoDA_1_DEdge_Params1" << false;
        QTest::newRow("dEdge 2") << "TwoDA_1_DEdge_Params2" << false;
        QTest::newRow("LCF 1") << "TwoDA_2_LCF_Params1" << true;
        QTest::newRow("LCF 2") << "TwoDA_2_LCF_Params2" << true;
        QTest::newRow("elements 1") << "TwoDA_3_ElemA_Params1" << false;
        QTest::newRow("elements 2") << "TwoDA_3_ElemA_Params2" << false;
        QTest::newRow("residual") << "TwoDA_4_ResAbsA_Params" << false;
        QTest::newRow("feature") << "TwoDA_5_FeatureVA_Params" << false;
        QTest::newRow("sum-up 1") << "ZZ_ImgProc1_Params1" << false;
        QTest::newRow("sum-up 2") << "ZZ_ImgProc1_Params2" << false;
        QTest::newRow("processing 1") << "ZZ_ImgProc2_Params1" << false;
        QTest::newRow("processing 2") << "ZZ_ImgProc2_Params2" << false;
    }
    void sectionFramesAtStart()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        auto *w = panel->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // isHidden is used instead of isVisible because the panel is never shown, and isVisible is
        // false for every child of a window that is not shown.
        QCOMPARE(!w->isHidden(), shown);
    }

    // Each box shows its frames while checked and asks for the window to shrink.
    void sectionBoxesShowTheirFrames_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("dEdge") << "Sel2DADEdgeA"
                               << QStringList{"TwoDA_1_DEdge_Params1", "TwoDA_1_DEdge_Params2"};
        QTest::newRow("LCF") << "Sel2DAMLCFA" << QStringList{"TwoDA_2_LCF_Params1", "TwoDA_2_LCF_Params2"};
        QTest::newRow("elements") << "Sel2DAElemA"
                                  << QStringList{"TwoDA_3_ElemA_Params1", "TwoDA_3_ElemA_Params2"};
        QTest::newRow("residual") << "Sel2DARAA" << QStringList{"TwoDA_4_ResAbsA_Params"};
        QTest::newRow("feature") << "Sel2DAFVA" << QStringList{"TwoDA_5_FeatureVA_Params"};
        QTest::newRow("sum-up") << "SelZZImgProc1_SumUp"
                                << QStringList{"ZZ_ImgProc1_Params1", "ZZ_ImgProc1_Params2"};
        QTest::newRow("processing") << "SelZZImgProc2_ProcMaps"
                                    << QStringList{"ZZ_ImgProc2_Params1", "ZZ_ImgProc2_Params2"};
    }
    void sectionBoxesShowTheirFrames()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, frames);
        // A fresh panel per row, because the row toggles its box.
        Analyzer a;
        // minimizeMe must be emitted once per change of the box, on checking and again on
        // unchecking.
        QSignalSpy shrink(&a, &Analyzer::minimizeMe);
        auto *b = a.findChild<QAbstractButton *>(box);
        QVERIFY(b);
        // setChecked emits toggled just as a click would, so the same slot runs.
        b->setChecked(true);
        QCOMPARE(shrink.count(), 1);
        for (const QString &f : frames)
            QVERIFY2(!a.findChild<QWidget *>(f)->isHidden(), qPrintable(f));
        // The processing mode leaves the group only when the other mode is chosen.
        if (box == "SelZZImgProc2_ProcMaps" || box == "SelZZImgProc1_SumUp")
            (box == "SelZZImgProc2_ProcMaps" ? static_cast<QAbstractButton *>(a.Sel2DA) : a.ShowDEdge)
                ->setChecked(true);
        else
            b->setChecked(false);
        // The second emission comes from leaving the section.
        QCOMPARE(shrink.count(), 2);
        for (const QString &f : frames)
            QVERIFY2(a.findChild<QWidget *>(f)->isHidden(), qPrintable(f));
    }

    // Each pair below belongs to one exclusive group, so checking one button must clear its
    // partner.
    void exclusiveGroups()
    {
        Analyzer a;
        a.SelZZImgProc2_ProcMaps->setChecked(true);
        QVERIFY(!a.Sel2DA->isChecked());
        a.Sel2DA->setChecked(true);
        QVERIFY(!a.SelZZImgProc2_ProcMaps->isChecked());
        // The sum-up radio belongs to the display group, not to the main mode.
        a.SelZZImgProc1_SumUp->setChecked(true);
        // Checking the sum-up radio clears ShowDEdge in the display group but leaves the main mode
        // on Sel2DA.
        QVERIFY(!a.ShowDEdge->isChecked() && a.Sel2DA->isChecked());
        a.SelRatio->setChecked(true);
        QVERIFY(!a.SelDMut->isChecked());
        a.DEdgeCompWith->setChecked(true);
        // The select box is already enabled at start (fieldDefaults), so this shows only that
        // choosing DEdgeCompWith keeps it enabled.
        QVERIFY(!a.DEdgeMidPoint->isChecked() && a.DEdgeCWSelectBox->isEnabled());
        a.DEdgeCWStep->setChecked(true);
        QVERIFY(!a.DEdgeCWFile->isChecked());
        a.ShowMap2->setChecked(true);
        QVERIFY(!a.ShowProcessedMap->isChecked());
        a.ProcTypeMask->setChecked(true);
        QVERIFY(!a.ProcTypeSub->isChecked());
        a.ShowElemsNROI->setChecked(true);
        QVERIFY(!a.ShowElemsDMut0->isChecked());
    }

    void referenceRows()
    {
        Analyzer a;
        // Four rows exist at construction; only the first two are in use, on both the Use box and
        // the inUse field, and each row's Show radio takes its index as its id in the display
        // group.
        QCOMPARE(a.references().size(), 4);
        for (int i = 0; i < 4; ++i) {
            LCFReference *r = a.references()[i];
            QCOMPARE(r->XFS->Select->text(), QString("Select Ref%1").arg(i + 1));
            QCOMPARE(r->XFS->Use->isChecked(), i < 2);
            QCOMPARE(r->inUse, i < 2);
            QCOMPARE(a.displayGroup()->id(r->Show), i);
        }
        // The view holds one entry more than the panel has rows, and each added row adds one entry
        // at its end.
        QCOMPARE(a.xafsView()->references().size(), 5);
        const int h = a.height();
        a.AddRef->click();
        QCOMPARE(a.references().size(), 5);
        LCFReference *fifth = a.references().last();
        QCOMPARE(fifth->XFS->Select->text(), QString("Select Ref5"));
        QVERIFY(!fifth->XFS->Use->isChecked() && !fifth->inUse);
        QCOMPARE(a.displayGroup()->id(fifth->Show), 4);
        // Each added row makes the panel 22 pixels taller.
        QCOMPARE(a.height(), h + 22);
        QCOMPARE(a.xafsView()->references().size(), 6);
        // The view's last entry is the new row itself, compared as an XafsSpectrum pointer.
        QCOMPARE(a.xafsView()->references().last(), static_cast<const XafsSpectrum *>(fifth));
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        // Clicking a Show radio emits changedSelection once and makes shownRefIndex report that
        // row.
        a.references()[1]->Show->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(a.shownRefIndex(), 1);
    }

    void buttonsEmitTheirRequests()
    {
        Analyzer a;
        QSignalSpy analyze(&a, &Analyzer::askAnalyze);
        QSignalSpy sumUp(&a, &Analyzer::askSumUp);
        QSignalSpy second(&a, &Analyzer::showAnalyzer2);
        // Each of the three buttons only forwards its click as one signal of the panel.
        a.AskAnalyze->click();
        a.AskSumUp->click();
        a.ShowAnalyzer2->click();
        QCOMPARE(analyze.count(), 1);
        QCOMPARE(sumUp.count(), 1);
        QCOMPARE(second.count(), 1);
        a.TwoDASaveCondsB->click();
        // The save-conditions button opens the saveConds window and ShowView opens the spectrum
        // view.
        QVERIFY(a.saveConds().isVisible());
        a.ShowView->click();
        QVERIFY(a.xafsView()->isVisible());
        // Both windows are hidden first, so the check below shows that showing the panel brings
        // the view back with it.
        a.saveConds().hide();
        a.xafsView()->hide();
        a.show();
        QVERIFY(a.isVisible() && a.xafsView()->isVisible());
        a.minimizeUi();
        // minimizeUi must bring the width under 1072 pixels.
        QVERIFY(a.width() < 1072);
    }

    void featureValueFields()
    {
        Analyzer a;
        a.FVeStep->setText("0.5");
        // The fields take their text on editingFinished, which is emitted by hand because the
        // panel has no focus; "nan" then reads as 0.
        emit a.FVeStep->editingFinished();
        a.FVElimReg->setText("nan");
        emit a.FVElimReg->editingFinished();
        QCOMPARE(a.currentFVEStep(), 0.5);
        QCOMPARE(a.currentFVElimReg(), 0.0);
    }

    // The progress text has two decimals and is padded to five characters, so 3.14159 shows as "
    // 3.14" and 200/3 as "66.67".
    void progress_data()
    {
        QTest::addColumn<double>("perCent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("100") << 100.0 << "100.00";
        QTest::newRow("pi") << 3.14159 << " 3.14";
        QTest::newRow("two thirds") << 200.0 / 3 << "66.67";
    }
    void progress()
    {
        QFETCH(double, perCent);
        QFETCH(QString, shown);
        Analyzer a;
        a.setProgress(perCent);
        QCOMPARE(a.Progress->text(), shown);
    }

    void readersTreatNonNumbersAsZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("word") << "abc";
        QTest::newRow("nan") << "nan";
        QTest::newRow("inf") << "inf";
        QTest::newRow("-inf") << "-inf";
    }
    // Every line edit gets the same text, so any reader that did not map words, NaN or infinities
    // to 0 would fail.
    void readersTreatNonNumbersAsZero()
    {
        QFETCH(QString, text);
        Analyzer a;
        for (QLineEdit *e : a.findChildren<QLineEdit *>())
            e->setText(text);
        const QList<double> values = {
            a.ratioScaleMin(),  a.ratioScaleMax(), a.dMutScaleMin(),       a.dMutScaleMax(),
            a.upperLimitV(),    a.dEdgeMidRatio(), a.dEdgeCWFullRangeEV(), a.dEdgeCWInitDEeV(),
            a.dEdgeCWMinDEeV(), a.dEdgeCWStepAt(), a.dEdgeCWStepWeV(),     a.dEdgeCWStepDEeV(),
            a.raAtEV(),         a.raFactor(),      a.lcfRange1(),          a.lcfRange2()};
        for (double v : values)
            QCOMPARE(v, 0.0);
    }

    // The writers format with six significant digits: 8900.123456 becomes "8900.12",
    // 0.000123456789 becomes "0.000123457" and -1.5 stays "-1.5".
    void writersShowSixDigits()
    {
        Analyzer a;
        a.setLCFRange(8900.123456, 9100);
        QCOMPARE(a.LCFRange1->text(), QString("8900.12"));
        QCOMPARE(a.lcfRange2(), 9100.0);
        a.setDEdgeCWStepParams(9000, 200, 0.5);
        QCOMPARE(a.dEdgeCWStepAt(), 9000.0);
        QCOMPARE(a.dEdgeCWStepWeV(), 200.0);
        QCOMPARE(a.dEdgeCWStepDEeV(), 0.5);
        a.setDEdgeCWParams(30, 2, 0.05);
        QCOMPARE(a.dEdgeCWFullRangeEV(), 30.0);
        QCOMPARE(a.dEdgeCWInitDEeV(), 2.0);
        QCOMPARE(a.dEdgeCWMinDEeV(), 0.05);
        a.setDEdgeMidRatio(0.25);
        a.setRaEnergy(8100);
        a.setRaFactor(0.5);
        QCOMPARE(a.dEdgeMidRatio(), 0.25);
        QCOMPARE(a.raAtEV(), 8100.0);
        QCOMPARE(a.raFactor(), 0.5);
        a.noticedNewZ(0.000123456789);
        a.noticedNewDEdge(-1.5);
        QCOMPARE(a.DispZansa->text(), QString("0.000123457"));
        QCOMPARE(a.DispDEdge->text(), QString("-1.5"));
        a.setLCFAsOld(true);
        QVERIFY(a.AsOldLCF->isChecked());
        a.setNormalize(false);
        a.setEnergyCorrection(true);
        // setNormalize and setEnergyCorrection act on the boxes of the spectrum view, not on the
        // panel.
        QVERIFY(!a.xafsView()->Normalized->isChecked() && a.xafsView()->ECorrect->isChecked());
        a.setContAccess(true);
        QVERIFY(a.contAccessOn());
    }

    // Only mode 1 checks MLCF; 0 and 2 both uncheck it.
    void lcfMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("mlcf");
        QTest::newRow("1 checks") << 1 << true;
        QTest::newRow("0 unchecks") << 0 << false;
        QTest::newRow("2 unchecks") << 2 << false;
    }
    void lcfMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, mlcf);
        Analyzer a;
        // The box starts in the opposite state, so a pass means setLCFMode changed it.
        a.MLCF->setChecked(!mlcf);
        a.setLCFMode(mode);
        QCOMPARE(a.MLCF->isChecked(), mlcf);
    }

    // Selectors: the listed values check their widgets, anything else changes nothing.
    void selectors_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("checked");
        // Analysis modes 0, 1, 2 and 5 check Sel2DA together with one section box, while 3 and 4
        // choose the sum-up and processing modes; the rows with an empty list are values outside
        // each selector's range.
        QTest::newRow("main 1") << "main" << 1 << QStringList{"SelZZImgProc2_ProcMaps"};
        QTest::newRow("analysis 0") << "analysis" << 0 << QStringList{"Sel2DA", "Sel2DAMLCFA"};
        QTest::newRow("analysis 1") << "analysis" << 1 << QStringList{"Sel2DA", "Sel2DARAA"};
        QTest::newRow("analysis 2") << "analysis" << 2 << QStringList{"Sel2DA", "Sel2DAElemA"};
        QTest::newRow("analysis 3") << "analysis" << 3 << QStringList{"SelZZImgProc1_SumUp"};
        QTest::newRow("analysis 4") << "analysis" << 4 << QStringList{"SelZZImgProc2_ProcMaps"};
        QTest::newRow("analysis 5") << "analysis" << 5 << QStringList{"Sel2DA", "Sel2DADEdgeA"};
        QTest::newRow("dEdge mode 1") << "dEdgeMode" << 1 << QStringList{"DEdgeCompWith"};
        QTest::newRow("target 1") << "target" << 1 << QStringList{"DEdgeCWStep"};
        QTest::newRow("image type 0") << "imageType" << 0 << QStringList{"SelRatio"};
        QTest::newRow("analysis 6") << "analysis" << 6 << QStringList{};
        QTest::newRow("analysis -1") << "analysis" << -1 << QStringList{};
        QTest::newRow("main 2") << "main" << 2 << QStringList{};
        QTest::newRow("image type -1") << "imageType" << -1 << QStringList{};
        QTest::newRow("dEdge mode 2") << "dEdgeMode" << 2 << QStringList{};
        QTest::newRow("target 2") << "target" << 2 << QStringList{};
    }
    void selectors()
    {
        QFETCH(QString, call);
        QFETCH(int, value);
        QFETCH(QStringList, checked);
        Analyzer a;
        // The checked state of every button is stored before the call, so the rows with an empty
        // list can prove that nothing changed.
        QHash<QAbstractButton *, bool> before;
        const QList<QAbstractButton *> all = a.findChildren<QAbstractButton *>();
        for (QAbstractButton *b : all)
            before[b] = b->isChecked();
        if (call == "main")
            a.selectMainMode(value);
        else if (call == "analysis")
            a.selectAnalysisMode(value);
        else if (call == "dEdgeMode")
            a.selectDEdgeMode(value);
        else if (call == "target")
            a.selectDEdgeCompTarget(value);
        else
            a.selectImageType(value);
        for (const QString &n : checked)
            QVERIFY2(a.findChild<QAbstractButton *>(n)->isChecked(), qPrintable(n));
        // For a valid value only the listed buttons are checked; for an invalid one every button
        // must match its stored state.
        if (checked.isEmpty())
            for (QAbstractButton *b : all)
                QVERIFY2(b->isChecked() == before[b], qPrintable(b->objectName()));
    }

    void subModes()
    {
        Analyzer a;
        const QList<QAbstractButton *> boxes = {a.Sel2DADEdgeA, a.Sel2DAMLCFA, a.Sel2DAElemA, a.Sel2DARAA,
                                                a.Sel2DAFVA};
        for (int i = 0; i < boxes.size(); ++i) {
            // setSubMode(0, i, on) drives the section box at index i, in the order of boxes.
            a.setSubMode(0, i, true);
            QVERIFY(boxes[i]->isChecked());
        }
        // A first argument other than 0, or an index outside 0 to 4, is ignored, so every box
        // stays checked.
        a.setSubMode(1, 0, false);
        a.setSubMode(0, 5, false);
        a.setSubMode(0, -1, false);
        for (QAbstractButton *b : boxes)
            QVERIFY(b->isChecked());
        a.setSubMode(0, 2, false);
        QVERIFY(!a.Sel2DAElemA->isChecked());
    }

    void selectImage()
    {
        Analyzer a;
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        // The argument is an id in the display group: 5 is ShowZ, 2 is the third reference row.
        a.selectImage(5);
        QVERIFY(a.ShowZ->isChecked());
        a.selectImage(2);
        QVERIFY(a.references()[2]->Show->isChecked());
        QCOMPARE(a.shownRefIndex(), 2);
        // No radio has id 99, so the shown row stays as it was, yet changedSelection is still
        // emitted, giving one emission per call.
        a.selectImage(99);
        QVERIFY(a.references()[2]->Show->isChecked());
        QCOMPARE(changed.count(), 3);
        // A fifth row shares id 4 with the edge-shift radio; the id keeps naming that radio.
        a.addNewRef();
        a.selectImage(4);
        QVERIFY(a.ShowDEdge->isChecked());
        // With the edge-shift radio shown, shownRefIndex reports 0 rather than the row that was
        // shown before.
        QCOMPARE(a.shownRefIndex(), 0);
    }

    void lcfStandards()
    {
        Analyzer a;
        QTemporaryDir dir;
        const QString f = dir.filePath("none.dat");
        // Index 4 names no row while only four exist, so nothing is set; the file is never
        // created, so the row accepts a path that does not exist.
        a.setLCFStd(4, true, 1, f, "");
        for (LCFReference *r : a.references())
            QVERIFY(r->XFS->Selected->text().isEmpty());
        a.setLCFStd(-1, true, 1, f, "");
        // The fourth row takes the file name, is put in use and takes 1.5 as its energy shift.
        a.setLCFStd(3, true, 1.5, f, "0");
        QCOMPARE(a.references()[3]->XFS->Selected->text(), f);
        QVERIFY(a.references()[3]->inUse);
        QCOMPARE(a.references()[3]->deltaE(), 1.5);
    }

    void saveConditionsForwarders()
    {
        Analyzer a;
        // Start state of the save conditions: no automatic saving, both PNG and TIFF on, base name
        // "res2DA".
        QVERIFY(!a.is2DAAutoSave() && a.twoDASaveAsPng() && a.twoDASaveAsTiff());
        QCOMPARE(a.twoDASaveBaseName(), QString("res2DA"));
        // Each setter forwards to the save-conditions window, and each getter reads it back from
        // there.
        a.set2DAAutoSave(true);
        a.set2DABaseFolder("/tmp/out");
        a.set2DABaseName("b");
        a.set2DAAdditionalTag("t1");
        a.set2DASaveAsTiff(false);
        a.set2DASaveAsPng(false);
        QVERIFY(a.is2DAAutoSave() && !a.twoDASaveAsPng() && !a.twoDASaveAsTiff());
        QCOMPARE(a.twoDASaveFolder(), QString("/tmp/out"));
        QCOMPARE(a.twoDASaveBaseName(), QString("b"));
        QCOMPARE(a.twoDASaveAdditionalTag(), QString("t1"));
    }

    // Scales reach the reference, analysis and element maps; the correlation map keeps its own.
    void colourScales()
    {
        Analyzer a;
        // Element rows are made first, so their maps exist to receive the scales.
        a.setTargetElements("Fe Cu");
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        a.setDMutScaleMin(-2);
        a.setDMutScaleMax(3);
        a.setRatioScaleMin(0.25);
        a.setRatioScaleMax(0.75);
        a.setUpperLimitV(5);
        a.setUseUpperLimit(true);
        a.setFixedScale(true);
        // At least one changedSelection per setter.
        QVERIFY(changed.count() >= 7);
        for (LCFReference *r : a.references()) {
            // On each reference row, map 0 takes the dMut scale and map 1 takes the ratio scale
            // and the upper limit.
            QVERIFY(r->map(0)->fixedScale && r->map(1)->fixedScale);
            QCOMPARE(r->map(0)->scaleMin, -2.0);
            QCOMPARE(r->map(1)->scaleMax, 0.75);
            QVERIFY(r->map(1)->useUpperLimit);
        }
        // The four analysis maps take the dMut scale and the upper limit, while the ratio map
        // takes the ratio scale.
        for (Analyzed2DRes *m : {&a.mapZansa, &a.mapDEdge, &a.mapDMut, &a.mapRest}) {
            QVERIFY(m->fixedScale);
            QCOMPARE(m->scaleMax, 3.0);
            QCOMPARE(m->upperLimit, 5.0);
        }
        QCOMPARE(a.mapRati.scaleMin, 0.25);
        for (ElemCtrl *e : a.elements())
            for (int k = 0; k < ElemCtrl::MapCount; ++k)
                QVERIFY(e->map(k)->fixedScale && e->map(k)->scaleMin == -2.0);
        // The correlation, feature and first maps are left out of the fixed scale.
        QVERIFY(!a.mapElemsCor.fixedScale && !a.mapFV.fixedScale && !a.map1.fixedScale);
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot; the moc
// include is needed because the class is declared in this file.
QTEST_MAIN(TestAnalyzer)
#include "tst_analyzer.moc"
