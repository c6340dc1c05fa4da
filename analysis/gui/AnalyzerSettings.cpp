/*
 * Presents the analysis panel's text fields as numbers, sets them from outside, and builds the
 * AnalysisSettings snapshot that each analysis request and each 2-D run is made from. Getters read
 * fields through FieldValues::number and setters write through FieldValues::text. The colour-scale
 * setters then call colorScaleChanged, which restyles the maps and emits changedSelection. The
 * mode selectors turn small integer codes into button checks and ignore codes they do not know.
 * The snapshot takes the dEdge and RA parameters from copies cached by initAnalyzeSpectrum, not
 * from the live fields.
 */
#include "analysis/gui/AElemsConds.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/FieldValues.h"
#include "analysis/gui/LCFReference.h"
#include "views/XafsView.h"
#include <QButtonGroup>
#include <algorithm>
#include <iterator>

// What the main window and the batch commands read and set on the panel.

using FieldValues::number;
using FieldValues::text;

double Analyzer::ratioScaleMin() const
{
    return number(RatioScaleMin);
}
double Analyzer::ratioScaleMax() const
{
    return number(RatioScaleMax);
}
double Analyzer::dMutScaleMin() const
{
    return number(DMutScaleMin);
}
double Analyzer::dMutScaleMax() const
{
    return number(DMutScaleMax);
}
double Analyzer::upperLimitV() const
{
    return number(UpperLimitV);
}
double Analyzer::dEdgeMidRatio() const
{
    return number(DEdgeMidRatio);
}
double Analyzer::dEdgeCWFullRangeEV() const
{
    return number(DEdgeCWFullRangeEV);
}
double Analyzer::dEdgeCWInitDEeV() const
{
    return number(DEdgeCWInitDEeV);
}
double Analyzer::dEdgeCWMinDEeV() const
{
    return number(DEdgeCWMinDEeV);
}
double Analyzer::dEdgeCWStepAt() const
{
    return number(DEdgeCWStepAt);
}
double Analyzer::dEdgeCWStepWeV() const
{
    return number(DEdgeCWStepWeV);
}
double Analyzer::dEdgeCWStepDEeV() const
{
    return number(DEdgeCWStepDEeV);
}
double Analyzer::raAtEV() const
{
    return number(RAAtEV);
}
double Analyzer::raFactor() const
{
    return number(RAFactor);
}
double Analyzer::lcfRange1() const
{
    return number(LCFRange1);
}
double Analyzer::lcfRange2() const
{
    return number(LCFRange2);
}

// Reference rows, element rows and the dEdge reference are copied only for analyses that are
// switched on, so a disabled analysis leaves its list empty. The LCF request's start and end
// energies always equal the two range fields.
AnalysisSettings Analyzer::analysisSettings() const
{
    AnalysisSettings st;
    st.on = Sel2DA->isChecked();
    st.doLcf = Sel2DAMLCFA->isChecked();
    st.doDEdge = Sel2DADEdgeA->isChecked();
    st.doElems = Sel2DAElemA->isChecked();
    st.doRA = Sel2DARAA->isChecked();
    st.doFV = Sel2DAFVA->isChecked();

    if (st.doLcf)
        for (const LCFReference *r : lcfRefs)
            st.lcfRefs.append(LcfReferenceSnapshot::of(r->spectrum(), r->isUsed(), r->fraction));
    st.lcfRange1 = lcfRange1();
    st.lcfRange2 = lcfRange2();
    st.lcfReq.variant = lcfVariant(MLCF->isChecked(), AsOldLCF->isChecked());
    st.lcfReq.sE0 = st.lcfRange1;
    st.lcfReq.eE0 = st.lcfRange2;

    // This holds the dEdge fields as read at the last initAnalyzeSpectrum call; a field edited
    // since then is not seen until that call runs again.
    st.dEdge = cachedDEdge;
    st.dEdgeCompWithStep = DEdgeCWStep->isChecked();
    if (st.doDEdge)
        st.dEdgeRef = dEdgeRef;

    if (st.doElems)
        for (const ElemCtrl *e : elemRows)
            st.elemRows.append(e->settings());
    // With no target group this is 0; a group with nothing checked gives QButtonGroup's -1.
    st.elemMainT = elemTargetGroup ? elemTargetGroup->checkedId() : 0;
    st.elemBg.bgvDMut = AElemsCds->bgvDMut();
    st.elemBg.bgvDE = AElemsCds->bgvDE();
    st.elemBg.bgvROI = AElemsCds->bgvROI();
    st.elemBg.bgvNROI = AElemsCds->bgvNROI();

    st.raFactor = cachedRAFactor;
    st.raAtEV = cachedRAAtEV;

    // The energy step is never below 0.01, so a step of 0 or a negative step becomes 0.01.
    st.fvEStep = std::max(0.01, fvEStep);
    st.fvElimReg = fvElimReg;
    return st;
}

