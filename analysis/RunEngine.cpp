/*
 * Runs a 2-D analysis over the rows of a scan. analyseRows keeps one ScanAbsorption per task,
 * normalises each point's spectrum and passes it to analyseSpectrum, which appends one RunPoint
 * and its LCF and element result blocks to the row. RunEngine splits the rows into bands and runs
 * each band as a BandTask on its pool. Pool threads push finished rows into handedBack under a
 * mutex, and a queued signal lets the engine's thread collect them, put them in order through done
 * and emit rowReady in row order, submitting further bands as rows come in. runId is bumped by
 * start and stop, so stale tasks and rows drop out.
 */
#include "analysis/RunEngine.h"
#include "analysis/Finite.h"
#include "analysis/ResidualAbsorption.h"
#include "core/ThreadHandOver.h"
#include <QThread>
#include <algorithm>
#include <cmath>

// A point is placed in the map by adding the offset; anything outside the map gets 0. When
// eShiftQuad is off, the grid is read row-major, so ix 3, iy 2 and width 10 read entry 23; an
// index past the vector also gives 0.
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

// Each result block grows by one point's worth of kNoValue before any analysis runs. This keeps
// the blocks aligned with points even when xs is null or an analysis is switched off. at is the
// index of the new point.
void analyseSpectrum(const RunSetup &s, RunBuffers &b, const XafsSpectrum *xs, RunRow &row)
{
    RunPoint p;
    const size_t at = row.points.size();
    row.lcfAmounts.resize((at + 1) * size_t(row.lcfPerPoint), kNoValue);
    row.lcfFractions.resize((at + 1) * size_t(row.lcfPerPoint), kNoValue);
    for (std::vector<double> &v : row.elemRes)
        v.resize((at + 1) * size_t(row.elemPerPoint), kNoValue);
    if (xs && s.doLcf) {
        limitedSpectrum(*xs, s.lcfRange1, s.lcfRange2, b.limited);
        // r refers to b.lcf, so it is read only after the fit has filled it.
        const LcfResult &r = b.lcf;
        b.fit.fit(b.limited, s.lcfRefs, s.lcfReq, b.lcf);
        // Entries the fit did not write are no value, never a stale one.
        if (r.listsWritten()) {
            double *am = row.lcfAmounts.data() + at * size_t(row.lcfPerPoint);
            double *fr = row.lcfFractions.data() + at * size_t(row.lcfPerPoint);
            for (int i = 0; i < row.lcfPerPoint; ++i) {
                if (i < r.amounts.size())
                    am[i] = finiteOrNaN(r.amounts.at(i));
                if (i < r.fractions.size())
                    fr[i] = finiteOrNaN(r.fractions.at(i));
            }
        }
        // z is set only when a fit was actually made.
        p.z = r.fitMade() ? finiteOrNaN(r.z) : kNoValue;
    }
    if (xs && s.doDEdge)
        p.dEdge = finiteOrNaN(edgeShift(*xs, s.sElm, s.dEdge, s.dEdgeRef));
    if (xs && s.doElems) {
        ElemAnalysis::of(*xs, s.elemRows, s.elemMainT, s.elemBg, b.elems);
        // At most elemPerPoint values are copied per kind; entries without a result stay NaN.
        for (int k = 0; k < ElemResultKinds; ++k) {
            const QList<double> &res = b.elems.elemRes[k];
            double *v = row.elemRes[k].data() + at * size_t(row.elemPerPoint);
            for (int i = 0; i < row.elemPerPoint && i < res.size(); ++i)
                v[i] = res.at(i);
        }
    }
    if (xs && s.doRA) {
        const ResidualAbsorption ra = ResidualAbsorption::of(*xs, s.raFactor, s.raAtEV);
        p.raDMut = finiteOrNaN(ra.raDMut);
        p.raRest = finiteOrNaN(ra.raRest);
    }
    if (xs && s.doFV)
        p.fv = FeatureValue::of(*xs, s.sElm, s.fvElimReg);
    row.points.push_back(p);
}

