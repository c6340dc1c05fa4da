#pragma once
#include "analysis/EdgeShift.h"
#include "analysis/ElementJumps.h"
#include "analysis/FeatureValue.h"
#include "analysis/LcfFit.h"
#include "analysis/ResidualAbsorption.h"
#include "core/SuggestElm.h"
#include "core/XafsSpectrum.h"
#include <QList>
#include <QMetaType>
#include <QObject>

// Requests carry copies of everything the analysis reads, so the worker never touches an
// object of the GUI thread; seq names the spectrum a request belongs to.
struct LcfJob {
    quint64 seq = 0;
    XafsSpectrum s; // already limited to the fit range
    QList<LcfReferenceSnapshot> refs;
    LcfRequest req;
};
struct DEdgeJob {
    quint64 seq = 0;
    XafsSpectrum s;
    SuggestElm sElm;
    DEdgeParams params;
    XafsSpectrum ref;
};
struct ElemsJob {
    quint64 seq = 0;
    XafsSpectrum s;
    QList<ElemRowSettings> rows;
    int mainT = 0;
    AElemsBackground bg;
};
struct RaJob {
    quint64 seq = 0;
    XafsSpectrum s;
    double raFactor = 0;
    double atEV = 0;
};
struct FvJob {
    quint64 seq = 0;
    XafsSpectrum s;
    SuggestElm se;
    double eStep = 0.01;
    double elimReg = 1;
    bool contAccess = false;
};

Q_DECLARE_METATYPE(LcfJob)
Q_DECLARE_METATYPE(DEdgeJob)
Q_DECLARE_METATYPE(ElemsJob)
Q_DECLARE_METATYPE(RaJob)
Q_DECLARE_METATYPE(FvJob)
Q_DECLARE_METATYPE(LcfResult)
Q_DECLARE_METATYPE(ElemAnalysis)
Q_DECLARE_METATYPE(ResidualAbsorption)

// The analyses of one spectrum, run in a thread of its own. Every request ends with exactly
// one reply, also when there is nothing to compute; results travel by value in the reply.
class AnalyzeProc : public QObject
{
    Q_OBJECT
  public:
    explicit AnalyzeProc(QObject *parent = nullptr);
    static void registerTypes();

  signals:
    void lcfDone(quint64 seq, const LcfResult &r);
    void dEdgeDone(quint64 seq, double dEdge);
    void elemsDone(quint64 seq, const ElemAnalysis &r);
    void raDone(quint64 seq, const ResidualAbsorption &r);
    void fvDone(quint64 seq, const FeatureValue &fv);

  public slots:
    void analyzeLcf(const LcfJob &job);
    void analyzeDEdge(const DEdgeJob &job);
    void analyzeElems(const ElemsJob &job);
    void analyzeRA(const RaJob &job);
    void analyzeFV(const FvJob &job);
    // The panel's old-fit box; the requests carry the variant it chose.
    void setLcfOld(bool f);

  private:
    bool lcfOld = false;
    LcfFit lcf; // keeps its work buffers between points
};
