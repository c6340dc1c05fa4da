#pragma once
#include "analysis/AnalysisSettings.h"
#include "analysis/AnalyzeCond.h"
#include "analysis/EdgeShift.h"
#include "analysis/ElementJumps.h"
#include "analysis/FeatureValue.h"
#include "analysis/LcfFit.h"
#include "analysis/PointAbsorption.h"
#include "core/SurfaceFit2D.h"
#include <QMutex>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// What a 2-D run reads, copied when it starts: the run never touches the panel, its rows or
// the main window's fields afterwards. The analysis settings are the panel's published value.
struct RunSetup : AnalysisSettings {
    PointAbsorptionSource src;
    AnalyzeCond cond; // the scan; its rows are the engine's rows
    int viewHW = 0, viewVW = 0;

    // Energy-shift map: cell = point + offset; outside the map the shift is 0.
    std::vector<double> eShift;
    int eShiftW = 0, eShiftH = 0;
    qint64 eShiftOffX = 0, eShiftOffY = 0;
    bool eShiftQuad = false;
    SurfaceFit2D eShiftFit;

    int bgKind = 1;
    SuggestElm sElm;

    double energyShiftAt(int x, int y) const;
};

// The results of one scan point; NaN where the analysis gave no value.
struct RunPoint {
    double dEdge = kNoValue;
    double z = kNoValue;
    double raDMut = kNoValue, raRest = kNoValue;
    FeatureValue fv;
};

struct RunRow {
    int y = 0;
    std::vector<int> xs;
    std::vector<RunPoint> points;
    // Point k's LCF amounts and fractions (one per used reference row) start at
    // k * lcfPerPoint, its element results of each kind (one per element row) at
    // k * elemPerPoint; NaN where the point has no value. One block per row, so a point
    // allocates nothing of its own.
    int lcfPerPoint = 0, elemPerPoint = 0;
    std::vector<double> lcfAmounts, lcfFractions;
    std::vector<double> elemRes[ElemResultKinds];
};

// The analyses of rows first .. first + count - 1, each handed to rowDone when finished,
// with per-task buffers; false when cancelled (runs in any thread).
bool analyseRows(const RunSetup &s, int first, int count,
                 const std::function<void(int row, RunRow &&)> &rowDone,
                 const std::atomic<quint64> *cancel = nullptr, quint64 runId = 0);
// The analyses of every point of one row.
RunRow analyseRow(const RunSetup &s, int row, const std::atomic<quint64> *cancel = nullptr,
                  quint64 runId = 0);
// What the analyses of one task reuse from point to point.
struct RunBuffers {
    LcfFit fit;
    LcfResult lcf;
    ElemAnalysis elems;
    XafsSpectrum spectrum; // the point's spectrum
    XafsSpectrum limited;  // its part in the fit range
};
// The results of a normalised spectrum, appended to row as its next point; without a
// spectrum (xs null) a point of no values.
void analyseSpectrum(const RunSetup &s, RunBuffers &b, const XafsSpectrum *xs, RunRow &row);

// Rows per task: a task that takes neighbouring rows reuses its column sums (where their
// boxes overlap) and its buffers, while enough tasks remain to keep every thread busy.
constexpr int MaxBandRows = 8;
int bandRows(const RunSetup &s, int threads);

// Runs the rows of a scan on a thread pool and hands them back in scan order in the thread
// the engine lives in. A task takes a band of neighbouring rows; only a few bands per thread
// are in flight at once.
class RunEngine : public QObject
{
    Q_OBJECT
  public:
    explicit RunEngine(QObject *parent = nullptr);
    ~RunEngine() override;

    // 0: as many threads as the machine has cores.
    void setMaxThreads(int n);
    void start(std::shared_ptr<const RunSetup> setup);
    // Drops the rows not yet handed back and waits for the rows in work: the frames may be
    // freed once it returns.
    void stop();
    bool isRunning() const { return running; }
    int rows() const { return rowCount; }

  signals:
    void rowReady(int row, const RunRow &res);
    void finished();
    // A pool thread put the first of some rows into handedBack.
    void rowsHandedBack();

  private:
    struct HandedBackRow {
        quint64 id;
        int row;
        RunRow res;
    };
    void submitMore();
    void takeHandedBack();
    void rowDone(quint64 id, int row, RunRow res);

    QThreadPool pool;
    std::shared_ptr<const RunSetup> setup;
    std::atomic<quint64> runId{0};
    bool running = false;
    int rowCount = 0, nextSubmit = 0, nextApply = 0, inFlight = 0, band = 1;
    std::map<int, RunRow> done;
    // Rows finished by the pool and not yet taken by the engine's thread.
    QMutex handBackLock;
    std::vector<HandedBackRow> handedBack;
};