// The cancel counter is checked before every point. Once it differs from runId, the function
// returns false and the row in progress is dropped; rows already passed to rowDone remain.
bool analyseRows(const RunSetup &s, int first, int count, const std::function<void(int, RunRow &&)> &rowDone,
                 const std::atomic<quint64> *cancel, quint64 runId)
{
    const AnalyzeCond &c = s.cond;
    // Per-task buffers: the running box sums, the spectrum being analysed and the fits'.
    ScanAbsorption scan(s.src, c, s.viewHW, s.viewVW);
    const int n = scan.points();
    RunBuffers b;
    XafsSpectrum &xs = b.spectrum;
    for (int row = first; row < first + count; ++row) {
        RunRow r;
        // A band row index maps to an image y: y0 + yw + row * yStep.
        r.y = c.y0 + c.yw + row * c.yStep;
        r.xs.reserve(n);
        r.points.reserve(n);
        // The count starts from zero for each row, because every row is a fresh RunRow.
        for (const LcfReferenceSnapshot &ref : s.lcfRefs)
            r.lcfPerPoint += ref.use ? 1 : 0;
        r.elemPerPoint = int(s.elemRows.size());
        r.lcfAmounts.reserve(size_t(n) * size_t(r.lcfPerPoint));
        r.lcfFractions.reserve(size_t(n) * size_t(r.lcfPerPoint));
        for (std::vector<double> &v : r.elemRes)
            v.reserve(size_t(n) * size_t(r.elemPerPoint));
        // setRow must run before any point of the row is read.
        scan.setRow(r.y);
        for (int k = 0; k < n; ++k) {
            if (cancel && cancel->load(std::memory_order_relaxed) != runId)
                return false;
            const int x = scan.x(k);
            r.xs.push_back(x);
            scan.spectrum(k, xs);
            // An empty spectrum means the point lies outside the image. x is still recorded and a
            // no-value point is appended, so xs and points stay parallel.
            if (xs.size() == 0) {
                analyseSpectrum(s, b, nullptr, r);
                continue;
            }
            xs.normalizeAnew(QStringLiteral("Body-AaP"), s.bgKind, s.energyShiftAt(x, r.y), s.sElm);
            analyseSpectrum(s, b, &xs, r);
        }
        rowDone(row, std::move(r));
    }
    return true;
}

// If the run is cancelled, the default, empty RunRow is returned.
RunRow analyseRow(const RunSetup &s, int row, const std::atomic<quint64> *cancel, quint64 runId)
{
    RunRow res;
    analyseRows(
        s, row, 1, [&](int, RunRow &&r) { res = std::move(r); }, cancel, runId);
    return res;
}

// Example: 100 rows on 4 threads give 100 / 8 = 12, capped at MaxBandRows = 8. 10 rows on 8
// threads give 0, which is raised to 1.
int bandRows(const RunSetup &s, int threads)
{
    const int enough = s.cond.rows() / (2 * std::max(1, threads)); // work for every thread
    return std::max(1, std::min(MaxBandRows, enough));
}

namespace
{

// A band of rows on the pool. Its thread takes it over by its address, which it knows before
// it reads anything of the task, and hands back what it touched when it is deleted, after
// its run, to whoever waits for the pool (doneKey).
class BandTask : public QRunnable
{
  public:
    BandTask(std::function<void()> w, const void *key) : work(std::move(w)), doneKey(key) {}
    // The work and its captures, including its copy of the setup pointer, are destroyed before
    // doneKey is released to the thread waiting in stop.
    ~BandTask() override
    {
        work = nullptr;
        ThreadHandOver::release(doneKey);
    }
    void run() override
    {
        // Pairs with the release of this task in submitMore, made before pool.start.
        ThreadHandOver::acquire(this);
        work();
    }

  private:
    std::function<void()> work;
    const void *doneKey;
};

} // namespace

RunEngine::RunEngine(QObject *parent) : QObject(parent)
{
    // Queued, so takeHandedBack runs in the engine's thread whichever pool thread emits.
    connect(this, &RunEngine::rowsHandedBack, this, &RunEngine::takeHandedBack, Qt::QueuedConnection);
}

