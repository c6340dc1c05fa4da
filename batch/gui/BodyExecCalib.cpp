#include "batch/BatchCmds.h"
#include "batch/ExecArgs.h"
#include "calibration/gui/CalibCtrl.h"
#include "mainwindow/Body.h"

// The calibration panel and the energy-shift map. Each completes at once; a run then goes
// on point by point in the event loop, and a map load has ended when its call returns.
Body::CmdOutcome Body::execCalibCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    using namespace ExecArgs;
    const QString a0 = cmd.arg(0);
    switch (id) {
    case CALIB_SHOW_WINDOW:
        calibCtrl->show();
        break;
    case CALIB_LOAD_STD:
        calibCtrl->loadStd(a0);
        break;
    case CALIB_SET_EDGE_EV:
        calibCtrl->setEdgeEV(a0);
        break;
    case CALIB_EXEC:
        execCalibration();
        break;
    case CALIB_LOAD_MAP: {
        EMPHeader h;
        loadMap(a0, eShiftMap, h);
        break;
    }
    case CALIB_CLEAR_MAP:
        clearShiftMap();
        break;
    case CALIB_SAVE_MAP:
        if (!saveEMap(a0))
            noteBatchFailure(cmd.simplified);
        break;
    case CALIB_TYPE:
        if (toInt(a0) == 1)
            calibCtrl->CalibTypeInnerP->setChecked(true);
        else
            calibCtrl->CalibTypeDMidX->setChecked(true);
        break;
    default:
        return CmdOutcome::NoCase;
    }
    return CmdOutcome::Done;
}