// Returns the first row whose Show box is checked. It returns 0 both when no row is checked and
// when there are no rows, so callers cannot tell these cases from the first row.
int Analyzer::shownRefIndex() const
{
    for (int i = 0; i < lcfRefs.size(); ++i)
        if (lcfRefs[i]->Show->isChecked())
            return i;
    return 0;
}

void Analyzer::setLCFRange(double fromEV, double toEV)
{
    LCFRange1->setText(text(fromEV));
    LCFRange2->setText(text(toEV));
}

// A row number outside the list is ignored without notice.
void Analyzer::setLCFStd(int no, bool use, double dE, QString fname, QString isVic)
{
    if (no >= 0 && no < lcfRefs.size())
        lcfRefs[no]->setStd(use, dE, fname, isVic);
}

// Only 1 checks MLCF; any other value unchecks it.
void Analyzer::setLCFMode(int f)
{
    MLCF->setChecked(f == 1);
}
void Analyzer::setLCFAsOld(bool f)
{
    AsOldLCF->setChecked(f);
}
void Analyzer::setDEdgeMidRatio(double a)
{
    DEdgeMidRatio->setText(text(a));
}

void Analyzer::setDEdgeCWStepParams(double at, double width, double dE)
{
    DEdgeCWStepAt->setText(text(at));
    DEdgeCWStepWeV->setText(text(width));
    DEdgeCWStepDEeV->setText(text(dE));
}

void Analyzer::setDEdgeCWParams(double fullRange, double initDE, double minDE)
{
    DEdgeCWFullRangeEV->setText(text(fullRange));
    DEdgeCWInitDEeV->setText(text(initDE));
    DEdgeCWMinDEeV->setText(text(minDE));
}

void Analyzer::setRaEnergy(double eng)
{
    RAAtEV->setText(text(eng));
}
void Analyzer::setRaFactor(double factor)
{
    RAFactor->setText(text(factor));
}

// Each scale setter restyles every map at once through colorScaleChanged.
void Analyzer::setDMutScaleMax(double v)
{
    DMutScaleMax->setText(text(v));
    colorScaleChanged();
}

void Analyzer::setDMutScaleMin(double v)
{
    DMutScaleMin->setText(text(v));
    colorScaleChanged();
}

void Analyzer::setRatioScaleMax(double v)
{
    RatioScaleMax->setText(text(v));
    colorScaleChanged();
}

void Analyzer::setRatioScaleMin(double v)
{
    RatioScaleMin->setText(text(v));
    colorScaleChanged();
}

void Analyzer::setUpperLimitV(double v)
{
    UpperLimitV->setText(text(v));
    colorScaleChanged();
}

void Analyzer::setFixedScale(bool f)
{
    FixedScale->setChecked(f);
    colorScaleChanged();
}

void Analyzer::setUseUpperLimit(bool f)
{
    UseUpperLimit->setChecked(f);
    colorScaleChanged();
}

// Writes the list and then calls newElems to act on the new text.
void Analyzer::setTargetElements(QString elements)
{
    AElemNames->setText(elements);
    newElems();
}

void Analyzer::setNormalize(bool f)
{
    spectrumView->setNormalize(f);
}
void Analyzer::setEnergyCorrection(bool f)
{
    spectrumView->setEnergyCorrection(f);
}

// With five or more reference rows a row shares its id with a fixed radio; the fixed radio
// is taken then, so an id keeps naming the same map however many rows there are.
QAbstractButton *Analyzer::displayButton(int id) const
{
    QAbstractButton *rowButton = nullptr;
    for (QAbstractButton *b : refShowGroup->buttons()) {
        if (refShowGroup->id(b) != id)
            continue;
        // A button belongs to a row when it is some reference's Show radio.
        const bool ofRow =
            std::any_of(lcfRefs.begin(), lcfRefs.end(), [b](const LCFReference *r) { return r->Show == b; });
        if (!ofRow)
            return b;
        if (!rowButton)
            rowButton = b;
    }
    // With no button for the id this is nullptr, and selectImage then only emits changedSelection.
    return rowButton;
}

