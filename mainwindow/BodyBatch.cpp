#include "batch/BatchCmds.h"
#include "batch/BatchDispatcher.h"
#include "batch/gui/BatchCtrl.h"
#include "core/ConfigParams.h"
#include "core/ThreadHandOver.h"
#include "mainwindow/Body.h"
#include <QThread>

// The batch thread, its dispatcher, the editor window and the entries through which lists
// of batch lines reach them.

void Body::setupBatch()
{
    batchThread = std::make_unique<QThread>();
    batchDispatcher = std::make_unique<BatchDispatcher>();
    batchDispatcher->moveToThread(batchThread.get());
    batchThread->start(QThread::InheritPriority);

    batchCtrl = std::make_unique<BatchCtrl>();
    batchCtrl->setDispatcher(batchDispatcher.get());

    connect(BatchCtrlB, SIGNAL(clicked()), batchCtrl.get(), SLOT(show()));
    connect(batchDispatcher.get(), SIGNAL(execCmdSig(CmdLine, bool)), this, SLOT(execCmdSlot(CmdLine, bool)));
    connect(this, &Body::finishBatchExec, this, &Body::routeCompletion);
    connect(this, &Body::batchCmdFinished, batchDispatcher.get(), &BatchDispatcher::finishBatchExec);
    connect(batchDispatcher.get(), &BatchDispatcher::lineFailed, this, &Body::noteBatchFailure);
}

void Body::workEnded(BatchWork w, int id)
{
    const bool forCommand = w != BatchWork::None && w == awaitedWork;
    if (forCommand)
        awaitedWork = BatchWork::None;
    endForNoCommand = !forCommand;
    emit finishBatchExec(id);
    endForNoCommand = false;
}

// The executor's own completions always belong to the command it carries out.
void Body::routeCompletion(int id)
{
    if (!endForNoCommand)
        emit batchCmdFinished(id);
}

void Body::noteBatchFailure(const QString &failedLine)
{
    failures.note(failedLine);
}

// Ends the batch thread before its dispatcher goes; the dispatcher returns to its event loop
// between slices of work, so a running batch lets the thread end promptly.
void Body::stopBatch()
{
    if (batchThread) {
        batchThread->quit();
        batchThread->wait();
        ThreadHandOver::afterWait(batchThread.get());
    }
}

void Body::dispatchLines(QStringList lines)
{
    lines << QStringLiteral(":end");
    emit batchCtrl->doDispatchCmds(lines);
}

void Body::execStartupBatch()
{
    dispatchLines(MainConfig.allValues(QStringLiteral("batch")));
}

void Body::askedBatchExecRaw(QStringList cmds)
{
    dispatchLines(cmds);
}

void Body::askedBatchExec(EX_CMD_ID id, QString params)
{
    dispatchLines({QStringLiteral("%1 %2").arg(exCmdName(id), params)});
}
