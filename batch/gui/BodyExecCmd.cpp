#include "batch/BatchCmds.h"
#include "batch/ExecArgs.h"
#include "batch/gui/BatchCtrl.h"
#include "mainwindow/Body.h"

// The command executor: one execution command in the GUI thread, reported done exactly
// once. A command whose target is not built takes the error path, so a batch never waits.
void Body::execCmdSlot(CmdLine cmd, bool inRem)
{
    if (shuttingDown)
        return;
    // A new command: whatever an earlier one handed on (and Stop left running) ends unheard.
    awaitedWork = BatchWork::None;
    batchLoad = false;
    awaitedLoadUnread = false;
    if (inRem) {
        emit finishBatchExec(NOT_EX_CMD);
        return;
    }
    const EX_CMD_ID id = exCmdId(CmdLine(cmd.word));
    if (id == QUIT) {
        emit finishing();
        return;
    }
    CmdOutcome outcome = CmdOutcome::NoCase;
    for (auto family :
         {&Body::execStackCmd, &Body::execPanelCmd, &Body::execDisplayCmd, &Body::execViewCmd,
          &Body::execStatsCmd, &Body::execSaverCmd, &Body::execCalibCmd, &Body::execAnalyzerCmd}) {
        outcome = (this->*family)(id, cmd);
        if (outcome != CmdOutcome::NoCase)
            break;
    }
    switch (outcome) {
    case CmdOutcome::Done:
        emit finishBatchExec(id);
        break;
    case CmdOutcome::HandedOn:
        break; // the loader reports the completion
    case CmdOutcome::NoCase:
        execCmdError(cmd);
        break;
    }
}

void Body::execCmdError(const CmdLine &cmd)
{
    const CmdLine wordOnly(cmd.word);
    if (!isCtrlCmd(wordOnly) && batchCtrl)
        batchCtrl->showCmdErr(cmd);
    noteBatchFailure(cmd.simplified);
    emit finishBatchExec(NOT_EX_CMD);
}

// The statistics window.
Body::CmdOutcome Body::execStatsCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    using namespace ExecArgs;
    const QString a0 = cmd.arg(0);
    switch (id) {
    case STATS_SHOW_WINDOW:
        // An omitted switch shows the window without reading a number.
        stats.setVisible(a0.isEmpty() || toSwitch(a0));
        return CmdOutcome::Done;
    case STATS_BINS:
        stats.setBins(toInt(a0));
        return CmdOutcome::Done;
    case STATS_OVER_IMAGE:
        stats.setOverImage(toSwitch(a0));
        return CmdOutcome::Done;
    case STATS_IN_SELECTED_REGION:
        stats.setCalcInSelectedRegion(toSwitch(a0));
        return CmdOutcome::Done;
    default:
        return CmdOutcome::NoCase;
    }
}
