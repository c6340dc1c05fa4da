#pragma once
#include "batch/BatchLoop.h"
#include "batch/CmdLine.h"
#include "core/ParamStore.h"
#include <QList>
#include <QObject>
#include <QStringList>

// Works off batch lines one at a time in the batch thread: joins continued lines, acts on
// the control words itself, substitutes loop values and variables, logs, and hands each
// execution command to the executor, then waits for its completion.
class BatchDispatcher : public QObject
{
    Q_OBJECT
  public:
    explicit BatchDispatcher(QObject *parent = nullptr);

    bool isRunning() const { return running; }
    bool isInRem() const { return inRem; }
    bool isWaiting() const { return outstanding; }

  signals:
    void execNextLineSig();
    void execCmdSig(CmdLine cmd, bool inRem);
    void Log(const QString &Log);
    void batchExecEndSig();
    // Once for every list handed over: when it has ended, or when Stop dropped it.
    void listDone(const QStringList &list);
    // A line whose word is in neither table; the run's exit status counts it.
    void lineFailed(const QString &line);

  public slots:
    void doDispatchCmds(const QStringList &cmdList);
    void batchStopSlot();
    void finishBatchExec(int id);
    void batchExecEnd();

  private slots:
    void execNextLineSlot();
    void resumeSlot();

  private:
    void startBatch(const QStringList &cmdList);
    void workLine();
    void addLoop(const BatchLoop &loop);
    void removeLoop(const QString &name);
    int nextLoop(int atLine, const QString &name, BatchLoop &copy);
    void substituteArgs(CmdLine &cmd) const;

    bool running = false;
    bool inRem = false;
    QStringList queue;
    int line = 0;
    ParamStore vars;
    QList<BatchLoop> loops;

    // Lists handed over while a batch runs; each runs after the one before.
    QList<QStringList> pending;
    // An execution command was handed over and its completion has not come yet.
    bool outstanding = false;
    // Inside execNextLineSlot's loop; a list started then is picked up by that loop.
    bool working = false;
    // A queued resume is on its way; at most one at a time.
    bool resumePosted = false;
};
