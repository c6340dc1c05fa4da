#include "batch/BatchCmds.h"
#include "batch/gui/BatchCtrl.h"
#include "mainwindow/Body.h"

// The command executor: one execution command in the GUI thread, reported done exactly once.
// Commands whose targets are not built yet take the error path, so a batch never waits.
void Body::execCmdSlot(CmdLine cmd, bool inRem)
{
    if (shuttingDown)
        return;
    if (inRem) {
        emit finishBatchExec(NOT_EX_CMD);
        return;
    }
    const CmdLine wordOnly(cmd.word);
    switch (exCmdId(wordOnly)) {
    case QUIT:
        emit finishing();
        return;
    default:
        break;
    }
    if (!isCtrlCmd(wordOnly))
        batchCtrl->showCmdErr(cmd);
    emit finishBatchExec(NOT_EX_CMD);
}
