#include "analysis/AnalyzeProc.h"
#include "analysis/gui/AElemsConds.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/FieldValues.h"
#include "analysis/gui/LCFReference.h"
#include "core/ThreadHandOver.h"
#include "imaging/gui/XafsFileSelect.h"
#include "views/XafsView.h"
#include <QButtonGroup>
#include <QDebug>
#include <QThread>
#include <algorithm>

// The analysis worker of the panel: requests carry copies of the rows and fields, replies
// carry results and are applied here in the GUI thread. Each spectrum gets a sequence id;
// replies of an older spectrum are dropped so that exactly one finished() follows each.

void Analyzer::startWorker()
{
    AnalyzeProc::registerTypes();
    workerThread = new QThread(nullptr);
    analyzeProc = new AnalyzeProc(nullptr);
    analyzeProc->moveToThread(workerThread);
    connect(this, &Analyzer::askLcf, analyzeProc, &AnalyzeProc::analyzeLcf, Qt::QueuedConnection);
    connect(this, &Analyzer::askDEdge, analyzeProc, &AnalyzeProc::analyzeDEdge, Qt::QueuedConnection);
    connect(this, &Analyzer::askElems, analyzeProc, &AnalyzeProc::analyzeElems, Qt::QueuedConnection);
    connect(this, &Analyzer::askRA, analyzeProc, &AnalyzeProc::analyzeRA, Qt::QueuedConnection);
    connect(this, &Analyzer::askFV, analyzeProc, &AnalyzeProc::analyzeFV, Qt::QueuedConnection);
    connect(analyzeProc, &AnalyzeProc::lcfDone, this, &Analyzer::lcfReplied);
    connect(analyzeProc, &AnalyzeProc::dEdgeDone, this, &Analyzer::dEdgeReplied);
    connect(analyzeProc, &AnalyzeProc::elemsDone, this, &Analyzer::elemsReplied);
    connect(analyzeProc, &AnalyzeProc::raDone, this, &Analyzer::raReplied);
    connect(analyzeProc, &AnalyzeProc::fvDone, this, &Analyzer::fvReplied);
    connect(AsOldLCF, &QAbstractButton::toggled, analyzeProc, &AnalyzeProc::setLcfOld);
    workerThread->start(QThread::InheritPriority);
    connect(DEdgeCWFileSelect, &XafsFileSelect::newFile, this, &Analyzer::selectedNewDEdgeCWFile);
    for (LCFReference *ref : lcfRefs)
        wireRefRow(ref);
}

// The worker goes before the members it never touches anyway: requests still queued are
// discarded with its thread, replies still queued for this panel die with it.
void Analyzer::stopWorker()
{
    if (!workerThread)
        return;
    workerThread->quit();
    workerThread->wait();
    ThreadHandOver::afterWait(workerThread);
    delete analyzeProc;
    analyzeProc = nullptr;
    delete workerThread;
    workerThread = nullptr;
}

void Analyzer::wireRefRow(LCFReference *ref)
{
    connect(ref, &LCFReference::newDeltaE, this, &Analyzer::reAnalyzeSpectrum, Qt::UniqueConnection);
}

void Analyzer::reAnalyzeSpectrum()
{
    analyzeSpectrum(shownSpectrum, lastSElm);
}

void Analyzer::initAnalyzeSpectrum()
{
    cachedDEdge.isMidPoint = DEdgeMidPoint->isChecked();
    cachedDEdge.midRatio = dEdgeMidRatio();
    cachedDEdge.cwRangeEV = dEdgeCWFullRangeEV() * 0.5;
    cachedDEdge.cwInitDEeV = dEdgeCWInitDEeV();
    cachedDEdge.cwMinDEeV = dEdgeCWMinDEeV();
    cachedRAFactor = raFactor();
    cachedRAAtEV = raAtEV();
}

XafsSpectrum Analyzer::limitedSpectrum(const XafsSpectrum &s) const
{
    return ::limitedSpectrum(s, lcfRange1(), lcfRange2());
}

void Analyzer::analyzeAndShowSpectrum(const XafsSpectrum &s, SuggestElm sElm)
{
    shownSpectrum = s;
    analyzeSpectrum(shownSpectrum, sElm);
    spectrumView->setXafsSpectrum(shownSpectrum);
}

void Analyzer::analyzeSpectrum(const XafsSpectrum &shown, SuggestElm sElm)
{
    lastSElm = sElm;
    if (!analyzeProc)
        return;
    AnalysisSettings st = analysisSettings();
    const int n = st.analysisCount();
    if (n == 0)
        return;
    // The worker's copies share no data with the spectra this thread goes on rewriting.
    XafsSpectrum s = shown;
    s.detachData();
    st.dEdgeRef.detachData();
    // A new spectrum: whatever is still out for the previous one no longer counts.
    const quint64 seq = ++analysisSeq;
    pendingAnalyses = n;

    if (st.doLcf) {
        LcfJob job;
        job.seq = seq;
        job.s = ::limitedSpectrum(s, st.lcfRange1, st.lcfRange2);
        job.refs = std::move(st.lcfRefs);
        job.req = st.lcfReq;
        job.req.sElm = sElm;
        job.req.contAccess = contAccess;
        job.req.makeFittedSpectrum = !contAccess;
        emit askLcf(job);
    }
    if (st.doDEdge) {
        DEdgeJob job;
        job.seq = seq;
        job.s = s;
        job.sElm = sElm;
        job.params = st.dEdge;
        job.ref = std::move(st.dEdgeRef);
        emit askDEdge(job);
    }
    if (st.doElems) {
        ElemsJob job;
        job.seq = seq;
        job.s = s;
        job.rows = std::move(st.elemRows);
        job.mainT = st.elemMainT;
        job.bg = st.elemBg;
        emit askElems(job);
    }
    if (st.doRA) {
        RaJob job;
        job.seq = seq;
        job.s = s;
        job.raFactor = st.raFactor;
        job.atEV = st.raAtEV;
        emit askRA(job);
    }
    if (st.doFV) {
        FvJob job;
        job.seq = seq;
        job.s = s;
        job.se = sElm;
        job.eStep = st.fvEStep;
        job.elimReg = st.fvElimReg;
        job.contAccess = contAccess;
        emit askFV(job);
    }
}

