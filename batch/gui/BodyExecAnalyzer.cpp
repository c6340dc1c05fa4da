/*
 * Maps each analysis-panel command id onto calls of the analyzer panel, reading arguments through
 * ExecArgs, so bad text becomes 0 or off rather than an error. Settings complete as Done; the four
 * execution ids mark the batch line and start a 2-D run, returning HandedOn so the executor sends
 * no completion of its own. An id not handled here returns NoCase; this family is tried last, so
 * the executor then takes its error path.
 */
#include "analysis/gui/AElemsConds.h"
#include "analysis/gui/Analyzer.h"
#include "batch/BatchCmds.h"
#include "batch/ExecArgs.h"
#include "imaging/gui/XafsFileSelect.h"
#include "mainwindow/Body.h"

// Commands of the analysis panel: modes, scales, the analyses' parameters, the auto-save
// conditions and the start of a 2-D run, whose completion comes from the run.
Body::CmdOutcome Body::execAnalyzerCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    using namespace ExecArgs;
    Analyzer *a = analyzer.get();
    // Missing arguments read as the empty text, which each converter turns into 0 or off.
    const QString a0 = cmd.arg(0), a1 = cmd.arg(1), a2 = cmd.arg(2);
    switch (id) {
    case ANALYZER_SHOW_WINDOW:
        a->show();
        break;
    case ANALYZER_SELECT_ANALYSIS_MODE:
        a->selectAnalysisMode(toInt(a0));
        break;
    case ANALYZER_MAIN_MODE:
        a->selectMainMode(toInt(a0));
        break;
    case ANALYZER_SUB_MODE:
        // The first argument is the main mode, each later one the switch of the sub mode one index
        // lower: 1 0 1 turns sub mode 0 off and sub mode 1 on in main mode 1. With fewer than two
        // arguments nothing changes, yet the command still counts as done.
        if (cmd.args.size() >= 2) {
            const int m = toInt(a0);
            for (int k = 0; k + 1 < cmd.args.size(); ++k)
                a->setSubMode(m, k, toSwitch(cmd.arg(k + 1)));
        }
        break;
    case ANALYZER_SELECT_MAIN_MODE_2DA:
        a->selectMainMode(0);
        break;
    case ANALYZER_SELECT_SUB_MODE_DEDGE:
    case ANALYZER_SELECT_SUB_MODE_LCF:
    case ANALYZER_SELECT_SUB_MODE_ELEMS:
    case ANALYZER_SELECT_SUB_MODE_RA:
        // The sub mode index is the distance from the dEdge id, so these four ids must stay
        // consecutive in this order: dEdge 0, LCF 1, elements 2, RA 3.
        a->setSubMode(0, int(id) - int(ANALYZER_SELECT_SUB_MODE_DEDGE), toSwitch(a0));
        break;
    case ANALYZER_SELECT_MAIN_MODE_PROCMAPS:
        a->selectMainMode(1);
        break;
    case ANALYZER_VIEW_NORMALIZE:
        a->setNormalize(toSwitch(a0));
        break;
    case ANALYZER_VIEW_ENERUGY_CORRECTION:
        a->setEnergyCorrection(toSwitch(a0));
        break;
    case ANALYZER_SELECT_IMAGE:
        a->selectImage(toInt(a0));
        break;
    case ANALYZER_SET_FIXED_SCALE:
        a->setFixedScale(toSwitch(a0));
        a->colorScaleChanged();
        break;
    case ANALYZER_SET_SCALE_MAX:
        // One value sets both the dMut and the ratio scale; unreadable text sets both to 0.
        a->setDMutScaleMax(toNumber(a0));
        a->setRatioScaleMax(toNumber(a0));
        break;
    case ANALYZER_SET_SCALE_MIN:
        a->setDMutScaleMin(toNumber(a0));
        a->setRatioScaleMin(toNumber(a0));
        break;
    case ANALYZER_SET_DMUT_SCALE_MAX:
        a->setDMutScaleMax(toNumber(a0));
        break;
    case ANALYZER_SET_DMUT_SCALE_MIN:
        a->setDMutScaleMin(toNumber(a0));
        break;
    case ANALYZER_SET_RATIO_SCALE_MAX:
        a->setRatioScaleMax(toNumber(a0));
        break;
    case ANALYZER_SET_RATIO_SCALE_MIN:
        a->setRatioScaleMin(toNumber(a0));
        break;
    case ANALYZER_EXEC_2DA:
    case ANALYZER_EXEC_LCF:
    case ANALYZER_EXEC_ELEMS:
    case ANALYZER_EXEC_RA:
        // The line is marked before the run starts; the run itself reports completion, so this
        // case returns before the Done at the end.
        markBatchStart2D(cmd.simplified);
        start2DAnalysis(a0);
        return CmdOutcome::HandedOn;
    case ANALYZER_DEDGE_SELECT_MODE:
        a->selectDEdgeMode(toInt(a0));
        break;
    case ANALYZER_DEDGE_SELECT_MODE_MIDP:
        a->selectDEdgeMode(0);
        break;
    case ANALYZER_DEDGE_SELECT_MODE_COMP:
        a->selectDEdgeMode(1);
        break;
    case ANALYZER_DEDGE_MID_POINT_RATIO:
        a->setDEdgeMidRatio(toNumber(a0));
        break;
    case ANALYZER_DEDGE_COMP_TARGET:
        a->selectDEdgeCompTarget(toInt(a0));
        break;
    case ANALZYER_DEDGE_COMP_W_FILE:
        a->selectDEdgeCompTarget(0);
        break;
    case ANALYZER_DEDGE_COMP_FILE_NAME:
        // The name goes to the file selector as text; nothing here checks that the file exists.
        a->DEdgeCWFileSelect->load(a0);
        break;
    case ANALYZER_DEDGE_COMP_W_STEP:
        a->selectDEdgeCompTarget(1);
        break;
    case ANALYZER_DEDGE_COMP_STEP_PARAMS:
        a->setDEdgeCWStepParams(toNumber(a0), toNumber(a1), toNumber(a2));
        break;
    case ANALYZER_DEDGE_COMP_PARAMS:
        a->setDEdgeCWParams(toNumber(a0), toNumber(a1), toNumber(a2));
        break;
    case ANALYZER_SET_LCF_STD:
        // Five arguments: an integer, a switch, a number and two texts passed on unread, as in
        // setLCFStd(0, true, 0, file, "0").
        a->setLCFStd(toInt(a0), toSwitch(a1), toNumber(a2), cmd.arg(3), cmd.arg(4));
        break;
    case ANALYZER_SET_LCF_MODE:
        a->setLCFMode(toInt(a0));
        break;
    case ANALYZER_SET_MLCF:
        a->MLCF->setChecked(toSwitch(a0));
        break;
    case ANALYZER_SET_LCF_AS_OLD:
        a->setLCFAsOld(toSwitch(a0));
        break;
    case ANALYZER_SELECT_IMAGE_TYPE:
        a->selectImageType(toInt(a0));
        break;
    case ANALYZER_SET_LCF_RANGE:
        a->setLCFRange(toNumber(a0), toNumber(a1));
        break;
    case ANALYZER_TARGET_ELEMENTS:
        a->setTargetElements(a0);
        break;
    case ANALYZER_ELEMS_SELECT_TARGET:
        a->selectElemsTarget(a0);
        // Selecting the elements target, like selecting the shown element, also refreshes the
        // display with dispImgSelected(true).
        dispImgSelected(true);
        break;
    case ANALYZER_ELEMS_SORT_BY_AN:
        a->setSortByANo(toSwitch(a0));
        break;
    case ANALYZER_ELEMS_SELECT_SHOW:
        a->selectElemsShow(a0);
        dispImgSelected(true);
        break;
    case ANALYZER_ELEMS_SET_DEVS:
        a->setElemsDE(toNumber(a0));
        break;
    case ANALYZER_ELEMS_SET_CORR_TH:
        a->setCorTh(toNumber(a0));
        break;
    case ANALYZER_ELEMS_SELECT_DISP_MODE:
        a->selectElemsDispMode(toInt(a0));
        break;
    case ANALYZER_ELEMS_SET_USE:
        // The element is named by the first argument as text; its setting comes from the second.
        a->setElemUse(a0, toSwitch(a1));
        break;
    case ANALYZER_ELEMS_ROI:
        a->setElemROI(a0, toNumber(a1), toNumber(a2));
        break;
    case ANALYZER_ELEMS_THDMUT:
        a->setElemThDMut(a0, toNumber(a1));
        break;
    case ANALYZER_ELEMS_NO_NEG:
        a->setElemNoNeg(a0, toSwitch(a1));
        break;
    // The background values are read from the second argument.
    case ANALYZER_ELEMS_BG_DMUT:
        a->AElemsCds->setBGVDMut(toNumber(a1));
        break;
    case ANALYZER_ELEMS_BG_DMUTR:
        a->AElemsCds->setBGVDMutR(toNumber(a1));
        break;
    case ANALYZER_ELEMS_BG_DE:
        a->AElemsCds->setBGVDE(toNumber(a1));
        break;
    case ANALYZER_ELEMS_BG_ROI:
        a->AElemsCds->setBGVROI(toNumber(a1));
        break;
    case ANALYZER_ELEMS_BG_NROI:
        a->AElemsCds->setBGVNROI(toNumber(a1));
        break;
    case ANALYZER_SET_RA_ENERGY:
        a->setRaEnergy(toNumber(a0));
        break;
    case ANALYZER_SET_RA_FACTOR:
        a->setRaFactor(toNumber(a0));
        break;
    case ANALYZER_2DA_AUTO_SAVE:
        a->set2DAAutoSave(toSwitch(a0));
        break;
    case ANALYZER_2DA_SAVE_BASE_FOLDER:
        // Folder, base name and tag are taken as written, without checks here.
        a->set2DABaseFolder(a0);
        break;
    case ANALYZER_2DA_SAVE_BASE_NAME:
        a->set2DABaseName(a0);
        break;
    case ANALYZER_2DA_SAVE_ADDITIONAL_TAG:
        a->set2DAAdditionalTag(a0);
        break;
    case ANALYZER_2DA_SAVE_AS_TIFF:
        a->set2DASaveAsTiff(toSwitch(a0));
        break;
    case ANALYZER_2DA_SAVE_AS_PNG:
        a->set2DASaveAsPng(toSwitch(a0));
        break;
    // Unknown ids give NoCase so the executor reports the line as an error.
    default:
        return CmdOutcome::NoCase;
    }
    return CmdOutcome::Done;
}
