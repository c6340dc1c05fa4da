#include "analysis/gui/Analyzer.h"
#include "analysis/gui/Analyzer2.h"
#include "calibration/gui/SumUpCtrl.h"
#include "core/Globals.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/SyntheticStack.h"
#include <QtTest>
#include <cmath>
#include <memory>

// The main window's side of the analysis panel: the analysed cursor spectrum, the result
// map's values, deglitching and the value dump.
namespace
{
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    captured << msg;
}

void fill(Analyzed2DRes &m, int w, int h)
{
    AnalyzeCond c;
    c.set(w, h, 0, 0, QRectF(0, 0, w, h), 1, 1);
    m.setAnalyzeCond(c);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.setData(x, y, 0, 0, x + 10.0 * y + 0.5);
    m.genImg();
}
} // namespace

class TestBodyAnalysisView : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void initTestCase()
    {
        initGlobals();
        QVERIFY(dir.isValid());
    }

    // Mid-point mode: dEdge = midx - shift - E0 with the generated edge at 8979 eV and the
    // suggested edge energy 8980 eV.
    void cursorSpectrumShowsEdgeShift()
    {
        SyntheticStack::Params p;
        p.width = p.height = 16;
        p.energyStart = 8930;
        p.energyCount = 111;
        p.edgeEnergy = 8979;
        const SyntheticStack s(p);
        QVERIFY(s.write(dir.path()));
        Body b;
        for (SelectDataFiles *f : {b.SelectI1Files, b.SelectI0Files}) {
            f->setEngByName(true);
            f->setEngByNameRegExp(SyntheticStack::energyPattern());
            f->setEngByNameFactor(1);
        }
        b.UseI0->setChecked(true);
        QSignalSpy loaded(&b, &Body::finishBatchExec);
        b.readI1Files(s.i1Files(dir.path()), true);
        b.readI0Files(s.i0Files(dir.path()), true);
        QTRY_COMPARE(loaded.count(), 2);

        Analyzer *a = b.analysisPanel();
        a->Sel2DAMLCFA->setChecked(false);
        a->Sel2DADEdgeA->setChecked(true);
        b.SuggestingEeV->setText("8980");
        QSignalSpy done(a, &Analyzer::finished);
        b.showXafsSpectrum(5, 5);
        QTRY_COMPARE(done.count(), 1);
        QVERIFY2(std::abs(a->DispDEdge->text().toDouble() - (8979 - 8980)) < 0.2,
                 qPrintable(a->DispDEdge->text()));
        QCOMPARE(a->shownXafsSpectrum().size(), 111);

        // The statistics button computes over the shown map in the selected area, one value
        // per analysis block: here the 16 cells x + 10 y + 0.5 of x, y in 0..3, mean 17.
        fill(a->mapDEdge, 16, 16);
        a->ShowDEdge->setChecked(true);
        b.ShowResAnalysis->setChecked(true);
        b.aHWidth_->setText("0");
        b.aVWidth_->setText("0");
        b.dispA->setSelectedArea(0, 0, 4, 4);
        b.ShowStatistics->click();
        QCOMPARE(b.statistics().count, 16);
        QCOMPARE(b.statistics().mean, 17.0);
    }

    void valueDumpAndDeglitch()
    {
        Body b;
        Analyzer *a = b.analysisPanel();
        a->ShowDEdge->setChecked(true);
        fill(a->mapDEdge, 2, 2);

        captured.clear();
        QtMessageHandler old = qInstallMessageHandler(capture);
        b.showAnalyzedVals();
        qInstallMessageHandler(old);
        QCOMPARE(captured.value(0), QStringLiteral("vals of a2d dEdge"));
        QCOMPARE(captured.size(), 5);
        QCOMPARE(captured.value(2), QStringLiteral("   1    0        1.500000        0.000000"));
        QCOMPARE(captured.value(3), QStringLiteral("   0    1       10.500000        0.000000"));

        b.DeGlitchFactor->setText("3.5");
        b.DeGlitchRatio->setText("0.25");
        b.deglitch();
        QCOMPARE(a->mapDEdge.deglitchFactor, 3.5);
        QCOMPARE(a->mapDEdge.deglitchRatio, 0.25);
        QVERIFY(a->mapDEdge.showProcessed);
    }

    // A map with a grid but no arrays (never rendered, or too large to allocate) reads as 0
    // under the cursor and in the statistics cells; nothing crashes.
    void mapWithoutArraysReadsZero()
    {
        Body b;
        Analyzer *a = b.analysisPanel();
        a->ShowDEdge->setChecked(true);
        b.ShowResAnalysis->setChecked(true);
        a->mapDEdge.cond.w = 4;
        a->mapDEdge.cond.h = 4;
        QVERIFY(!a->mapDEdge.values);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        b.dispA->setRealMousePos(1.5, 1.5);
        QCOMPARE(b.Value->text(), QStringLiteral("0.0000"));
        b.showAnalyzedVals();
        b.dispA->grab();

        fill(a->mapDEdge, 4, 4);
        b.dispA->setRealMousePos(2.5, 1.5);
        // Every cell of the filled map holds a value ending in .5.
        QVERIFY2(b.Value->text().endsWith(QStringLiteral(".5000")), qPrintable(b.Value->text()));
    }

    void panelButtonsReachTheWindow()
    {
        Body b;
        emit b.analysisPanel()->showAnalyzer2();
        QVERIFY(b.darkCheckPanel()->isVisible());
        QVERIFY(qobject_cast<SumUpCtrl *>(b.analysisPanel()->SumUpC));
    }

    // The window goes with analyses still queued in the worker.
    void destroyWithRequestsInFlight()
    {
        auto b = std::make_unique<Body>();
        Analyzer *a = b->analysisPanel();
        for (QAbstractButton *x :
             {static_cast<QAbstractButton *>(a->Sel2DAMLCFA), static_cast<QAbstractButton *>(a->Sel2DADEdgeA),
              static_cast<QAbstractButton *>(a->Sel2DARAA), static_cast<QAbstractButton *>(a->Sel2DAFVA)})
            x->setChecked(true);
        Spectrum sp;
        for (int i = 0; i < 200; ++i)
            sp.append(8900 + i, 0.3 + (i > 80 ? 1.0 : 0.0));
        const XafsSpectrum xs(sp, QStringLiteral("t"), 1, 0, SuggestElm());
        for (int i = 0; i < 100; ++i)
            a->analyzeAndShowSpectrum(xs, SuggestElm());
        b.reset();
    }
};

QTEST_MAIN(TestBodyAnalysisView)
#include "tst_bodyanalysisview.moc"