void Analyzer::replyArrived()
{
    const int before = pendingAnalyses--;
    if (before <= 1)
        emit finished();
}

void Analyzer::lcfReplied(quint64 seq, const LcfResult &r)
{
    if (seq != analysisSeq)
        return;
    // Rows take the new values outside a run only; NoEdgeJump leaves them.
    if (!contAccess && r.listsWritten() && r.outcome != LcfOutcome::NoEdgeJump) {
        for (int i = 0; i < r.usedRows.size(); ++i) {
            const int row = r.usedRows[i];
            if (row < 0 || row >= lcfRefs.size() || i >= r.fractions.size() || i >= r.amounts.size())
                continue;
            lcfRefs[row]->setRatio(r.fractions[i]);
            lcfRefs[row]->setT(r.amounts[i]);
        }
    }
    if (r.fitMade()) {
        if (!contAccess)
            lcfResult = r.fitted;
        lastZValue = r.z;
        noticedNewZ(r.z);
    }
    if (!contAccess)
        spectrumView->update();
    replyArrived();
}

void Analyzer::dEdgeReplied(quint64 seq, double dEdge)
{
    if (seq != analysisSeq)
        return;
    lastDEdgeValue = dEdge;
    noticedNewDEdge(dEdge);
    if (!contAccess)
        spectrumView->update();
    replyArrived();
}

void Analyzer::raReplied(quint64 seq, const ResidualAbsorption &r)
{
    if (seq != analysisSeq)
        return;
    lastRa = r;
    if (!contAccess)
        spectrumView->update();
    replyArrived();
}

void Analyzer::elemsReplied(quint64 seq, const ElemAnalysis &r)
{
    if (seq != analysisSeq)
        return;
    elemDMuts = r.dmuts;
    if (Sel2DAElemA->isChecked() && !contAccess) {
        // The rows may have been rebuilt since the request: only rows that still exist.
        for (int i = 0; i < elemRows.size(); ++i) {
            ElemCtrl *e = elemRows[i];
            auto has = [&](int k) { return i < r.elemRes[k].size(); };
            if (has(ElemDMut0))
                e->setDMuT(r.elemRes[ElemDMut0][i]);
            if (has(ElemDMutN))
                e->setRatio(r.elemRes[ElemDMutN][i]);
            if (has(ElemMuPlus))
                e->muPlus = r.elemRes[ElemMuPlus][i];
            if (has(ElemMuMinus))
                e->muMinus = r.elemRes[ElemMuMinus][i];
            if (has(ElemDE))
                e->setDE(r.elemRes[ElemDE][i]);
            if (has(ElemROI))
                e->setROI(r.elemRes[ElemROI][i]);
            if (has(ElemNROI))
                e->setNROI(r.elemRes[ElemNROI][i]);
        }
        calcCorrelation();
    }
    if (!contAccess)
        spectrumView->update();
    replyArrived();
}

void Analyzer::fvReplied(quint64 seq, const FeatureValue &fv)
{
    if (seq != analysisSeq)
        return;
    lastFVdM = fv.dM;
    lastFVE1 = fv.E1;
    lastFVE2 = fv.E2;
    if (!contAccess) {
        FVdM->setText(QString::number(fv.dM, 'g', 6));
        FVdE12->setText(QString::number(fv.E2 - fv.E1, 'g', 6));
        FVE2E1->setText(QStringLiteral("(%1-%2)").arg(fv.E2).arg(fv.E1));
        spectrumView->update();
    }
    replyArrived();
}

void Analyzer::selectedNewDEdgeCWFile(QString fname)
{
    // Requests already sent hold their own copy, so replacing the reference here is safe.
    if (!dEdgeRef.load(fname)) {
        qDebug() << "dEdge comparison file could not be read:" << fname;
        return;
    }
    // Compared against, such a reference gives NaN at every point: it is dropped, as an
    // unreadable file leaves none.
    const QString fault = dEdgeRef.edgeFault();
    if (!fault.isEmpty()) {
        qDebug().noquote() << "dEdge comparison file" << fname << "not used:" << fault;
        dEdgeRef = XafsSpectrum();
    }
}

void Analyzer::makeDEdgeStep()
{
    dEdgeRef = ::makeDEdgeStep(dEdgeCWStepAt(), dEdgeCWStepWeV(), dEdgeCWStepDEeV());
}
