#include "analysis/RunEngine.h"
#include "analysis/Finite.h"
#include "analysis/ResidualAbsorption.h"
#include <QThread>
#include <cmath>

double RunSetup::energyShiftAt(int x, int y) const
{
    const qint64 ix = eShiftOffX + x, iy = eShiftOffY + y;
    if (ix < 0 || iy < 0 || ix >= eShiftW || iy >= eShiftH)
        return 0;
    if (eShiftQuad)
        return eShiftFit.value(double(ix), double(iy));
    const size_t k = size_t(ix + iy * qint64(eShiftW));
    return k < eShift.size() ? eShift[k] : 0.0;
}

RunPoint analysePoint(const RunSetup &s, LcfFit &fit, int x, int y)
{
    RunPoint p;
    const Spectrum sp = s.src.at(x, y, s.viewHW, s.viewVW);
    if (sp.size() == 0)
        return p;
    const XafsSpectrum xs(sp, QStringLiteral("Body-AaP"), s.bgKind, s.energyShiftAt(x, y), s.sElm);
    if (s.doLcf) {
        const LcfResult r = fit.fit(limitedSpectrum(xs, s.lcfRange1, s.lcfRange2), s.lcfRefs, s.lcfReq);
        int used = 0;
        for (const LcfReferenceSnapshot &ref : s.lcfRefs)
            used += ref.use ? 1 : 0;
        // Entries the fit did not write are no value, never a stale one.
        for (int i = 0; i < used; ++i) {
            const bool have = r.listsWritten();
            p.lcfAmounts.append(have && i < r.amounts.size() ? finiteOrNaN(r.amounts.at(i)) : kNoValue);
            p.lcfFractions.append(have && i < r.fractions.size() ? finiteOrNaN(r.fractions.at(i)) : kNoValue);
        }
        p.z = r.fitMade() ? finiteOrNaN(r.z) : kNoValue;
    }
    if (s.doDEdge)
        p.dEdge = finiteOrNaN(edgeShift(xs, s.sElm, s.dEdge, s.dEdgeRef));
    if (s.doElems) {
        const ElemAnalysis ea = ElemAnalysis::of(xs, s.elemRows, s.elemMainT, s.elemBg);
        for (int k = 0; k < ElemResultKinds; ++k)
            p.elemRes[k] = ea.elemRes[k];
    }
    if (s.doRA) {
        const ResidualAbsorption ra = ResidualAbsorption::of(xs, s.raFactor, s.raAtEV);
        p.raDMut = finiteOrNaN(ra.raDMut);
        p.raRest = finiteOrNaN(ra.raRest);
    }
    if (s.doFV)
        p.fv = FeatureValue::of(xs, s.sElm, s.fvElimReg);
    return p;
}

RunRow analyseRow(const RunSetup &s, int row, const std::atomic<quint64> *cancel, quint64 runId)
{
    RunRow r;
    const AnalyzeCond &c = s.cond;
    r.y = c.y0 + c.yw + row * c.yStep;
    const int n = c.pointsPerRow();
    r.xs.reserve(n);
    r.points.reserve(n);
    LcfFit fit;
    for (int k = 0; k < n; ++k) {
        if (cancel && cancel->load(std::memory_order_relaxed) != runId)
            break;
        const int x = c.x0 + c.xw + k * c.xStep;
        r.xs.push_back(x);
        r.points.push_back(analysePoint(s, fit, x, r.y));
    }
    return r;
}

RunEngine::RunEngine(QObject *parent) : QObject(parent) {}

RunEngine::~RunEngine()
{
    stop();
}

void RunEngine::setMaxThreads(int n)
{
    pool.setMaxThreadCount(n > 0 ? n : QThread::idealThreadCount());
}

void RunEngine::start(std::shared_ptr<const RunSetup> s)
{
    stop();
    setup = std::move(s);
    ++runId;
    running = true;
    rowCount = setup->cond.rows();
    nextSubmit = nextApply = inFlight = 0;
    done.clear();
    submitMore();
}

void RunEngine::stop()
{
    ++runId;
    running = false;
    pool.clear();
    pool.waitForDone();
    done.clear();
    inFlight = 0;
}

void RunEngine::submitMore()
{
    const int limit = 3 * qMax(1, pool.maxThreadCount());
    while (running && nextSubmit < rowCount && inFlight < limit) {
        const int row = nextSubmit++;
        ++inFlight;
        const quint64 id = runId;
        std::shared_ptr<const RunSetup> s = setup;
        pool.start([this, s, row, id] {
            RunRow r = analyseRow(*s, row, &runId, id);
            if (runId.load() != id)
                return;
            QMetaObject::invokeMethod(
                this, [this, id, row, r = std::move(r)]() mutable { rowDone(id, row, std::move(r)); },
                Qt::QueuedConnection);
        });
    }
}

void RunEngine::rowDone(quint64 id, int row, RunRow res)
{
    if (id != runId || !running)
        return;
    --inFlight;
    done.emplace(row, std::move(res));
    for (auto it = done.find(nextApply); it != done.end(); it = done.find(nextApply)) {
        const RunRow r = std::move(it->second);
        done.erase(it);
        ++nextApply;
        emit rowReady(nextApply - 1, r);
        // A receiver may have stopped or restarted the run.
        if (id != runId || !running)
            return;
    }
    if (nextApply >= rowCount) {
        running = false;
        emit finished();
        return;
    }
    submitMore();
}
