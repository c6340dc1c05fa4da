#include "analysis/EdgeShift.h"
#include "analysis/FVStatistics.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/LCFReference.h"
#include "calibration/TiffReadBack.h"
#include "calibration/gui/CalibCtrl.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include <QtTest>
#include <cmath>

// The 2-D run through the main window: maps against the known edges of a generated stack
// and against the cursor path's spectrum, progress, numbering, stop and completion.
namespace
{
constexpr double E0 = 8979;

// Known edge of pixel (x, y): blocks of 3 x 3 pixels, 2 eV per block column, 3 eV per row.
double edgeOf(int x, int y)
{
    return E0 + 2 * (x / 3) + 3 * (y / 3);
}

void loadStack(Body &b, int w, int h, int frames = 121)
{
    for (int k = 0; k < frames; ++k) {
        auto *t = new TiffData;
        t->width = w;
        t->height = h;
        t->pixelType = RawU16;
        t->energy = 8920 + k;
        for (int y = 0; y < h; ++y) {
            auto *row = new quint16[w];
            for (int x = 0; x < w; ++x) {
                const double mu = 0.3 + (0.5 + std::atan((t->energy - edgeOf(x, y)) / 1.0) / M_PI);
                row[x] = quint16(std::lround(40000 * std::exp(-mu)));
            }
            t->rows.append(row);
        }
        QMetaObject::invokeMethod(&b, "loadedI1", Qt::DirectConnection, Q_ARG(TiffData *, t), Q_ARG(int, k),
                                  Q_ARG(int, frames), Q_ARG(int, 0));
        t->energy = 8920 + k; // memory frames carry no energy in their names
    }
}

void selectArea(Body &b, double x, double y, double w, double h)
{
    b.dispA->areaSelected = true;
    b.dispA->selX = x;
    b.dispA->selY = y;
    b.dispA->selW = w;
    b.dispA->selH = h;
}

void onlyDEdge(Analyzer *a)
{
    a->Sel2DA->setChecked(true);
    a->Sel2DADEdgeA->setChecked(true);
    a->Sel2DAMLCFA->setChecked(false);
    a->Sel2DAElemA->setChecked(false);
    a->Sel2DARAA->setChecked(false);
    a->Sel2DAFVA->setChecked(false);
    a->DEdgeMidPoint->setChecked(true);
}

double mapAt(const Analyzed2DRes &m, int x, int y)
{
    return m.values[x + y * m.cond.w];
}
} // namespace

