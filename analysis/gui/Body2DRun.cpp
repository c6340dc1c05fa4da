/*
 * Runs a 2-D scan from Body. start2DAnalysis checks the frames, clips the scan area to the image
 * and snapshots the panel's settings into a shared RunSetup. The setup also carries energy-shift
 * data and the absorption source. prepareRunMaps numbers and clears the target maps, and the setup
 * goes to RunEngine. applyRunRow writes each delivered row into the recorded maps.
 * generateResImages renders them and derives the ratio map. run2DFinished renders, saves, clears
 * the run flags and reports the end to the batch logic.
 */
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/LCFReference.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include <QDebug>
#include <cmath>
#include <utility>

// The 2-D run: the scan's rows go to the run engine's pool over a copy of everything they
// read; finished rows come back here in scan order and fill the panel's maps.

void Body::setup2DRun()
{
    // The panel's askAnalyze request starts or stops a run through start2DAnalysis0.
    runEngine = new RunEngine(this);
    connect(runEngine, &RunEngine::rowReady, this, &Body::applyRunRow);
    connect(runEngine, &RunEngine::finished, this, &Body::run2DFinished);
    connect(analyzer.get(), &Analyzer::askAnalyze, this, &Body::start2DAnalysis0);
}

void Body::setRunThreads(int n)
{
    runEngine->setMaxThreads(n);
}

// running2DA and the panel's contAccess flag change together. While contAccess is set, the panel's
// replies leave the rows, LCF result and view untouched.
void Body::set2DFlags(bool on)
{
    running2DA = on;
    analyzer->setContAccess(on);
    analyzer->setRunning2D(on);
}

void Body::setRunProgress(double perCent)
{
    analyzer->setProgress(perCent);
    emit progress2D(perCent);
}

// Does nothing when no run is active. runForBatch is cleared here, so the batch command ends only
// once and a later run2DFinished reports BatchWork::None.
void Body::stop2DRun()
{
    if (!running2DA)
        return;
    runEngine->stop();
    set2DFlags(false);
    if (runForBatch) {
        runForBatch = false;
        workEnded(BatchWork::Run, ANALYZER_EXEC_LCF);
    }
}

void Body::stop2DAnalysis()
{
    stop2DRun();
}

void Body::start2DAnalysis(QString additionalTag)
{
    // The flag is reset at once so that a later request from the panel is not taken for the
    // batch's.
    const bool fromBatch = batchStart2D;
    batchStart2D = false;
    // A request that starts no run still ends the batch command that made it.
    auto noRun = [&] {
        if (fromBatch)
            workEnded(BatchWork::Run, ANALYZER_EXEC_LCF);
    };
    // A request that should have started one also fails that batch line: an unattended run
    // must not report the work as done.
    auto notStarted = [&](const QString &why) {
        qDebug().noquote() << "2-D run not started:" << why;
        if (fromBatch)
            noteBatchFailure(batchRunLine);
        noRun();
    };
    // A request during a run acts as a toggle and stops the run.
    if (running2DA) {
        // A stop asked for, not a failure.
        stop2DRun();
        noRun();
        return;
    }
    auto s = std::make_shared<RunSetup>();
    // A false return from makeAnalyzeCond is reported with the same message as missing frames.
    if (i1Frames.isEmpty() || !makeAnalyzeCond(scanCond)) {
        notStarted(QStringLiteral("no frames loaded"));
        return;
    }
    // Only the part of the area over the image is scanned.
    const QRectF area = scanCond.area.normalized();
    // For example, area (-10, -10, 50 x 50) on a 100 x 80 image clips to (0, 0, 40 x 40).
    const QRectF clipped = area.intersected(QRectF(0, 0, scanCond.w, scanCond.h));
    if (clipped.width() < 1 || clipped.height() < 1) {
        const QString where = QStringLiteral("(%1, %2, %3 x %4)")
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height());
        // An area that is empty in itself is told apart from one that lies off the image.
        if (area.width() < 1 || area.height() < 1)
            notStarted(QStringLiteral("the scan area %1 is empty").arg(where));
        else
            notStarted(QStringLiteral("the scan area %1 lies outside the image (%2 x %3)")
                           .arg(where)
                           .arg(scanCond.w)
                           .arg(scanCond.h));
        return;
    }
    scanCond.set(scanCond.w, scanCond.h, scanCond.xw, scanCond.yw, clipped, -1, -1);
    // The panel caches its fields for the run; its cursor results afterwards use the same.
    analyzer->initAnalyzeSpectrum();
    // Only the AnalysisSettings base of the RunSetup is assigned; the run-specific members are
    // filled below.
    static_cast<AnalysisSettings &>(*s) = analyzer->analysisSettings();
    if (s->analysisCount() == 0) {
        notStarted(s->on ? QStringLiteral("no analysis chosen")
                         : QStringLiteral("no analysis chosen (the panel is not in 2-D analysis mode)"));
        return;
    }
    s->cond = scanCond;
    if (!additionalTag.isEmpty())
        analyzer->set2DAAdditionalTag(additionalTag);
    if (!prepareRunMaps(*s)) {
        notStarted(QStringLiteral("no analysis chosen"));
        return;
    }
    // The run gets its own copy of w × h energy-shift values. The size is computed in qint64 so it
    // cannot overflow int.
    s->src = pointAbsorptionSource();
    s->viewHW = viewBinW();
    s->viewVW = viewBinH();
    s->eShiftW = eShiftMap.cond.w;
    s->eShiftH = eShiftMap.cond.h;
    s->eShiftOffX = qint64(frameOrgX) - mapOrgX;
    s->eShiftOffY = qint64(frameOrgY) - mapOrgY;
    // The quadratic surface is used only when chosen and when eShiftFitUsable agrees.
    s->eShiftQuad = QuadSurfFittedEShift->isChecked() && eShiftFitUsable();
    s->eShiftFit = eShiftMap.surfaceFit;
    if (eShiftMap.values)
        s->eShift.assign(eShiftMap.values.get(), eShiftMap.values.get() + qint64(s->eShiftW) * s->eShiftH);
    s->bgKind = backgroundKind();
    s->sElm = currentSuggestElm();
    s->lcfReq.sElm = s->sElm;
    // Run LCF requests take the continuous-access path and build no fitted spectrum.
    s->lcfReq.contAccess = true;
    s->lcfReq.makeFittedSpectrum = false;

    // The flags and activeRun are set before the engine starts, because applyRunRow reads
    // activeRun for every row.
    set2DFlags(true);
    runForBatch = fromBatch;
    setRunProgress(0);
    activeRun = s;
    runEngine->start(s);
}

