/*
 * Runs each analysis request on the copies it carries and answers with one signal that carries the
 * request's seq, so the receiver can match the reply to its spectrum. Job and result types are
 * registered at construction so they can cross threads.
 */
#include "analysis/AnalyzeProc.h"
#include <QDebug>

AnalyzeProc::AnalyzeProc(QObject *parent) : QObject(parent)
{
    registerTypes();
}

void AnalyzeProc::registerTypes()
{
    // Types passed through queued signals and slots must be registered before the first such call,
    // or the queued call cannot be made.
    qRegisterMetaType<LcfJob>();
    qRegisterMetaType<DEdgeJob>();
    qRegisterMetaType<ElemsJob>();
    qRegisterMetaType<RaJob>();
    qRegisterMetaType<FvJob>();
    qRegisterMetaType<LcfResult>();
    qRegisterMetaType<ElemAnalysis>();
    qRegisterMetaType<ResidualAbsorption>();
    qRegisterMetaType<FeatureValue>();
}

void AnalyzeProc::analyzeLcf(const LcfJob &job)
{
    emit lcfDone(job.seq, lcf.fit(job.s, job.refs, job.req));
}

void AnalyzeProc::analyzeDEdge(const DEdgeJob &job)
{
    emit dEdgeDone(job.seq, edgeShift(job.s, job.sElm, job.params, job.ref));
}

void AnalyzeProc::analyzeElems(const ElemsJob &job)
{
    emit elemsDone(job.seq, ElemAnalysis::of(job.s, job.rows, job.mainT, job.bg));
}

void AnalyzeProc::analyzeRA(const RaJob &job)
{
    emit raDone(job.seq, ResidualAbsorption::of(job.s, job.raFactor, job.atEV));
}

void AnalyzeProc::analyzeFV(const FvJob &job)
{
    emit fvDone(job.seq, FeatureValue::of(job.s, job.se, job.elimReg));
}

void AnalyzeProc::setLcfOld(bool f)
{
    lcfOld = f;
    qDebug() << "lcf old flg" << f;
}
