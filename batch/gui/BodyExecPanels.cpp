/*
 * Routes data-file panel commands to the I1 or the I0 SelectDataFiles panel, or to the main
 * window's UseI0 and FluoType checkboxes, converting the first argument through ExecArgs so
 * unreadable text becomes 0 or off. Each handled id completes as Done; any other returns NoCase
 * and the executor tries the next family.
 */
#include "batch/BatchCmds.h"
#include "batch/ExecArgs.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"

// Commands that set the data-file panels (loading parameters and the energy-of-file rule)
// and the main window's I0 and fluorescence switches. Each has an I1 and an I0 form.
Body::CmdOutcome Body::execPanelCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    using namespace ExecArgs;
    const QString a0 = cmd.arg(0);
    // The two panel pointers are read once; each case picks one by the I0 or I1 ending of its id.
    SelectDataFiles *i1 = SelectI1Files, *i0 = SelectI0Files;
    switch (id) {
    // Two ids per panel set the same energy-from-name pattern; the text is passed on unparsed.
    case SET_I1_ENERGY_PATTERN:
    case ENG_BY_NAME_REG_EXP_I1:
        i1->setEngByNameRegExp(a0);
        break;
    case SET_I0_ENERGY_PATTERN:
    case ENG_BY_NAME_REG_EXP_I0:
        i0->setEngByNameRegExp(a0);
        break;
    case USE_I0:
        UseI0->setChecked(toSwitch(a0));
        break;
    case SET_FLUO_TYPE:
        FluoType->setChecked(toSwitch(a0));
        break;
    case CUT_F_I0:
        i0->setCutF(toInt(a0));
        break;
    case CUT_F_I1:
        i1->setCutF(toInt(a0));
        break;
    case CUT_L_I0:
        i0->setCutL(toInt(a0));
        break;
    case CUT_L_I1:
        i1->setCutL(toInt(a0));
        break;
    case SKIP_I0:
        i0->setSkip(toInt(a0));
        break;
    case SKIP_I1:
        i1->setSkip(toInt(a0));
        break;
    case SHOW_LATEST_I0:
        i0->setShowLatest(toSwitch(a0));
        break;
    case SHOW_LATEST_I1:
        i1->setShowLatest(toSwitch(a0));
        break;
    case ENG_BY_NAME_I0:
        // These two turn energy-by-name on whatever the argument says; nothing here turns it off.
        i0->setEngByName(true);
        break;
    case ENG_BY_NAME_I1:
        i1->setEngByName(true);
        break;
    case ENG_BY_NAME_FACTOR_I0:
        // A bad factor text becomes 0.0 before it reaches the panel.
        i0->setEngByNameFactor(toNumber(a0));
        break;
    case ENG_BY_NAME_FACTOR_I1:
        i1->setEngByNameFactor(toNumber(a0));
        break;
    case ENG_BY_CALC_I0:
        i0->setEngByCalc(toSwitch(a0));
        break;
    case ENG_BY_CALC_I1:
        i1->setEngByCalc(toSwitch(a0));
        break;
    case ENG_CALC_BASE_I0:
        i0->setEngCalcStart(toNumber(a0));
        break;
    case ENG_CALC_BASE_I1:
        i1->setEngCalcStart(toNumber(a0));
        break;
    case ENG_CALC_DELTA_I0:
        i0->setEngCalcDelta(toNumber(a0));
        break;
    case ENG_CALC_DELTA_I1:
        i1->setEngCalcDelta(toNumber(a0));
        break;
    case ENG_CALC_END_I0:
        i0->setEngCalcEnd(toNumber(a0));
        break;
    case ENG_CALC_END_I1:
        i1->setEngCalcEnd(toNumber(a0));
        break;
    case ENG_CALC_NUM_I0:
        // The count is an integer: 2.5 or an out-of-range text becomes 0.
        i0->setEngCalcNum(toInt(a0));
        break;
    case ENG_CALC_NUM_I1:
        i1->setEngCalcNum(toInt(a0));
        break;
    case ENG_CALC_EVEN_IN_ENG_I0:
        i0->setEvenInEng(toSwitch(a0));
        break;
    case ENG_CALC_EVEN_IN_ENG_I1:
        i1->setEvenInEng(toSwitch(a0));
        break;
    case ENG_CALC_EVEN_IN_DEG_I0:
        i0->setEvenInDeg(toSwitch(a0));
        break;
    case ENG_CALC_EVEN_IN_DEG_I1:
        i1->setEvenInDeg(toSwitch(a0));
        break;
    case ENG_CALC_DISP_UNIT_I0:
        i0->setDispUnit(toInt(a0));
        break;
    case ENG_CALC_DISP_UNIT_I1:
        i1->setDispUnit(toInt(a0));
        break;
    case ENG_BY_REF_I0:
        // The reference is passed as text, like the pattern commands.
        i0->setEngByRef(a0);
        break;
    case ENG_BY_REF_I1:
        i1->setEngByRef(a0);
        break;
    default:
        // NoCase lets execCmdSlot offer the id to the display family next.
        return CmdOutcome::NoCase;
    }
    return CmdOutcome::Done;
}
