#include "batch/BatchCmds.h"
#include "batch/ExecArgs.h"
#include "calibration/gui/SaveDataCfg.h"
#include "mainwindow/Body.h"
#include <QDebug>

// Commands of the savers of images and data and of the save-configuration window. Each
// completes at once with its own id, whether or not a file could be written; a file that
// was not written counts against the run's exit status.
Body::CmdOutcome Body::execSaverCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    using namespace ExecArgs;
    const QString a0 = cmd.arg(0);
    bool written = true;
    switch (id) {
    case SAVE_IMAGE:
        written = saveImage(a0);
        break;
    case SAVE_IMAGE_W_NUM:
        written = saveImageWNum(a0, cmd.arg(1));
        break;
    case SAVE_ALL_IMAGES:
        written = saveAllImages(a0);
        break;
    case SAVE_DATA:
        written = saveData(a0);
        break;
    case SAVE_DATA_AS_TIFF:
        written = saveDataAsTiff(a0, shownReferenceRow());
        break;
    case SAVEDATACFG_SHOW_WINDOW:
        saveDataCfg->show();
        break;
    case SAVEDATACFG_SAVE_AS_TIFF:
        qDebug() << "setting save as tiff";
        saveDataCfg->setSaveAsTiff();
        break;
    case SAVEDATACFG_SAVE_AS_TEXT:
        qDebug() << "setting save as text";
        saveDataCfg->setSaveAsText();
        break;
    case SAVEDATACFG_TIFF_FIX_SCALE:
        saveDataCfg->setSaveTiffScaleFixed(toSwitch(a0));
        break;
    case SAVEDATACFG_TIFF_SCALE_MIN:
        saveDataCfg->setSaveTiffScaleMin(toNumber(a0));
        break;
    case SAVEDATACFG_TIFF_SCALE_MAX:
        saveDataCfg->setSaveTiffScaleMax(toNumber(a0));
        break;
    case SAVEDATACFG_TIFF_AS_ANALYZED:
        saveDataCfg->setSaveTiffAsAnalyzed(toSwitch(a0));
        break;
    case SAVEDATACFG_TEXT_AS_CSV:
        saveDataCfg->setSaveTextAsCSV();
        break;
    case SAVEDATACFG_TEXT_AS_SSV:
        saveDataCfg->setSaveTextAsSSV();
        break;
    case SAVEDATACFG_TEXT_AS_XYZ:
        saveDataCfg->setSaveTextAsXYVal();
        break;
    case SAVEDATACFG_TEXT_AS_VALS:
        saveDataCfg->setSaveTextAsValValVal();
        break;
    default:
        return CmdOutcome::NoCase;
    }
    if (!written)
        noteBatchFailure(cmd.simplified);
    return CmdOutcome::Done;
}
