#include "batch/BatchCmds.h"
#include "batch/ExecArgs.h"
#include "mainwindow/Body.h"
#include "views/XafsView.h"
#include <QAbstractButton>

// Commands of the element suggestion, the spectrum-box and analysis-block half sizes and
// the display source.
Body::CmdOutcome Body::execDisplayCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    using namespace ExecArgs;
    const QString a0 = cmd.arg(0);
    // Integer fields always end up holding an integer text: bad text writes 0.
    const QString n = QString::number(toInt(a0));
    QAbstractButton *source = nullptr;
    switch (id) {
    case SUGGEST_ELM:
        UseSuggestElm->setChecked(toSwitch(a0));
        newElmSuggested();
        break;
    case SUGGESTING_ELM:
        SuggestingElm->setText(a0);
        newElmSuggested();
        break;
    case SUGGESTING_EDGE:
        SuggestingEdge->setCurrentIndex(toInt(a0));
        newEdgeSuggested(SuggestingEdge->currentIndex());
        break;
    case SUGGESTING_EDGE_EV:
        SuggestingEeV->setText(a0);
        break;
    case SUGGESTING_PRE_END_EV:
        DPreE->setText(a0);
        break;
    case SUGGESTING_POST_START_EV:
        DPostS->setText(a0);
        break;
    case SET_BAND_W:
        vHWidth_->setText(n);
        aHWidth_->setText(n);
        break;
    case SET_BAND_H:
        vVWidth_->setText(n);
        aVWidth_->setText(n);
        break;
    case SET_VIEW_W:
        vHWidth_->setText(n);
        break;
    case SET_VIEW_H:
        vVWidth_->setText(n);
        break;
    case SET_ANALYZE_W:
        aHWidth_->setText(n);
        break;
    case SET_ANALYZE_H:
        aVWidth_->setText(n);
        break;
    case SELECT_DISP_IMAGE:
        // Ids without a button change nothing.
        source = dispSourceGroup.button(toInt(a0));
        break;
    case SELECT_DISP_IMAGE_I1:
        source = ShowData;
        break;
    case SELECT_DISP_IMAGE_I0:
        source = ShowI0;
        break;
    case SELECT_DISP_IMAGE_ESHIFT:
        source = ShowShiftMap;
        break;
    case SELECT_DISP_IMAGE_ANALYZED:
        source = ShowResAnalysis;
        break;
    default:
        return CmdOutcome::NoCase;
    }
    if (source)
        source->setChecked(true);
    return CmdOutcome::Done;
}

// Commands of the image view, the colour bar, the energy-shift switch and the cursor
// spectrum view.
Body::CmdOutcome Body::execViewCmd(EX_CMD_ID id, const CmdLine &cmd)
{
    using namespace ExecArgs;
    switch (id) {
    case SEEK_IMAGE:
        seekImage(toInt(cmd.arg(0)));
        break;
    case MOVE_POSITION:
        dispA->setRealMousePos(toInt(cmd.arg(0)), toInt(cmd.arg(1)));
        break;
    case CBAR_SET_RANGE:
        // Both limits as written, not compared.
        CBar->minValue = toNumber(cmd.arg(0));
        CBar->maxValue = toNumber(cmd.arg(1));
        CBar->paintCBar();
        break;
    case SELECT_REGION:
        dispA->setSelectedArea(toInt(cmd.arg(0)), toInt(cmd.arg(1)), toInt(cmd.arg(2)), toInt(cmd.arg(3)));
        break;
    case CBAR_SET_ALL:
        cBarUpdated();
        break;
    case SCALE_RESET:
        dispA->resetImageViewWindow();
        break;
    case ZOOM_IN:
        dispA->setViewWAsSelectedArea();
        break;
    case SELECT_QS_FITTED_ESHIFT:
        QuadSurfFittedEShift->setChecked(toSwitch(cmd.arg(0)));
        break;
    case SAVE_SPECTRA:
        // A missing name is the empty text: the files are named by the position tag alone.
        if (!spectrumView->saveData(cmd.arg(0)))
            noteBatchFailure(cmd.simplified);
        break;
    case XAFS_VIEW_NORMALIZE:
        spectrumView->setNormalize(toSwitch(cmd.arg(0)));
        break;
    case XAFS_VIEW_ENERUGY_CORRECTION:
        spectrumView->setEnergyCorrection(toSwitch(cmd.arg(0)));
        break;
    default:
        return CmdOutcome::NoCase;
    }
    return CmdOutcome::Done;
}