// An unknown id checks nothing, but the selection signal is still emitted.
void Analyzer::selectImage(int id)
{
    if (QAbstractButton *b = displayButton(id))
        b->setChecked(true);
    emit changedSelection();
}

void Analyzer::selectMainMode(int mode)
{
    if (mode == 0)
        Sel2DA->setChecked(true);
    else if (mode == 1)
        SelZZImgProc2_ProcMaps->setChecked(true);
}

// Codes 3 and 4 check a processing radio directly and leave Sel2DA alone. Codes 0, 1, 2 and 5
// first select 2-D analysis and then the matching sub-box; for example, 5 checks Sel2DA and then
// Sel2DADEdgeA.
void Analyzer::selectAnalysisMode(int mode)
{
    QAbstractButton *sub = nullptr;
    switch (mode) {
    case 0:
        sub = Sel2DAMLCFA;
        break;
    case 1:
        sub = Sel2DARAA;
        break;
    case 2:
        sub = Sel2DAElemA;
        break;
    case 3:
        SelZZImgProc1_SumUp->setChecked(true);
        return;
    case 4:
        SelZZImgProc2_ProcMaps->setChecked(true);
        return;
    case 5:
        sub = Sel2DADEdgeA;
        break;
    default:
        return;
    }
    Sel2DA->setChecked(true);
    sub->setChecked(true);
}

// Only main mode 0 has sub-modes. The index order here is dEdge, LCF, elements, RA, FV, which
// differs from selectAnalysisMode's codes: there 0 means LCF, here it means dEdge.
void Analyzer::setSubMode(int mainMode, int subMode, bool on)
{
    if (mainMode != 0)
        return;
    QAbstractButton *const boxes[] = {Sel2DADEdgeA, Sel2DAMLCFA, Sel2DAElemA, Sel2DARAA, Sel2DAFVA};
    if (subMode >= 0 && subMode < int(std::size(boxes)))
        boxes[subMode]->setChecked(on);
}

void Analyzer::selectDEdgeMode(int mode)
{
    if (mode == 0)
        DEdgeMidPoint->setChecked(true);
    else if (mode == 1)
        DEdgeCompWith->setChecked(true);
}

void Analyzer::selectDEdgeCompTarget(int target)
{
    if (target == 0)
        DEdgeCWFile->setChecked(true);
    else if (target == 1)
        DEdgeCWStep->setChecked(true);
}

void Analyzer::selectImageType(int type)
{
    if (type == 0)
        SelRatio->setChecked(true);
    else if (type == 1)
        SelDMut->setChecked(true);
}

// Pushes the scale settings into every reference, analysis and element map, shown or not;
// the correlation, feature-value, sum-up and processing maps keep their own.
void Analyzer::colorScaleChanged()
{
    const bool fixed = FixedScale->isChecked();
    const double dMin = dMutScaleMin(), dMax = dMutScaleMax();
    const double rMin = ratioScaleMin(), rMax = ratioScaleMax();
    const bool useLimit = UseUpperLimit->isChecked();
    const double limit = upperLimitV();
    // Fixed-scale flag, range and upper limit are applied together, so a map never shows a new
    // range with an old limit.
    auto apply = [&](Analyzed2DRes *m, double lo, double hi) {
        m->setFixedScale(fixed);
        m->setScale(lo, hi);
        m->setUpperLimit(useLimit, limit);
    };
    // A reference's map 0 takes the dMut range and its map 1 the ratio range.
    for (LCFReference *r : lcfRefs) {
        apply(r->map(0), dMin, dMax);
        apply(r->map(1), rMin, rMax);
    }
    for (Analyzed2DRes *m : {&mapZansa, &mapDEdge, &mapDMut, &mapRest})
        apply(m, dMin, dMax);
    apply(&mapRati, rMin, rMax);
    // Every element map uses the dMut range.
    for (ElemCtrl *e : elemRows) {
        for (int k = 0; k < ElemCtrl::MapCount; ++k)
            e->map(k)->setFixedScale(fixed);
        for (int k = 0; k < ElemCtrl::MapCount; ++k)
            e->map(k)->setScale(dMin, dMax);
        for (int k = 0; k < ElemCtrl::MapCount; ++k)
            e->map(k)->setUpperLimit(useLimit, limit);
    }
    emit changedSelection();
}