RunEngine::~RunEngine()
{
    stop();
}

void RunEngine::setMaxThreads(int n)
{
    // n of 0 or less uses QThread::idealThreadCount.
    pool.setMaxThreadCount(n > 0 ? n : QThread::idealThreadCount());
}

void RunEngine::start(std::shared_ptr<const RunSetup> s)
{
    // Any earlier run is stopped first, so none of its tasks overlap the new one.
    stop();
    setup = std::move(s);
    ++runId;
    running = true;
    rowCount = setup->cond.rows();
    band = bandRows(*setup, pool.maxThreadCount());
    nextSubmit = nextApply = inFlight = 0;
    done.clear();
    submitMore();
}

// The runId bump makes running tasks quit at their next point and their callbacks discard rows.
// clear removes queued tasks, waitForDone waits for the running ones, and acquire pairs with the
// tasks' destructor releases. Clearing handedBack afterwards leaves nothing for a pending queued
// signal.
void RunEngine::stop()
{
    ++runId;
    running = false;
    pool.clear();
    pool.waitForDone();
    ThreadHandOver::acquire(&pool);
    done.clear();
    QMutexLocker lock(&handBackLock);
    handedBack.clear();
    inFlight = 0;
}

// inFlight counts rows, not bands. With 4 threads and band 8 the limit is 64 rows; rowDone lowers
// inFlight by one per row.
void RunEngine::submitMore()
{
    // Two bands per thread: one in work, one waiting or handing its rows back.
    const int limit = 2 * qMax(1, pool.maxThreadCount()) * band;
    while (running && nextSubmit < rowCount && inFlight + band <= limit) {
        const int first = nextSubmit;
        const int count = std::min(band, rowCount - first);
        nextSubmit += count;
        inFlight += count;
        const quint64 id = runId;
        std::shared_ptr<const RunSetup> s = setup;
        auto *task = new BandTask(
            [this, s, first, count, id] {
                analyseRows(
                    *s, first, count,
                    [this, id](int row, RunRow &&r) {
                        // Rows of a run that has since been stopped or restarted are dropped in
                        // the pool thread itself.
                        if (runId.load() != id)
                            return;
                        // The signal is emitted only when the list goes from empty to non-empty.
                        bool wasEmpty;
                        {
                            QMutexLocker lock(&handBackLock);
                            wasEmpty = handedBack.empty();
                            handedBack.push_back({id, row, std::move(r)});
                        }
                        // One wake-up takes every row waiting.
                        if (wasEmpty)
                            emit rowsHandedBack();
                    },
                    &runId, id);
            },
            &pool);
        // Released before pool.start, so run's acquire finds the task already handed over.
        ThreadHandOver::release(task);
        pool.start(task);
    }
}

// The list is swapped out under the lock and processed without it, so pool threads can keep
// pushing while rowReady receivers run.
void RunEngine::takeHandedBack()
{
    std::vector<HandedBackRow> rows;
    {
        QMutexLocker lock(&handBackLock);
        rows.swap(handedBack);
    }
    for (HandedBackRow &h : rows)
        rowDone(h.id, h.row, std::move(h.res));
}

// Rows of an old or stopped run are ignored. Finished rows wait in done until every earlier row is
// there; with rows 0 and 2 done, row 0 is emitted and row 2 waits for row 1.
void RunEngine::rowDone(quint64 id, int row, RunRow res)
{
    if (id != runId || !running)
        return;
    --inFlight;
    done.emplace(row, std::move(res));
    for (auto it = done.find(nextApply); it != done.end(); it = done.find(nextApply)) {
        // The row is moved out and erased before emitting, because a receiver may call stop, which
        // clears done.
        const RunRow r = std::move(it->second);
        done.erase(it);
        ++nextApply;
        emit rowReady(nextApply - 1, r);
        // A receiver may have stopped or restarted the run.
        if (id != runId || !running)
            return;
    }
    // The run ends only when every row has been applied in order.
    if (nextApply >= rowCount) {
        running = false;
        emit finished();
        return;
    }
    submitMore();
}
