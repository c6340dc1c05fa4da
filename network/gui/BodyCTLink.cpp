#include "batch/BatchDispatcher.h"
#include "mainwindow/Body.h"

// The command port's requests reach the batch through the main window's remote entry; the
// dispatcher tells it when each forwarded list has ended.
void Body::setupCTLink()
{
    connect(&ctLink, &CTLink::askBatchExecRaw, this, &Body::askedBatchExecRaw);
    connect(&ctLink, &CTLink::askBatchExec, this, &Body::askedBatchExec);
    connect(this, &Body::batchCmdFinished, &ctLink, &CTLink::finishBatchExecSlot);
    connect(batchDispatcher.get(), &BatchDispatcher::listDone, &ctLink, &CTLink::batchListDone);
}