// Numbers and clears the maps of the enabled analyses (s holds the panel's settings); in
// step mode the panel's comparison reference becomes the step first.
bool Body::prepareRunMaps(RunSetup &s)
{
    // Maps are numbered consecutively across the enabled analyses. With 2 maps per reference and 3
    // references, map 0 of each reference gets 0–2, map 1 gets 3–5, and mapZansa gets 6.
    // applyRunRow relies on this order: amounts at j, fractions at nRefs + j.
    Analyzer *a = analyzer.get();
    int no = 0;
    auto prep = [&](Analyzed2DRes *m) {
        m->setAnalyzeCond(scanCond);
        m->setNo(no++);
    };
    if (s.analysisCount() == 0)
        return false;
    runLcfMaps.clear();
    runElemMaps.clear();
    // These pointers are reset so maps of disabled analyses are never written or rendered.
    runDMutMap = runRestMap = runRatioMap = runFVMap = nullptr;
    if (s.doLcf) {
        for (int m = 0; m < a->lcfMapsPerRef; ++m)
            for (LCFReference *r : a->references()) {
                prep(r->map(m));
                runLcfMaps.append(r->map(m));
            }
        prep(&a->mapZansa);
    }
    if (s.doDEdge) {
        // In step mode the step is rebuilt from the current fields and replaces the reference in
        // the snapshot.
        if (s.dEdgeCompWithStep) {
            a->makeDEdgeStep();
            s.dEdgeRef = a->dEdgeReference();
        }
        prep(&a->mapDEdge);
    }
    // Element maps are ordered by kind first, so map kind*nElems + i belongs to row i. The two
    // correlation maps follow, and the area is set on all of them afterwards.
    if (s.doElems) {
        for (int k = 0; k < ElemCtrl::MapCount; ++k)
            for (ElemCtrl *e : a->elements()) {
                e->map(k)->setNo(no++);
                runElemMaps.append(e->map(k));
            }
        for (Analyzed2DRes *m : {&a->mapElemsCor, &a->mapElemsCorTh}) {
            m->setNo(no++);
            runElemMaps.append(m);
        }
        for (Analyzed2DRes *m : runElemMaps)
            m->setAnalyzeCond(scanCond);
    }
    if (s.doRA) {
        runDMutMap = &a->mapDMut;
        runRestMap = &a->mapRest;
        runRatioMap = &a->mapRati;
        prep(runDMutMap);
        prep(runRestMap);
        prep(runRatioMap);
    }
    if (s.doFV) {
        // Statistics restart for each run, and the feature-value view reads them from runFVStats.
        runFVStats.clear();
        a->fvView.setStatistics(&runFVStats);
        runFVMap = &a->mapFV;
        prep(runFVMap);
    }
    return true;
}

