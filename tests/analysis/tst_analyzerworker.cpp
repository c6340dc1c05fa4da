/*
 * Tests the Analyzer panel on its own, without the main window. Synthetic arctan edge spectra and
 * reference files built the same way give known edge positions. Tests send them through
 * analyzeSpectrum and count finished signals and pending replies, and they check that replies with
 * an old sequence number change nothing. Other tests check that edge-shift and residual-absorption
 * settings take effect only after initAnalyzeSpectrum, and how the dEdge comparison reference is
 * built from a file or a step. The rest cover which map currentMap returns, rescaling, the 9 x 9
 * map processing, and map capture and loading.
 */
#include "analysis/AnalyzeProc.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/LCFReference.h"
#include "calibration/EMPHeader.h"
#include "core/Globals.h"
#include "imaging/gui/XafsFileSelect.h"
#include "support/TestSupport.h"
#include "views/XafsView.h"
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

// The panel's analysis worker (one finished() per spectrum, stale replies dropped, clean
// teardown), the choice of the shown map and the map processing.
class TestAnalyzerWorker : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Flat pre-edge 0.3, arctan step of height 1 centred at e0: the half-height crossing is
    // at e0 exactly.
    static XafsSpectrum edge(double e0, double shift, const SuggestElm &se = SuggestElm())
    {
        // 8930 to 9040 eV in 1-eV steps gives 111 points, the size that later tests expect. The
        // value runs from about 0.3 to 1.3 and is 0.8 at e0, where the arctan is 0.
        Spectrum sp;
        for (double e = 8930; e <= 9040; e += 1)
            sp.append(e, 0.3 + 0.5 + std::atan((e - e0) / 1.0) / M_PI);
        return XafsSpectrum(sp, QStringLiteral("t"), 1, shift, se);
    }
    static SuggestElm suggestion(double e0)
    {
        // Only the edge energy is set; the other members keep their defaults.
        SuggestElm se;
        se.edgeEnergy = e0;
        return se;
    }
    static void checkOnly(Analyzer &a, QList<QAbstractButton *> on)
    {
        // Every one of the five analysis buttons is set, so a button checked by an earlier step is
        // cleared unless it is listed in on.
        for (QAbstractButton *b :
             {static_cast<QAbstractButton *>(a.Sel2DAMLCFA), static_cast<QAbstractButton *>(a.Sel2DADEdgeA),
              static_cast<QAbstractButton *>(a.Sel2DAElemA), static_cast<QAbstractButton *>(a.Sel2DARAA),
              static_cast<QAbstractButton *>(a.Sel2DAFVA)})
            b->setChecked(on.contains(b));
    }
    // A constant rendered map over a w x h grid.
    static void fill(Analyzed2DRes &m, int w, int h, double v)
    {
        // Every cell gets the same value, and genImg then renders the map, so a filled map counts
        // as rendered in later tests.
        AnalyzeCond c;
        c.set(w, h, 0, 0, QRectF(0, 0, w, h), 1, 1);
        m.setAnalyzeCond(c);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m.setData(x, y, 0, 0, v);
        m.genImg();
    }
    // Values are stored row by row, so cell (x, y) is at y * w + x; the product is taken in 64
    // bits.
    static double at(const Analyzed2DRes &m, int x, int y) { return m.values[qint64(y) * m.cond.w + x]; }
    // Writes the same curve as edge() as "energy value" lines, 111 in all; returns false when the
    // file cannot be opened.
    bool writeRef(const QString &name, double e0)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QTextStream out(&f);
        // The loop and curve match edge(), so a file written with e0 holds the same values as
        // edge(e0, 0).
        for (double e = 8930; e <= 9040; e += 1)
            out << e << " " << 0.3 + 0.5 + std::atan((e - e0) / 1.0) / M_PI << "\n";
        return true;
    }

  private slots:
    void initTestCase()
    {
        initGlobals();
        // writeRef and the file tests need the temporary folder.
        QVERIFY(dir.isValid());
    }

    void oneFinishedPerSpectrum_data()
    {
        // The numbers index the button list in oneFinishedPerSpectrum, which has the same order.
        QTest::addColumn<QList<int>>("analyses"); // 0 LCF, 1 dEdge, 2 elements, 3 RA, 4 FV
        QTest::newRow("dEdge+RA") << QList<int>{1, 3};
        QTest::newRow("LCF+FV") << QList<int>{0, 4};
        QTest::newRow("all five") << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("elements only") << QList<int>{2};
    }
    void oneFinishedPerSpectrum()
    {
        QFETCH(QList<int>, analyses);
        Analyzer a;
        QList<QAbstractButton *> all = {a.Sel2DAMLCFA, a.Sel2DADEdgeA, a.Sel2DAElemA, a.Sel2DARAA,
                                        a.Sel2DAFVA};
        QList<QAbstractButton *> on;
        for (int k : analyses)
            on << all[k];
        checkOnly(a, on);
        QSignalSpy done(&a, &Analyzer::finished);
        a.analyzeSpectrum(edge(8979, 0), suggestion(8980));
        // Right after the call, one reply is pending per checked analysis, for example 2 for
        // "dEdge+RA"; finished comes only after all of them arrive.
        QCOMPARE(a.pendingReplies(), int(analyses.size()));
        QTRY_COMPARE(done.count(), 1);
        QTest::qWait(50);
        // The extra wait shows that no late reply sends a second finished.
        QCOMPARE(done.count(), 1);
        QCOMPARE(a.pendingReplies(), 0);
    }

    void nothingCheckedNothingSent()
    {
        Analyzer a;
        checkOnly(a, {});
        QSignalSpy done(&a, &Analyzer::finished);
        a.analyzeSpectrum(edge(8979, 0), suggestion(8980));
        // In the second case dEdge is checked, but the processing mode is selected; neither call
        // may send anything.
        checkOnly(a, {a.Sel2DADEdgeA});
        a.SelZZImgProc2_ProcMaps->setChecked(true); // Sel2DA off
        a.analyzeSpectrum(edge(8979, 0), suggestion(8980));
        QTest::qWait(50);
        QCOMPARE(done.count(), 0);
    }

    // Two spectra in a row: the first one's replies are stale and count for nothing; the
    // shown edge shift is that of the second spectrum.
    void staleRepliesDropped()
    {
        Analyzer a;
        checkOnly(a, {a.Sel2DADEdgeA, a.Sel2DARAA});
        QSignalSpy done(&a, &Analyzer::finished);
        a.analyzeSpectrum(edge(8979, 0), suggestion(8980));
        // The second call comes before the first one's replies, so those replies carry an old
        // sequence number.
        a.analyzeSpectrum(edge(8979, 2), suggestion(8980));
        QTRY_COMPARE(done.count(), 1);
        QTest::qWait(50);
        QCOMPARE(done.count(), 1);
        // Expected: edge 8979, less the shift 2, less the suggested 8980, so -3 eV; the first
        // spectrum's -1 would fail.
        QVERIFY(std::abs(a.DispDEdge->text().toDouble() - (8979 - 2 - 8980)) < 0.1);

        const QString shown = a.DispDEdge->text();
        // Replies with a sequence one behind or seven ahead of the current one are dropped: no
        // finished, the same text and no pending count.
        a.dEdgeReplied(a.currentSequence() - 1, 123.0);
        a.raReplied(a.currentSequence() + 7, ResidualAbsorption());
        QCOMPARE(done.count(), 1);
        QCOMPARE(a.DispDEdge->text(), shown);
        QCOMPARE(a.pendingReplies(), 0);
    }

    // The request copies the reference rows: reloading them while fits run is harmless,
    // and so is dropping the panel with requests still queued.
    void teardownAndReloadWhileRunning()
    {
        // References with edges at 8975 and 8985 eV, 5 eV either side of the suggested 8980.
        QVERIFY(writeRef("r1.dat", 8975));
        QVERIFY(writeRef("r2.dat", 8985));
        auto a = std::make_unique<Analyzer>();
        a->setLCFRange(8940, 9030);
        checkOnly(*a, {a->Sel2DAMLCFA, a->Sel2DADEdgeA, a->Sel2DAElemA, a->Sel2DARAA, a->Sel2DAFVA});
        // Two element names give element rows, so the elements analysis has rows to work on.
        a->AElemNames->setText(QStringLiteral("Cu Fe"));
        a->newElems();
        a->references()[0]->XFS->load(dir.filePath("r1.dat"));
        a->references()[1]->XFS->load(dir.filePath("r2.dat"));
        QSignalSpy done(a.get(), &Analyzer::finished);
        // Twenty spectra in quick succession, each followed by a reload of row i % 2; only the
        // last spectrum's replies are current, so one finished is expected.
        for (int i = 0; i < 20; ++i) {
            a->analyzeSpectrum(edge(8978 + 0.1 * i, 0), suggestion(8980));
            a->references()[i % 2]->XFS->load(dir.filePath(i % 4 < 2 ? "r2.dat" : "r1.dat"));
        }
        QTRY_COMPARE(done.count(), 1);
        // An even mixture of the two references: each row shows a fraction of 50 %.
        a->references()[0]->XFS->load(dir.filePath("r1.dat"));
        a->references()[1]->XFS->load(dir.filePath("r2.dat"));
        Spectrum mix;
        // 0.3 + 0.5 * (1 + a1 + a2) equals the mean of the two references' values 0.3 + 0.5 + a,
        // so an exact half-and-half fit is expected.
        for (double e = 8930; e <= 9040; e += 1)
            mix.append(e, 0.3 + 0.5 * (1.0 + std::atan(e - 8975) / M_PI + std::atan(e - 8985) / M_PI));
        a->analyzeSpectrum(XafsSpectrum(mix, QStringLiteral("mix"), 1, 0, suggestion(8980)),
                           suggestion(8980));
        QTRY_COMPARE(done.count(), 2);
        for (int r : {0, 1})
            QVERIFY2(std::abs(a->references()[r]->R->text().toDouble() - 50.0) < 2.0,
                     qPrintable(a->references()[r]->R->text()));
        // The fit also leaves a non-empty result spectrum.
        QVERIFY(a->lcfResultSpectrum().size() > 0);
        // Fifty requests queued, then the panel is destroyed at once; the short wait lets the
        // worker's end run before the test finishes.
        for (int i = 0; i < 50; ++i)
            a->analyzeSpectrum(edge(8979, 0), suggestion(8980));
        a.reset(); // worker thread still busy
        QTest::qWait(20);
    }

    // A dE edit of a reference row analyses the shown spectrum again.
    void deltaEEditReanalyses()
    {
        Analyzer a;
        checkOnly(a, {a.Sel2DADEdgeA});
        QSignalSpy done(&a, &Analyzer::finished);
        // This call also shows the spectrum, which then holds all 111 points.
        a.analyzeAndShowSpectrum(edge(8979, 0), suggestion(8980));
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(a.xafsView()->currentSpectrum().size(), 111);
        // Emitting newDeltaE from a row analyses the shown spectrum again, so a second finished
        // arrives; the edge shift is about 8979 - 8980 = -1.
        emit a.references()[0]->newDeltaE();
        QTRY_COMPARE(done.count(), 2);
        QVERIFY(std::abs(a.lastDEdge() - (8979 - 8980)) < 0.1);
    }

    // Comparison with a reference file: the sample's edge lies 4 eV from the reference's.
    void comparisonWithFile()
    {
        // The reference edge is at 8975 and the sample's at 8979, so the expected difference is 4
        // eV.
        QVERIFY(writeRef("cw.dat", 8975));
        Analyzer a;
        a.selectedNewDEdgeCWFile(dir.filePath("cw.dat"));
        QCOMPARE(a.dEdgeReference().size(), 111);
        // A missing file empties the reference; it does not keep the one loaded before.
        a.selectedNewDEdgeCWFile(dir.filePath("missing.dat"));
        QCOMPARE(a.dEdgeReference().size(), 0);
        // The same points from the highest energy down: no edge to compare with.
        QStringList lines = TestSupport::linesOf(dir.filePath("cw.dat"));
        // Reversing the lines puts the energies in descending order.
        std::reverse(lines.begin(), lines.end());
        QVERIFY(TestSupport::writeTextFile(dir.filePath("down.dat"), lines.join('\n').toUtf8() + '\n'));
        // cw.dat is loaded first, so the empty reference afterwards shows that the reversed file
        // clears one already loaded.
        a.selectedNewDEdgeCWFile(dir.filePath("cw.dat"));
        // The expected debug line must appear, or QTest fails the test.
        QTest::ignoreMessage(
            QtDebugMsg,
            QRegularExpression("^dEdge comparison file .*down.dat not used: energies not strictly"));
        a.selectedNewDEdgeCWFile(dir.filePath("down.dat"));
        QCOMPARE(a.dEdgeReference().size(), 0);
        a.selectedNewDEdgeCWFile(dir.filePath("cw.dat"));
        a.DEdgeCompWith->setChecked(true);
        a.DEdgeCWFullRangeEV->setText("20");
        a.DEdgeCWInitDEeV->setText("1");
        a.DEdgeCWMinDEeV->setText("0.01");
        // The comparison fields are taken into the settings only here, as settingsUseTheCache
        // shows.
        a.initAnalyzeSpectrum();
        checkOnly(a, {a.Sel2DADEdgeA});
        QSignalSpy done(&a, &Analyzer::finished);
        a.analyzeSpectrum(edge(8979, 0), suggestion(8980));
        QTRY_COMPARE(done.count(), 1);
        // Only the size of the shift is checked: 4 eV either way.
        QVERIFY2(std::abs(std::abs(a.lastDEdge()) - 4.0) < 0.1, qPrintable(QString::number(a.lastDEdge())));
    }

    // The old-fit box reaches the worker, which says so on the debug output.
    void lcfOldFlagLines()
    {
        // These are static so that the message handler, a lambda with no captures as
        // QtMessageHandler requires, can reach them. The mutex guards the list against lines
        // logged from another thread.
        static QMutex mutex;
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
                if (msg.startsWith(QLatin1String("lcf old flg"))) {
                    QMutexLocker lock(&mutex);
                    lines << msg;
                }
            });
        auto seen = [] {
            QMutexLocker lock(&mutex);
            return lines;
        };
        {
            Analyzer a;
            a.setLCFAsOld(true);
            a.setLCFAsOld(false);
            // QTRY because the lines from the worker arrive after the calls return.
            QTRY_COMPARE(seen(), (QStringList{"lcf old flg true", "lcf old flg false"}));
            // The variant follows the flags: old off gives Lcf, old on gives OldLcf, and mode 1
            // gives Mlcf even with old on.
            QCOMPARE(a.analysisSettings().lcfReq.variant, LcfVariant::Lcf);
            a.setLCFAsOld(true);
            QCOMPARE(a.analysisSettings().lcfReq.variant, LcfVariant::OldLcf);
            a.setLCFMode(1);
            QCOMPARE(a.analysisSettings().lcfReq.variant, LcfVariant::Mlcf);
        }
        // The Analyzer's scope has ended, so it is destroyed before the earlier handler is
        // restored.
        qInstallMessageHandler(previous);
        // Three lines in all: the setLCFAsOld(true) call after the first two adds the third, and
        // setLCFMode adds none.
        QCOMPARE(seen().size(), 3);
    }

    // The edge-shift and residual-absorption fields count from the next start only; the
    // other settings are those of the form.
    void settingsUseTheCache()
    {
        Analyzer a;
        checkOnly(a, {a.Sel2DADEdgeA, a.Sel2DARAA, a.Sel2DAFVA});
        // These setters and the checked comparison box do not show in analysisSettings until
        // initAnalyzeSpectrum runs.
        a.setDEdgeMidRatio(0.1);
        a.setDEdgeCWParams(30, 2, 0.5);
        a.setRaFactor(0.25);
        a.setRaEnergy(9000);
        a.DEdgeCompWith->setChecked(true);
        a.FVeStep->setText("-1");
        a.setFVEStep();
        // Three analyses are checked, so the count is 3.
        AnalysisSettings st = a.analysisSettings();
        QCOMPARE(st.analysisCount(), 3);
        QVERIFY(st.dEdge.isMidPoint);
        QCOMPARE(st.dEdge.midRatio, 0.5);
        QCOMPARE(st.raFactor, 1.0); // the form's defaults
        QCOMPARE(st.raAtEV, 8200.0);
        // After the -1 entry, the FV step reads 0.01.
        QCOMPARE(st.fvEStep, 0.01);
        a.initAnalyzeSpectrum();
        st = a.analysisSettings();
        QVERIFY(!st.dEdge.isMidPoint);
        QCOMPARE(st.dEdge.midRatio, 0.1);
        // The full range 30 passed to setDEdgeCWParams comes back as a range of 15.
        QCOMPARE(st.dEdge.cwRangeEV, 15.0);
        QCOMPARE(st.dEdge.cwInitDEeV, 2.0);
        QCOMPARE(st.dEdge.cwMinDEeV, 0.5);
        QCOMPARE(st.raFactor, 0.25);
        QCOMPARE(st.raAtEV, 9000.0);
        // In processing mode no analysis counts, whatever boxes are checked.
        a.Sel2DA->setChecked(false);
        a.SelZZImgProc2_ProcMaps->setChecked(true);
        QCOMPARE(a.analysisSettings().analysisCount(), 0);
    }

    void limitedSpectrumKeepsTheRange()
    {
        Analyzer a;
        // 8970 to 8990 inclusive on 1-eV data gives 21 points.
        a.setLCFRange(8970, 8990);
        const XafsSpectrum l = a.limitedSpectrum(edge(8979, 1.5));
        QCOMPARE(l.name, QStringLiteral("limited-S"));
        QCOMPARE(l.size(), 21);
        QCOMPARE(l.energyShift, 1.5);
        // A range outside the data gives an empty spectrum.
        a.setLCFRange(100, 200);
        QCOMPARE(a.limitedSpectrum(edge(8979, 0)).size(), 0);
    }

    void dEdgeStepReference()
    {
        Analyzer a;
        a.DEdgeCWStepAt->setText("8980");
        a.DEdgeCWStepWeV->setText("10");
        a.DEdgeCWStepDEeV->setText("1");
        // A step at 8980 with width 10 and dE 1 gives a 10-point reference.
        a.makeDEdgeStep();
        const XafsSpectrum &r = a.dEdgeReference();
        QCOMPARE(r.size(), 10);
        // dE 0 gives an empty reference.
        a.DEdgeCWStepDEeV->setText("0");
        a.makeDEdgeStep();
        QCOMPARE(a.dEdgeReference().size(), 0);
    }

    void currentMap_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("procMode");
        QTest::addColumn<QString>("procRadio");
        QTest::addColumn<bool>("renderRA");
        QTest::addColumn<QString>("expected"); // map name, "ref1 kind1", or "" for none
        QTest::newRow("dEdge") << "ShowDEdge" << false << "" << false << "a2d dEdge";
        QTest::newRow("Z") << "ShowZ" << false << "" << false << "a2d Zansa";
        QTest::newRow("DMuT not rendered") << "ShowDMuT" << false << "" << false << "";
        QTest::newRow("DMuT rendered") << "ShowDMuT" << false << "" << true << "a2d DMut";
        QTest::newRow("Ratio rendered") << "ShowRatio" << false << "" << true << "a2d Rati";
        QTest::newRow("sum up") << "SelZZImgProc1_SumUp" << false << "" << false << "Sum Up Img";
        QTest::newRow("ref row 1") << "ref1" << false << "" << false << "ref1";
        QTest::newRow("elements without rows") << "ShowResElemsA" << false << "" << false << "";
        QTest::newRow("proc: map1") << "ShowZ" << true << "ShowMap1" << false << "E-Shift Map 1";
        QTest::newRow("proc: map2") << "ref1" << true << "ShowMap2" << false << "E-Shift Map 2";
        QTest::newRow("proc: processed")
            << "ShowDEdge" << true << "ShowProcessedMap" << false << "Processed Map";
    }
    void currentMap()
    {
        QFETCH(QString, radio);
        QFETCH(bool, procMode);
        QFETCH(QString, procRadio);
        QFETCH(bool, renderRA);
        QFETCH(QString, expected);
        Analyzer a;
        // DMut and Ratio show a map only once it has been rendered, so these rows fill both as 2 x
        // 2 maps.
        if (renderRA) {
            fill(a.mapDMut, 2, 2, 1);
            fill(a.mapRati, 2, 2, 1);
        }
        // "ref1" selects row 1's Show button; the expected map is that row's map of the current
        // kind.
        if (radio == "ref1")
            a.references()[1]->Show->setChecked(true);
        else
            a.findChild<QAbstractButton *>(radio)->setChecked(true);
        // In processing mode the second radio decides, whatever the first one chose.
        if (procMode) {
            a.SelZZImgProc2_ProcMaps->setChecked(true);
            a.findChild<QAbstractButton *>(procRadio)->setChecked(true);
        }
        // A null result is expected for "DMuT not rendered" and for elements without element rows.
        Analyzed2DRes *m = a.currentMap();
        if (expected.isEmpty())
            QCOMPARE(m, nullptr);
        else if (expected == "ref1")
            QCOMPARE(m, a.lcfRefMap(1, a.lcfMapKind()));
        else
            QCOMPARE(m ? m->name : QString("null"), expected);
    }

    // Every reference-row, analysis and element-row map is rendered again with the new
    // scale, shown or not; the correlation, sum-up and processing maps keep theirs.
    void scaleChangeRebuildsEveryListedMap()
    {
        Analyzer a;
        a.AElemNames->setText(QStringLiteral("Fe"));
        a.newElems();
        QList<Analyzed2DRes *> listed = {&a.mapZansa, &a.mapDEdge, &a.mapDMut, &a.mapRest, &a.mapRati};
        // Each reference row has two maps, kinds 0 and 1.
        for (LCFReference *r : a.references())
            listed << r->map(0) << r->map(1);
        for (int k = 0; k < ElemCtrl::MapCount; ++k)
            listed << a.elements()[0]->map(k);
        const QList<Analyzed2DRes *> untouched = {&a.mapElemsCor, &a.mapSumUp, &a.mapProcessed, &a.map1};
        // Values 0 and 1: the automatic range renders the 1 white.
        auto render = [](Analyzed2DRes *m) {
            // A 2 x 1 map holding 0 and 1: with the automatic range, the 1 renders white, a gray
            // of 255.
            fill(*m, 2, 1, 0);
            m->setData(1, 0, 0, 0, 1);
            m->genImg();
            return qGray(m->img()->pixel(1, 0));
        };
        for (Analyzed2DRes *m : listed + untouched)
            QCOMPARE(render(m), 255);
        // With a fixed range of 0 to 100, the value 1 renders almost black, a gray below 10.
        a.DMutScaleMin->setText("0");
        a.DMutScaleMax->setText("100");
        a.RatioScaleMin->setText("0");
        a.RatioScaleMax->setText("100");
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        a.FixedScale->setChecked(true); // toggled -> colorScaleChanged
        // Turning on the fixed scale also reports a changed selection.
        QVERIFY(changed.count() >= 1);
        for (Analyzed2DRes *m : listed) {
            QVERIFY2(m->fixedScale, qPrintable(m->name));
            QVERIFY2(qGray(m->img()->pixel(1, 0)) < 10, qPrintable(m->name));
        }
        // These maps keep the automatic scale, so their 1 stays white.
        for (Analyzed2DRes *m : untouched) {
            QVERIFY(!m->fixedScale);
            QCOMPARE(qGray(m->img()->pixel(1, 0)), 255);
        }
    }

    void lcfRefMapAndKind()
    {
        Analyzer a;
        // Indexes -1 and 4 lie outside the rows and give null.
        QCOMPARE(a.lcfRefMap(-1, 0), nullptr);
        QCOMPARE(a.lcfRefMap(4, 0), nullptr);
        // A kind other than 1, such as 7, gives the row's map 0.
        QCOMPARE(a.lcfRefMap(2, 7), a.references()[2]->map(0));
        QCOMPARE(a.lcfRefMap(2, 1), a.references()[2]->map(1));
        // The map kind follows the DMut and Ratio buttons: 0 and 1.
        a.SelDMut->setChecked(true);
        QCOMPARE(a.lcfMapKind(), 0);
        a.SelRatio->setChecked(true);
        QCOMPARE(a.lcfMapKind(), 1);
    }

    void processMaps_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("v1");
        QTest::addColumn<double>("v2");
        QTest::addColumn<double>("expected"); // at an interior block, half sizes 1
        // Blocks are 3 x 3. For "sub sums", 9 cells of 2 sum to 18 and 9 cells of 1 sum to 9, so
        // 18 - 9 = 9. "div" expects 3 / 1.5 = 2, and a zero divisor gives 1. The mask keeps map1's
        // sum of 18 only where map2 is above 0.
        QTest::newRow("sub sums") << "ProcTypeSub" << 2.0 << 1.0 << 9.0;
        QTest::newRow("div") << "ProcTypeDiv" << 3.0 << 1.5 << 2.0;
        QTest::newRow("div by zero sum") << "ProcTypeDiv" << 3.0 << 0.0 << 1.0;
        QTest::newRow("mask kept") << "ProcTypeMask" << 2.0 << 0.5 << 18.0;
        QTest::newRow("mask dropped") << "ProcTypeMask" << 2.0 << 0.0 << 0.0;
        QTest::newRow("mask negative") << "ProcTypeMask" << 2.0 << -1.0 << 0.0;
    }
    void processMaps()
    {
        QFETCH(QString, op);
        QFETCH(double, v1);
        QFETCH(double, v2);
        QFETCH(double, expected);
        Analyzer a;
        // The panel asks for the grid through this signal; the handler answers with a 9 x 9 one.
        connect(&a, &Analyzer::askAnalyzeCond, this,
                [](AnalyzeCond &c) { c.set(9, 9, 1, 1, QRectF(0, 0, 9, 9), -1, -1); });
        a.findChild<QAbstractButton *>(op)->setChecked(true);
        fill(a.map1, 9, 9, v1);
        fill(a.map2, 9, 9, v2);
        a.processMaps();
        QVERIFY(a.mapProcessed.imageMade);
        // 1, 4 and 7 are the centres of the three 3 x 3 blocks along each side.
        for (int y : {1, 4, 7})
            for (int x : {1, 4, 7}) {
                QCOMPARE(at(a.mapProcessed, x, y), expected);
                QCOMPARE(at(a.mapProcessed, x - 1, y + 1), expected); // the whole block
            }
    }

    void processNeedsRenderedMaps()
    {
        Analyzer a;
        int asked = 0;
        // Counts how often the panel asks for the grid; the handler leaves the grid as it is.
        connect(&a, &Analyzer::askAnalyzeCond, this, [&](AnalyzeCond &) { ++asked; });
        fill(a.map1, 3, 3, 1);
        // With only map1 rendered, the grid is never asked for and nothing is drawn.
        a.processMaps();
        QCOMPARE(asked, 0);
        QVERIFY(!a.mapProcessed.imageMade);
        // With no images the grid stays empty and nothing is drawn.
        fill(a.map2, 3, 3, 1);
        // With both maps rendered, the grid is asked for once, but the handler leaves its width at
        // 0.
        a.processMaps();
        QCOMPARE(asked, 1);
        QCOMPARE(a.mapProcessed.cond.w, 0);
    }

    void capture()
    {
        Analyzer a;
        fill(a.map1, 2, 2, 5);
        a.Map1Name->setText("kept");
        a.ShowDMuT->setChecked(true); // not rendered: no map shown
        QCOMPARE(a.currentMap(), nullptr);
        // With no current map, map1 keeps its 2 x 2 content, and the name field is set to map1's
        // name.
        a.captureAsMap1();
        QCOMPARE(a.map1.cond.w, 2);
        QCOMPARE(at(a.map1, 1, 1), 5.0);
        QCOMPARE(a.Map1Name->text(), a.map1.name);

        fill(a.mapDEdge, 3, 3, 7);
        a.ShowDEdge->setChecked(true);
        // map2 takes the shown dEdge map's name and values.
        a.captureAsMap2();
        QCOMPARE(a.map2.name, QStringLiteral("a2d dEdge"));
        QCOMPARE(a.Map2Name->text(), QStringLiteral("a2d dEdge"));
        QCOMPARE(at(a.map2, 2, 2), 7.0);
        // The test expects map2 not to share mapDEdge's values.
        QVERIFY(a.map2.values != a.mapDEdge.values);
    }

    void loadMapNamesOnlyValidFiles()
    {
        Analyzer a;
        a.Map1Name->setText("old");
        bool valid = false;
        // The handler is passed map1 and a header not yet valid; it marks the header valid only
        // when valid is set.
        connect(&a, &Analyzer::loadMap, this, [&](QString, Analyzed2DRes &m, EMPHeader &h) {
            QCOMPARE(&m, &a.map1);
            QVERIFY(!h.valid);
            h.valid = valid;
        });
        // An invalid file leaves the name field unchanged.
        emit a.mapFileDialog(1).fileSelected(QStringLiteral("/x/bad.emp"));
        QCOMPARE(a.Map1Name->text(), QStringLiteral("old"));
        // Once the header is marked valid, the field takes the file's path.
        valid = true;
        emit a.mapFileDialog(1).fileSelected(QStringLiteral("/x/good.emp"));
        QCOMPARE(a.Map1Name->text(), QStringLiteral("/x/good.emp"));
    }
};

QTEST_MAIN(TestAnalyzerWorker)
#include "tst_analyzerworker.moc"
