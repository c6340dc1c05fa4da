#include "analysis/EdgeShift.h"
#include "analysis/FVStatistics.h"
#include "analysis/ResidualAbsorption.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/LCFReference.h"
#include "calibration/TiffReadBack.h"
#include "calibration/gui/CalibCtrl.h"
#include "core/Globals.h"
#include "core/TextItems.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include "support/TestSupport.h"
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

// Edges around the comparison step at 8980 eV: 10 eV per block column, 20 eV per block row,
// so the six blocks lie -10, 0, 10 / 10, 20, 30 eV from the step.
constexpr double StepAt = 8980;
double stepEdgeOf(int x, int y)
{
    return StepAt - 10 + 10 * (x / 3) + 20 * (y / 3);
}

void loadStack(Body &b, int w, int h, int frames = 121, double (*edge)(int, int) = edgeOf,
               double firstEnergy = 8920, PixelType type = RawU16)
{
    for (int k = 0; k < frames; ++k) {
        auto *t = new TiffData;
        t->width = w;
        t->height = h;
        t->pixelType = type;
        t->energy = firstEnergy + k;
        for (int y = 0; y < h; ++y) {
            auto *row16 = type == RawU16 ? new quint16[w] : nullptr;
            auto *rowF = type == RawU16 ? nullptr : new float[w];
            for (int x = 0; x < w; ++x) {
                const double mu = 0.3 + (0.5 + std::atan((t->energy - edge(x, y)) / 1.0) / M_PI);
                if (row16)
                    row16[x] = quint16(std::lround(40000 * std::exp(-mu)));
                else
                    rowF[x] = float(40000 * std::exp(-mu));
            }
            t->rows.append(row16 ? static_cast<void *>(row16) : static_cast<void *>(rowF));
        }
        QMetaObject::invokeMethod(&b, "loadedI1", Qt::DirectConnection, Q_ARG(TiffData *, t), Q_ARG(int, k),
                                  Q_ARG(int, frames), Q_ARG(int, 0));
        t->energy = firstEnergy + k; // memory frames carry no energy in their names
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

using TestSupport::onlyDEdge;

// Edge shift only, from the suggested edge E0, analyse and view bins of half size bin.
void dEdgeRun(Body &b, const QString &bin)
{
    for (QLineEdit *e : {b.aHWidth_, b.aVWidth_, b.vHWidth_, b.vVWidth_})
        e->setText(bin);
    b.SuggestingEeV->setText(QString::number(E0));
    onlyDEdge(b.analysisPanel());
}

double mapAt(const Analyzed2DRes &m, int x, int y)
{
    return m.values[x + y * m.cond.w];
}
// The run's edge-shift map at every scan point against the cursor path's value there, over
// summing boxes of half size view, within tolerance (eV); returns the points compared, -1 at
// the first that differs.
int dEdgeMapAgainstCursor(Body &b, int view, double tolerance)
{
    DEdgeParams p;
    p.midRatio = b.analysisPanel()->dEdgeMidRatio();
    AnalyzeCond c = b.runScanCond();
    c.start();
    int points = 0;
    do {
        const XafsSpectrum xs(b.xafsSpectrumAt(c.x, c.y, view, view), "c",
                              b.calibrationPanel()->targetBackgroundKind(), 0, b.currentSuggestElm());
        const double expect = edgeShift(xs, b.currentSuggestElm(), p, XafsSpectrum());
        const double got = mapAt(b.analysisPanel()->mapDEdge, c.x, c.y);
        if (!(std::abs(got - expect) <= tolerance || (std::isnan(got) && std::isnan(expect)))) {
            qWarning().noquote() << QString("(%1, %2): %3, not %4").arg(c.x).arg(c.y).arg(got).arg(expect);
            return -1;
        }
        ++points;
    } while (c.next());
    return points;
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
        dEdgeRun(b, "1");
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

    // After a run the cursor result at every scan point is the map's value there: both come
    // from the settings the run started with, the cached fields and the step reference
    // included. A file loaded before a step run stays replaced by the step until a file is
    // selected again.
    void cursorEqualsMap_data()
    {
        QTest::addColumn<QString>("mode");           // "ratio", "step", "file after step", "ra"
        QTest::addColumn<double>("value");           // mid ratio, or residual-absorption factor
        QTest::addColumn<QList<double>>("expected"); // dEdge of the six points; empty: not checked
        QTest::addColumn<double>("at44");            // map at (4, 4), ratio rows: the crossing at that ratio
        const QList<double> fromStep{-10, 0, 10, 10, 20, 30};
        QTest::newRow("mid ratio 0.1") << "ratio" << 0.1 << QList<double>{} << 1.684;
        QTest::newRow("mid ratio 0.5") << "ratio" << 0.5 << QList<double>{} << 4.989;
        QTest::newRow("mid ratio 0.9") << "ratio" << 0.9 << QList<double>{} << 8.265;
        QTest::newRow("step") << "step" << 0.0 << fromStep << 0.0;
        QTest::newRow("file after step") << "file after step" << 0.0 << fromStep << 0.0;
        QTest::newRow("RA factor 0.3") << "ra" << 0.3 << QList<double>{} << 0.0;
    }
    void cursorEqualsMap()
    {
        QFETCH(QString, mode);
        QFETCH(double, value);
        QFETCH(QList<double>, expected);
        QFETCH(double, at44);
        const bool comparison = mode == "step" || mode == "file after step";
        Body b;
        Analyzer *a = b.analysisPanel();
        if (comparison)
            loadStack(b, 9, 6, 201, stepEdgeOf, 8880);
        else
            loadStack(b, 9, 6);
        selectArea(b, 0, 0, 9, 6);
        dEdgeRun(b, "1");
        // Fields are edited in the form only: the run takes them in.
        if (mode == "ratio")
            a->DEdgeMidRatio->setText(QString::number(value));
        if (mode == "ra") {
            a->Sel2DADEdgeA->setChecked(false);
            a->Sel2DARAA->setChecked(true);
            a->RAFactor->setText(QString::number(value));
            a->RAAtEV->setText("8990");
        }
        if (comparison) {
            // A reference file with its edge 10 eV above the step, loaded before the runs.
            QTemporaryDir dir;
            QFile f(dir.filePath("ref.dat"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
            QTextStream out(&f);
            for (double e = 8880; e <= 9080; e += 1)
                out << e << " " << 0.3 + 0.5 + std::atan(e - (StepAt + 10)) / M_PI << "\n";
            f.close();
            a->DEdgeCWFileSelect->load(f.fileName());
            QVERIFY(a->dEdgeReference().size() > 0);
            a->DEdgeCompWith->setChecked(true);
            a->DEdgeCWFullRangeEV->setText("20");
            a->DEdgeCWInitDEeV->setText("1");
            a->DEdgeCWMinDEeV->setText("0.01");
            a->DEdgeCWStepAt->setText(QString::number(StepAt));
            a->DEdgeCWStepWeV->setText("100");
            a->DEdgeCWStepDEeV->setText("1");
            a->DEdgeCWStep->setChecked(true);
        }
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis(QString());
        QTRY_COMPARE(done.count(), 1);
        if (mode == "file after step") {
            a->DEdgeCWFile->setChecked(true);
            b.start2DAnalysis(QString());
            QTRY_COMPARE(done.count(), 2);
        }
        if (comparison)
            QCOMPARE(a->dEdgeReference().name, QString("DEdge Step"));

        QSignalSpy cursor(a, &Analyzer::finished);
        int k = 0;
        for (int y = 1; y < 6; y += 3)
            for (int x = 1; x < 9; x += 3, ++k) {
                b.showXafsSpectrum(x, y);
                QTRY_COMPARE(cursor.count(), k + 1);
                const QString at = QString("(%1, %2)").arg(x).arg(y);
                if (mode == "ra") {
                    const ResidualAbsorption &ra = a->lastResidualAbsorption();
                    QVERIFY2(ra.raDMut == mapAt(a->mapDMut, x, y), qPrintable(at));
                    QVERIFY2(ra.raRest == mapAt(a->mapRest, x, y), qPrintable(at));
                    // The edited factor is the one used: rest = pre - factor * jump.
                    QVERIFY(ra.raDMut > 0.5);
                    QVERIFY2(std::abs(ra.raDMutScaled - value * ra.raDMut) < 1e-12, qPrintable(at));
                    continue;
                }
                const double m = mapAt(a->mapDEdge, x, y);
                QVERIFY2(a->lastDEdge() == m,
                         qPrintable(at + QString(": cursor %1, map %2").arg(a->lastDEdge()).arg(m)));
                if (!expected.isEmpty())
                    QVERIFY2(std::abs(m - expected.at(k)) <= 1.0, qPrintable(at + ": " + QString::number(m)));
            }
        if (mode == "ratio") {
            // The ratio takes effect: the map is the edge crossing at that ratio.
            DEdgeParams p;
            p.midRatio = value;
            const XafsSpectrum xs(b.xafsSpectrumAt(4, 4, 1, 1), "c",
                                  b.calibrationPanel()->targetBackgroundKind(), 0, b.currentSuggestElm());
            QCOMPARE(mapAt(a->mapDEdge, 4, 4), edgeShift(xs, b.currentSuggestElm(), p, XafsSpectrum()));
            QVERIFY2(std::abs(mapAt(a->mapDEdge, 4, 4) - at44) < 1e-3,
                     qPrintable(QString::number(mapAt(a->mapDEdge, 4, 4))));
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
        dEdgeRun(b, "0");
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
        // A stop asked for is no failure of either batch line.
        QCOMPARE(b.batchFailures().count(), 0);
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

    // A batch start that starts no run completes at once, says why and fails its line; the
    // same request from the window completes nothing and fails nothing.
    void noRunCompletes_data()
    {
        QTest::addColumn<bool>("frames");
        QTest::addColumn<bool>("sel2DA");
        QTest::addColumn<bool>("analysis");
        QTest::addColumn<QRectF>("area"); // QRectF(): the view window
        QTest::addColumn<bool>("fromBatch");
        QTest::addColumn<QString>("why");
        QTest::newRow("no frames") << false << true << true << QRectF() << true << "no frames loaded";
        QTest::newRow("Sel2DA off") << true << false << true << QRectF() << true
                                    << "no analysis chosen (the panel is not in 2-D analysis mode)";
        QTest::newRow("no analysis") << true << true << false << QRectF() << true << "no analysis chosen";
        QTest::newRow("area outside the image")
            << true << true << true << QRectF(20, 1, 5, 5) << true
            << "the scan area (20, 1, 5 x 5) lies outside the image (9 x 6)";
        QTest::newRow("area beside the image")
            << true << true << true << QRectF(-5, 0, 5, 6) << true
            << "the scan area (-5, 0, 5 x 6) lies outside the image (9 x 6)";
        // As "select_region 3 3 3 3" sets it: inside the image, but nothing to scan.
        QTest::newRow("zero-size area")
            << true << true << true << QRectF(3, 3, 0, 0) << true << "the scan area (3, 3, 0 x 0) is empty";
        QTest::newRow("zero-width area")
            << true << true << true << QRectF(3, 1, 0, 4) << true << "the scan area (3, 1, 0 x 4) is empty";
        QTest::newRow("no frames, from the window")
            << false << true << true << QRectF() << false << "no frames loaded";
        QTest::newRow("zero-size area, from the window")
            << true << true << true << QRectF(3, 3, 0, 0) << false << "the scan area (3, 3, 0 x 0) is empty";
    }
    void noRunCompletes()
    {
        QFETCH(bool, frames);
        QFETCH(bool, sel2DA);
        QFETCH(bool, analysis);
        QFETCH(QRectF, area);
        QFETCH(bool, fromBatch);
        QFETCH(QString, why);
        Body b;
        Analyzer *a = b.analysisPanel();
        if (frames)
            loadStack(b, 9, 6, 5);
        if (area != QRectF())
            selectArea(b, area.x(), area.y(), area.width(), area.height());
        onlyDEdge(a);
        if (!sel2DA)
            a->selectMainMode(1);
        a->Sel2DADEdgeA->setChecked(analysis);
        QSignalSpy done(&b, &Body::finishBatchExec);
        QTest::ignoreMessage(QtDebugMsg, qPrintable("2-D run not started: " + why));
        if (fromBatch)
            b.markBatchStart2D("analyzer_exec_2da t");
        b.start2DAnalysis(QString());
        QVERIFY(!b.is2DRunning());
        QCOMPARE(done.count(), fromBatch ? 1 : 0);
        if (fromBatch)
            QCOMPARE(done.at(0).at(0).toInt(), 116);
        QCOMPARE(b.batchFailures().count(), fromBatch ? 1 : 0);
        if (fromBatch)
            QCOMPARE(b.batchFailures().first(), QString("analyzer_exec_2da t"));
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

    // An area far larger than the image scans only the image, also one at the int limits.
    void areaClippedToImage_data()
    {
        QTest::addColumn<QRect>("corners");
        QTest::newRow("a million pixels around")
            << QRect(QPoint(-1000000, -1000000), QPoint(2000000, 2000000));
        QTest::newRow("at the int limits")
            << QRect(QPoint(-2000000000, -2000000000), QPoint(2000000000, 2000000000));
    }
    void areaClippedToImage()
    {
        QFETCH(QRect, corners);
        Body b;
        Analyzer *a = b.analysisPanel();
        loadStack(b, 9, 6, 20);
        // As select_region sets it.
        b.dispA->setSelectedArea(corners.left(), corners.top(), corners.right(), corners.bottom());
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
        QTest::newRow("NUL in the tag") << "res2DA" << QString("s") + QChar(0) + "x"
                                        << "DEdge-Png/res2DA-s_x.png";
        QTest::newRow("line breaks and tab in the tag") << "res2DA"
                                                        << "a\tb\r\nc"
                                                        << "DEdge-Png/res2DA-a_b__c.png";
        QTest::newRow("control characters in the name")
            << QString("r") + QChar(0x1b) + "e" + QChar(0x7f) + "s" + QChar(0x85) << "t"
            << "DEdge-Png/r_e_s_-t.png";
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

    // A batch's run whose auto-saved files cannot be written, or not where they were asked,
    // counts as a failed line; the same failure in a run started from the window is no
    // batch's. Without a usable base folder the files go to the working folder.
    void autoSaveFailureCounts_data()
    {
        QTest::addColumn<QString>("blocker"); // a file made in the temporary folder first
        QTest::addColumn<QString>("base");    // relative to the temporary folder
        QTest::addColumn<bool>("fromBatch");
        QTest::addColumn<QString>("why"); // of the base folder; empty: it is usable
        QTest::newRow("picture folder is a file") << "DEdge-Png"
                                                  << "" << true << "";
        QTest::newRow("picture folder is a file, from the window") << "DEdge-Png"
                                                                   << "" << false << "";
        QTest::newRow("base folder is a file") << "f"
                                               << "f" << true << "it is a file";
        QTest::newRow("base folder under a file") << "f"
                                                  << "f/sub/deeper" << true << "it lies under the file %1/f";
        QTest::newRow("base folder name too long") << "" << QString(300, 'x') << true << "File name too long";
        QTest::newRow("base folder with a control character")
            << "" << QString("a") + QChar(0) + "b" << true << "the name holds a control character";
        QTest::newRow("base folder is a file, from the window") << "f"
                                                                << "f" << false << "it is a file";
    }
    void autoSaveFailureCounts()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, base);
        QFETCH(bool, fromBatch);
        QFETCH(QString, why);
        Body b;
        Analyzer *a = b.analysisPanel();
        loadStack(b, 12, 9, 30);
        selectArea(b, 3, 0, 9, 6);
        onlyDEdge(a);
        QTemporaryDir dir, work;
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        if (!blocker.isEmpty())
            QVERIFY(TestSupport::writeTextFile(QDir(dir.path()).filePath(blocker), "x"));
        const QString baseFolder = QDir(dir.path()).filePath(base);
        a->set2DAAutoSave(true);
        a->set2DABaseFolder(baseFolder);
        a->set2DASaveAsTiff(false);
        if (!why.isEmpty())
            QTest::ignoreMessage(QtDebugMsg,
                                 qPrintable("Auto save: can not use the base folder " +
                                            escapeControlChars(baseFolder) + " : " +
                                            QString(why).replace("%1", dir.path()) +
                                            "; the results go to the working folder " + QDir::currentPath()));
        if (fromBatch)
            b.markBatchStart2D("analyzer_exec_2da t");
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis("t");
        QTRY_COMPARE(done.count(), 1);
        const bool inWork = QFile::exists(QDir(work.path()).filePath("DEdge-Png/res2DA-t.png"));
        QVERIFY(QDir::setCurrent(old));
        QCOMPARE(inWork, !why.isEmpty());
        QCOMPARE(b.batchFailures().count(), fromBatch ? 1 : 0);
        if (fromBatch)
            QCOMPARE(b.batchFailures().first(), QString("analyzer_exec_2da t"));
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
        QCOMPARE(dEdgeMapAgainstCursor(b, view, 0), 9 * 24 / ((2 * analyse + 1) * (2 * analyse + 1)));
    }

    // A float stack with one huge pixel in one frame (up to the largest float, a common mask
    // marker): every point of the run, also those whose boxes do not hold the pixel, keeps
    // the cursor path's edge shift.
    void hugeFloatPixel_data()
    {
        QTest::addColumn<float>("huge");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("half");
        QTest::newRow("1e30 inside, half size 0") << 1e30f << QPoint(5, 5) << 0;
        QTest::newRow("1e18 on the right edge, half size 3") << 1e18f << QPoint(39, 20) << 3;
        QTest::newRow("3.4e38 inside, half size 10") << 3.4e38f << QPoint(5, 5) << 10;
        QTest::newRow("3.4e38 in the corner, half size 3") << 3.4e38f << QPoint(0, 0) << 3;
    }
    void hugeFloatPixel()
    {
        QFETCH(float, huge);
        QFETCH(QPoint, at);
        QFETCH(int, half);
        constexpr int Size = 40;
        Body b;
        loadStack(b, Size, Size, 121, edgeOf, 8920, Float32);
        static_cast<float *>(b.i1Stack()[60]->rows[at.y()])[at.x()] = huge;
        selectArea(b, 0, 0, Size, Size);
        dEdgeRun(b, "0");
        b.vHWidth_->setText(QString::number(half));
        b.vVWidth_->setText(QString::number(half));
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis(QString());
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(dEdgeMapAgainstCursor(b, half, 1e-6), Size * Size);
    }
};

QTEST_MAIN(TestBody2DRun)
#include "tst_body2drun.moc"