void Body::applyRunRow(int row, const RunRow &r)
{
    const RunSetup &s = *activeRun;
    const int xw = scanCond.xw, yw = scanCond.yw;
    // nRefs counts every snapshot row, while lcfPerPoint counts values per point for used rows
    // only.
    const int nRefs = int(s.lcfRefs.size());
    const int nElems = int(s.elemRows.size());
    // The correlation is not recomputed during a run: every point takes the one before it.
    const double cor = analyzer->currentCorrelation();
    const double corTh = analyzer->correlationThreshold();
    // Progress runs from y0 to y1. For example, y0 = 10, y1 = 110 and r.y = 60 give 50%.
    if (row > 0) {
        if (analyzer->DispOnTime->isChecked())
            generateResImages();
        const double span = scanCond.y1 - scanCond.y0;
        setRunProgress(span > 0 ? (r.y - scanCond.y0) / span * 100 : 0);
    }
    for (size_t k = 0; k < r.points.size(); ++k) {
        const int x = r.xs[k], y = r.y;
        const RunPoint &p = r.points[k];
        if (s.doLcf) {
            int i = 0;
            // Only used references consume a value. With use = {yes, no, yes} and lcfPerPoint 2,
            // row 0 reads k*2+0, row 2 reads k*2+1, and row 1's maps get nothing.
            for (int j = 0; j < nRefs; ++j) {
                if (!s.lcfRefs.at(j).use)
                    continue;
                const size_t at = k * size_t(r.lcfPerPoint) + size_t(i);
                const double am = i < r.lcfPerPoint ? r.lcfAmounts[at] : kNoValue;
                const double fr = i < r.lcfPerPoint ? r.lcfFractions[at] : kNoValue;
                // Writing is skipped when the map list is shorter than two maps per reference.
                if (nRefs + j < runLcfMaps.size()) {
                    runLcfMaps.at(j)->setData(x, y, xw, yw, am);
                    runLcfMaps.at(nRefs + j)->setData(x, y, xw, yw, fr);
                }
                ++i;
            }
            analyzer->mapZansa.setData(x, y, xw, yw, p.z);
        }
        if (s.doDEdge)
            analyzer->mapDEdge.setData(x, y, xw, yw, p.dEdge);
        if (s.doElems) {
            for (int kind = 0; kind < ElemResultKinds; ++kind)
                for (int i = 0; i < nElems; ++i) {
                    const int m = kind * nElems + i;
                    const double v = i < r.elemPerPoint
                                         ? r.elemRes[kind][k * size_t(r.elemPerPoint) + size_t(i)]
                                         : kNoValue;
                    if (m < runElemMaps.size())
                        runElemMaps.at(m)->setData(x, y, xw, yw, v);
                }
            analyzer->mapElemsCor.setData(x, y, xw, yw, cor);
            // A correlation below the threshold is stored as 0 in the thresholded map.
            analyzer->mapElemsCorTh.setData(x, y, xw, yw, cor < corTh ? 0 : cor);
        }
        if (s.doRA) {
            runDMutMap->setData(x, y, xw, yw, p.raDMut);
            runRestMap->setData(x, y, xw, yw, p.raRest);
        }
        // Feature values are only gathered here; updateFVMap draws them.
        if (s.doFV)
            runFVStats.add(p.fv);
    }
}

void Body::run2DFinished()
{
    setRunProgress(100);
    generateResImages();
    // A failed save fails the batch line only for a batch run.
    if (!saveResImages() && runForBatch)
        noteBatchFailure(batchRunLine);
    dispA->update();
    set2DFlags(false);
    // Every run announces its end; only a batch's completes a command.
    workEnded(std::exchange(runForBatch, false) ? BatchWork::Run : BatchWork::None, ANALYZER_EXEC_LCF);
    selectedNewRef();
}

void Body::generateResImages()
{
    // Nothing is drawn before the first run has started.
    if (!activeRun)
        return;
    const RunSetup &s = *activeRun;
    if (s.doLcf) {
        for (Analyzed2DRes *m : runLcfMaps)
            m->genImg();
        analyzer->mapZansa.genImg();
    }
    if (s.doDEdge)
        analyzer->mapDEdge.genImg();
    if (s.doElems)
        for (Analyzed2DRes *m : runElemMaps)
            m->genImg();
    // The ratio map is rebuilt from both whole maps on every call. c is the smallest finite rest
    // value and stays 1e300 when there is none.
    if (s.doRA && runRestMap && runRestMap->values) {
        const AnalyzeCond &rc = runRestMap->cond;
        const qint64 n = qint64(rc.w) * rc.h;
        double c = 1e300;
        for (qint64 i = 0; i < n; ++i)
            if (std::isfinite(runRestMap->values[i]))
                c = std::min(c, runRestMap->values[i]);
        // Refilled from scratch each time: no value of an earlier rendering stays in its range.
        runRatioMap->setAnalyzeCond(scanCond);
        const AnalyzeCond &dc = runDMutMap->cond;
        for (int iy = 0; iy < rc.h; ++iy)
            for (int ix = 0; ix < rc.w; ++ix) {
                const double d = (runDMutMap->values && ix < dc.w && iy < dc.h)
                                     ? runDMutMap->values[ix + qint64(iy) * dc.w]
                                     : 0;
                const double rv = runRestMap->values[ix + qint64(iy) * rc.w];
                // For example, c = 0.2, rv = 0.5 and d = 0.9 give 0.3 / 1.2 = 0.25. A missing dMut
                // value counts as 0, giving 1 whenever rv > c; rv = c with d = 0 gives NaN, stored
                // as kNoValue.
                const double v = (rv - c) / (d + (rv - c));
                runRatioMap->setData(ix, iy, 0, 0, std::isfinite(v) ? v : kNoValue);
            }
        runDMutMap->genImg();
        runRestMap->genImg();
        runRatioMap->genImg();
    }
    if (s.doFV)
        analyzer->updateFVMap();
}