class TestBody2DRun : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { initGlobals(); }

    // 3 x 2 blocks of 3 x 3 pixels: six points, progress 0, 66.67, 100, one completion, and
    // every block holds its known edge shift and exactly the value of the cursor spectrum.
    void dEdgeMapMatchesKnownEdges_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("all threads") << 0;
    }
    void dEdgeMapMatchesKnownEdges()
    {
        QFETCH(int, threads);
        Body b;
        b.setRunThreads(threads);
        Analyzer *a = b.analysisPanel();
        loadStack(b, 9, 6);
        selectArea(b, 0, 0, 9, 6);
        b.aHWidth_->setText("1");
        b.aVWidth_->setText("1");
        b.vHWidth_->setText("1");
        b.vVWidth_->setText("1");
        b.SuggestingEeV->setText(QString::number(E0));
        onlyDEdge(a);
        QStringList progress;
        connect(&b, &Body::progress2D, [&](double p) { progress << QString::number(p, 'f', 2); });
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis(QString());
        QVERIFY(b.is2DRunning());
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 116);
        QVERIFY(!b.is2DRunning());
        QCOMPARE(progress, (QStringList{"0.00", "66.67", "100.00"}));

        const Analyzed2DRes &m = a->mapDEdge;
        DEdgeParams p;
        p.midRatio = a->dEdgeMidRatio();
        for (int y = 1; y < 6; y += 3)
            for (int x = 1; x < 9; x += 3) {
                const double known = edgeOf(x, y) - E0;
                QVERIFY2(std::abs(mapAt(m, x, y) - known) <= 1.0,
                         qPrintable(QString::number(mapAt(m, x, y))));
                // The whole block takes the point's value.
                QCOMPARE(mapAt(m, x - 1, y + 1), mapAt(m, x, y));
                const XafsSpectrum xs(b.xafsSpectrumAt(x, y, 1, 1), "c",
                                      b.calibrationPanel()->targetBackgroundKind(), 0, b.currentSuggestElm());
                QCOMPARE(mapAt(m, x, y), edgeShift(xs, b.currentSuggestElm(), p, XafsSpectrum()));
            }
    }

    // LCF and residual absorption with four reference rows: maps numbered 0 to 11.
    void mapNumbers()
    {
        Body b;
        Analyzer *a = b.analysisPanel();
        while (a->references().size() < 4)
            a->addNewRef();
        QCOMPARE(a->references().size(), 4);
        loadStack(b, 9, 6, 20);
        selectArea(b, 0, 0, 9, 6);
        onlyDEdge(a);
        a->Sel2DADEdgeA->setChecked(false);
        a->Sel2DAMLCFA->setChecked(true);
        a->Sel2DARAA->setChecked(true);
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis(QString());
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(a->references()[r]->map(0)->no, r);
            QCOMPARE(a->references()[r]->map(1)->no, 4 + r);
        }
        QCOMPARE(a->mapZansa.no, 8);
        QCOMPARE(a->mapDMut.no, 9);
        QCOMPARE(a->mapRest.no, 10);
        QCOMPARE(a->mapRati.no, 11);
        QTRY_COMPARE(done.count(), 1);
        // No reference row is in use: no fit, so z holds no value rather than a stale one.
        QVERIFY(std::isnan(mapAt(a->mapZansa, 0, 0)));
        QVERIFY(a->mapZansa.min > a->mapZansa.max);
    }

    // A second start stops the run: maps keep what was recorded, no completion unless a
    // batch waits on the run, and a batch's own second start ends at once.
    void secondStartStops_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<int>("completions");
        QTest::newRow("window") << false << 0;
        QTest::newRow("batch") << true << 2;
    }
    void secondStartStops()
    {
        QFETCH(bool, batch);
        QFETCH(int, completions);
        Body b;
        b.setRunThreads(1);
        Analyzer *a = b.analysisPanel();
        loadStack(b, 60, 60);
        selectArea(b, 0, 0, 60, 60);
        for (QLineEdit *f : {b.aHWidth_, b.aVWidth_, b.vHWidth_, b.vVWidth_})
            f->setText("0");
        b.SuggestingEeV->setText(QString::number(E0));
        onlyDEdge(a);
        a->set2DAAutoSave(true);
        QTemporaryDir dir;
        a->set2DABaseFolder(dir.path());
        QSignalSpy done(&b, &Body::finishBatchExec);
        if (batch)
            b.markBatchStart2D();
        b.start2DAnalysis(QString());
        // The second request comes while the second row is recorded.
        connect(&b, &Body::progress2D, &b, [&](double p) {
            if (p <= 0 || !b.is2DRunning())
                return;
            if (batch)
                b.markBatchStart2D();
            b.start2DAnalysis(QString());
        });
        QTRY_VERIFY(!b.is2DRunning());
        QTest::qWait(50);
        QCOMPARE(done.count(), completions);
        for (const auto &args : done)
            QCOMPARE(args.at(0).toInt(), 116);
        QVERIFY(std::abs(mapAt(a->mapDEdge, 0, 0) - 0) < 1.0);
        QCOMPARE(mapAt(a->mapDEdge, 59, 59), 0.0);
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // Clearing the stack mid-run stops the run before the frames go; a batch's run completes.
    void stackClearStopsRun()
    {
        Body b;
        Analyzer *a = b.analysisPanel();
        loadStack(b, 60, 60);
        selectArea(b, 0, 0, 60, 60);
        onlyDEdge(a);
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.markBatchStart2D();
        b.start2DAnalysis(QString());
        QVERIFY(b.is2DRunning());
        b.clearI1Files();
        QVERIFY(!b.is2DRunning());
        QCOMPARE(done.count(), 1);
        QTest::qWait(50);
        QCOMPARE(done.count(), 1);
    }

    // A batch start that starts no run completes at once.
    void noRunCompletes_data()
    {
        QTest::addColumn<bool>("frames");
        QTest::addColumn<bool>("sel2DA");
        QTest::addColumn<bool>("analysis");
        QTest::newRow("no frames") << false << true << true;
        QTest::newRow("Sel2DA off") << true << false << true;
        QTest::newRow("no analysis") << true << true << false;
    }
    void noRunCompletes()
    {
        QFETCH(bool, frames);
        QFETCH(bool, sel2DA);
        QFETCH(bool, analysis);
        Body b;
        Analyzer *a = b.analysisPanel();
        if (frames)
            loadStack(b, 9, 6, 5);
        onlyDEdge(a);
        if (!sel2DA)
            a->selectMainMode(1);
        a->Sel2DADEdgeA->setChecked(analysis);
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.markBatchStart2D();
        b.start2DAnalysis(QString());
        QVERIFY(!b.is2DRunning());
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 116);
    }

    // The run's copy of the energy-shift map: cell = point + offset, 0 outside the map.
    void energyShiftLookup_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<double>("shift");
        QTest::newRow("inside") << 2 << 1 << 4.0;
        QTest::newRow("first cell") << 1 << 0 << 1.0;
        QTest::newRow("left of the map") << 0 << 0 << 0.0;
        QTest::newRow("right of the map") << 3 << 0 << 0.0;
        QTest::newRow("below the map") << 1 << 2 << 0.0;
    }
    void energyShiftLookup()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(double, shift);
        RunSetup s;
        s.eShift = {1, 2, 3, 4};
        s.eShiftW = s.eShiftH = 2;
        s.eShiftOffX = -1; // frames one pixel right of the map's origin
        QCOMPARE(s.energyShiftAt(x, y), shift);
    }

    // A view window far larger than the image scans only the image.
    void areaClippedToImage()
    {
        Body b;
        Analyzer *a = b.analysisPanel();
        loadStack(b, 9, 6, 20);
        selectArea(b, -1e6, -1e6, 3e6, 3e6);
        onlyDEdge(a);
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis(QString());
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(b.runScanCond().rect, QRect(0, 0, 9, 6));
    }

    // Auto-saved names, the tag from the start request, the PNG over the scan area and one
    // TIFF value per scan point.
    void autoSave_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("png");
        QTest::newRow("name") << "res2DA"
                              << ""
                              << "DEdge-Png/res2DA.png";
        QTest::newRow("tag only") << ""
                                  << "t"
                                  << "DEdge-Png/t.png";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "DEdge-Png/.png";
        QTest::newRow("name and tag") << "res2DA"
                                      << "s1"
                                      << "DEdge-Png/res2DA-s1.png";
        QTest::newRow("tag leaving the folder") << "res2DA"
                                                << "../../x"
                                                << "DEdge-Png/res2DA-____x.png";
    }
    void autoSave()
    {
        QFETCH(QString, baseName);
        QFETCH(QString, tag);
        QFETCH(QString, png);
        Body b;
        Analyzer *a = b.analysisPanel();
        loadStack(b, 12, 9, 30);
        selectArea(b, 3, 0, 9, 6);
        b.aHWidth_->setText("1");
        b.aVWidth_->setText("1");
        onlyDEdge(a);
        QTemporaryDir dir;
        a->set2DAAutoSave(true);
        a->set2DABaseFolder(dir.path());
        a->set2DABaseName(baseName);
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis(tag);
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(a->twoDASaveAdditionalTag(), tag);
        const QString p = QDir(dir.path()).filePath(png);
        QVERIFY2(QFile::exists(p), qPrintable(p));
        QCOMPARE(QImage(p).size(), QSize(9, 6));
        QString tiff = p;
        tiff.replace("-Png/", "-Tiff/").replace(".png", ".tiff");
        TiffReadBack t(tiff);
        QVERIFY(t.ok);
        QCOMPARE(QSize(t.width, t.height), QSize(3, 2));
    }

    // Every point of a run over bands of rows holds exactly the cursor path's value, for
    // summing boxes of any size, scan steps, shifted frames and boxes over the image edges.
    void runEqualsCursorPath_data()
    {
        QTest::addColumn<int>("view");    // summing box half size
        QTest::addColumn<int>("analyse"); // block half size (the scan step)
        QTest::addColumn<bool>("shifted");
        QTest::addColumn<int>("threads");
        QTest::newRow("box 0, step 1") << 0 << 0 << false << 1;
        QTest::newRow("box 3, step 1") << 3 << 0 << false << 1;
        QTest::newRow("box 3, step 1, shifted") << 3 << 0 << true << 1;
        QTest::newRow("box 10, step 1, shifted, all threads") << 10 << 0 << true << 0;
        QTest::newRow("box 2, step 3, shifted") << 2 << 1 << true << 2;
    }
    void runEqualsCursorPath()
    {
        QFETCH(int, view);
        QFETCH(int, analyse);
        QFETCH(bool, shifted);
        QFETCH(int, threads);
        Body b;
        b.setRunThreads(threads);
        Analyzer *a = b.analysisPanel();
        loadStack(b, 9, 24);
        if (shifted)
            for (int i = 0; i < b.i1Stack().size(); ++i) {
                b.i1Stack()[i]->shiftX = i % 3 - 1;
                b.i1Stack()[i]->shiftY = i % 5 - 2;
            }
        selectArea(b, 0, 0, 9, 24);
        b.aHWidth_->setText(QString::number(analyse));
        b.aVWidth_->setText(QString::number(analyse));
        b.vHWidth_->setText(QString::number(view));
        b.vVWidth_->setText(QString::number(view));
        b.SuggestingEeV->setText(QString::number(E0));
        onlyDEdge(a);
        // Rows come back in scan order, whichever band finished first.
        QList<double> progress;
        connect(&b, &Body::progress2D, [&](double v) { progress << v; });
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis(QString());
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(progress.size(), b.runScanCond().rows() + 1);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        DEdgeParams p;
        p.midRatio = a->dEdgeMidRatio();
        AnalyzeCond c = b.runScanCond();
        c.start();
        int points = 0;
        do {
            const XafsSpectrum xs(b.xafsSpectrumAt(c.x, c.y, view, view), "c",
                                  b.calibrationPanel()->targetBackgroundKind(), 0, b.currentSuggestElm());
            const double expect = edgeShift(xs, b.currentSuggestElm(), p, XafsSpectrum());
            const double got = mapAt(a->mapDEdge, c.x, c.y);
            QVERIFY2(got == expect || (std::isnan(got) && std::isnan(expect)),
                     qPrintable(QString("(%1, %2): %3, not %4").arg(c.x).arg(c.y).arg(got).arg(expect)));
            ++points;
        } while (c.next());
        QCOMPARE(points, 9 * 24 / ((2 * analyse + 1) * (2 * analyse + 1)));
    }
};

QTEST_MAIN(TestBody2DRun)
#include "tst_body2drun.moc"
