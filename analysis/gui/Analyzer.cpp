/*
 * Builds the analyzer panel. Most parameter frames are hidden and shown when their analysis is
 * toggled, with minimizeMe emitted after each change so the window can shrink. A parentless
 * spectrum window shows the LCF result and every reference's spectrum. LCF reference rows can be
 * added at run time, and button groups keep the map, image type, edge-shift mode, comparison
 * target and processing type exclusive. In refShowGroup the reference rows take ids 0 to n-1 in
 * creation order and the seven result buttons follow from n; clicking any of them emits
 * changedSelection.
 */
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/FieldValues.h"
#include "analysis/gui/LCFReference.h"
#include "views/FieldWidth.h"
#include "views/WindowSettings.h"
#include "views/XafsView.h"
#include <QButtonGroup>
#include <QGridLayout>

namespace
{
// Height a reference row adds to the panel.
constexpr int RefRowHeight = 22;
// The number of reference rows created with the panel.
constexpr int InitialRefRows = 4;
} // namespace

Analyzer::Analyzer(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    // The step's energy, width and energy step at their typical sizes.
    FieldWidth::fit(DEdgeCWStepAt, {QStringLiteral("12345")});
    FieldWidth::fit(DEdgeCWStepWeV, {QStringLiteral("300")});
    FieldWidth::fit(DEdgeCWStepDEeV, {QStringLiteral("0.005")});
    // Null at this point, so the initial rows added below skip wireRefRow inside addNewRef.
    analyzeProc = nullptr;
    spectrumView = nullptr;
    lastSElm = SuggestElm();

    // Parameter frames start hidden except the fit's; the window shrinks after each group.
    TwoDA_1_DEdge_Params1->hide();
    TwoDA_1_DEdge_Params2->hide();
    // Emitted during construction, before any connection to minimizeMe can exist outside this
    // constructor.
    emit minimizeMe();
    TwoDA_2_LCF_Params1->show();
    TwoDA_2_LCF_Params2->show();
    emit minimizeMe();
    TwoDA_3_ElemA_Params1->hide();
    TwoDA_3_ElemA_Params2->hide();
    emit minimizeMe();
    TwoDA_4_ResAbsA_Params->hide();
    emit minimizeMe();
    TwoDA_5_FeatureVA_Params->hide();
    emit minimizeMe();
    ZZ_ImgProc1_Params1->hide();
    ZZ_ImgProc1_Params2->hide();
    emit minimizeMe();
    ZZ_ImgProc2_Params1->hide();
    ZZ_ImgProc2_Params2->hide();
    emit minimizeMe();

    connect(Sel2DADEdgeA, &QAbstractButton::toggled, this, &Analyzer::show2DADEdgeAParams);
    connect(Sel2DAMLCFA, &QAbstractButton::toggled, this, &Analyzer::show2DAMLCFAParams);
    connect(Sel2DAElemA, &QAbstractButton::toggled, this, &Analyzer::show2DAElemAParams);
    connect(Sel2DARAA, &QAbstractButton::toggled, this, &Analyzer::show2DARAAParams);
    connect(Sel2DAFVA, &QAbstractButton::toggled, this, &Analyzer::show2DAFVAParams);
    connect(showFVMap_, &QAbstractButton::clicked, &fvView, &QWidget::show);
    connect(SelZZImgProc1_SumUp, &QAbstractButton::toggled, this, &Analyzer::showZZImgProc1Params);
    connect(SelZZImgProc2_ProcMaps, &QAbstractButton::toggled, this, &Analyzer::showZZImgProc2Params);
    mainModeGroup = new QButtonGroup(this);
    mainModeGroup->addButton(Sel2DA);
    mainModeGroup->addButton(SelZZImgProc2_ProcMaps);
    Sel2DA->setChecked(true);

    // Created before the first addNewRef, which adds each reference spectrum to it; it has no
    // parent and is deleted in the destructor.
    spectrumView = new XafsView(nullptr);
    spectrumView->setWindowTitle(tr("Analyzing Spectrum"));
    // The LCF result is the view's first reference spectrum, drawn with the pink pen appended
    // after it.
    spectrumView->addRefSpectrum(&lcfResult);
    spectrumView->refPens.append(QPen(QBrush(QColor(255, 128, 192)), 2));

    refShowGroup = new QButtonGroup(this);
    for (int i = 0; i < InitialRefRows; ++i)
        addNewRef();

    // Started after the initial reference rows exist.
    startWorker();
    contAccess = false;

    const int n = int(lcfRefs.size());
    // With the four initial rows, ShowDEdge gets id 4 and SelZZImgProc1_SumUp gets id 10.
    int id = n;
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(ShowDEdge), static_cast<QAbstractButton *>(ShowZ),
          static_cast<QAbstractButton *>(ShowResElemsA), static_cast<QAbstractButton *>(ShowDMuT),
          static_cast<QAbstractButton *>(ShowRest), static_cast<QAbstractButton *>(ShowRatio),
          static_cast<QAbstractButton *>(SelZZImgProc1_SumUp)})
        refShowGroup->addButton(b, id++);
    // The form marks ShowRatio; the group leaves the edge-shift map chosen instead.
    ShowDEdge->setChecked(true);

    setFVEStep();
    setFVElimReg();
    setupConnections();
    setupGroups();
    setupElems();
    setupMapProcessing();
    // Every cached value is defined before the first run.
    initAnalyzeSpectrum();
}

Analyzer::~Analyzer()
{
    // The worker is stopped before the spectrum window it may draw into is deleted.
    stopWorker();
    // Rows are widgets of the form and go with it; the spectrum window has no parent.
    delete spectrumView;
    spectrumView = nullptr;
}

void Analyzer::setupConnections()
{
    connect(FVeStep, &QLineEdit::editingFinished, this, &Analyzer::setFVEStep);
    connect(FVElimReg, &QLineEdit::editingFinished, this, &Analyzer::setFVElimReg);
    connect(AddRef, SIGNAL(clicked()), this, SLOT(addNewRef()));
    connect(ShowView, &QPushButton::clicked, spectrumView, &QWidget::show);
    connect(AskAnalyze, &QPushButton::clicked, this, &Analyzer::askAnalyze);
    connect(AskSumUp, &QPushButton::clicked, this, &Analyzer::askSumUp);
    // Uses string-based connect, so a mismatch is only reported at run time, not at compile time.
    connect(refShowGroup, SIGNAL(idClicked(int)), this, SLOT(selectedNewRef(int)));
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(SelRatio), static_cast<QAbstractButton *>(FixedScale),
          static_cast<QAbstractButton *>(UseUpperLimit)})
        connect(b, &QAbstractButton::toggled, this, &Analyzer::colorScaleChanged);
    // Every scale field re-emits colorScaleChanged when its editing finishes.
    for (QLineEdit *e : {DMutScaleMax, DMutScaleMin, RatioScaleMax, RatioScaleMin, UpperLimitV})
        connect(e, &QLineEdit::editingFinished, this, &Analyzer::colorScaleChanged);
    connect(DEdgeCompWith, &QAbstractButton::toggled, this, &Analyzer::toggledDEdgeCompWith);
    connect(DEdgeCWFile, &QAbstractButton::toggled, this, &Analyzer::toggledCWFile);
    connect(TwoDASaveCondsB, &QPushButton::clicked, &twoDASaveConds, &QWidget::show);
    connect(ShowAnalyzer2, &QPushButton::clicked, this, &Analyzer::showAnalyzer2);
}

void Analyzer::setupGroups()
{
    imageTypeGroup = new QButtonGroup(this);
    imageTypeGroup->addButton(SelRatio);
    imageTypeGroup->addButton(SelDMut);
    // Defaults: DMut image, midpoint edge mode, file comparison, processed map and subtraction.
    SelDMut->setChecked(true);

    dEdgeModeGroup = new QButtonGroup(this);
    dEdgeModeGroup->addButton(DEdgeMidPoint);
    dEdgeModeGroup->addButton(DEdgeCompWith);
    DEdgeMidPoint->setChecked(true);
    // Enabled in both edge modes, matching toggledDEdgeCompWith.
    DEdgeCWSelectBox->setEnabled(true);

    cwTargetGroup = new QButtonGroup(this);
    cwTargetGroup->addButton(DEdgeCWFile);
    cwTargetGroup->addButton(DEdgeCWStep);
    DEdgeCWFile->setChecked(true);

    mapGroup = new QButtonGroup(this);
    mapGroup->addButton(ShowMap1);
    mapGroup->addButton(ShowMap2);
    mapGroup->addButton(ShowProcessedMap);
    ShowProcessedMap->setChecked(true);
    connect(mapGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);

    procTypeGroup = new QButtonGroup(this);
    procTypeGroup->addButton(ProcTypeSub);
    procTypeGroup->addButton(ProcTypeDiv);
    procTypeGroup->addButton(ProcTypeMask);
    ProcTypeSub->setChecked(true);
}

// Rows are numbered from 1 in their labels and placed in grid row n-1. Only rows 1 and 2 start in
// use. Each row makes the panel taller by RefRowHeight, so the four initial rows add 88 pixels.
void Analyzer::addNewRef()
{
    auto *ref = new LCFReference(nullptr);
    lcfRefs.append(ref);
    const int n = int(lcfRefs.size());
    ref->XFS->Select->setText(tr("Select Ref%1").arg(n));
    fitButtonsToTexts(ref);
    // The first two rows start in use.
    ref->XFS->setUse(n < 3);
    ref->changedUse(n < 3);
    if (auto *grid = qobject_cast<QGridLayout *>(TwoDA_2_LCF_RefBase->layout()))
        grid->addWidget(ref, n - 1, 0);
    resize(width(), height() + RefRowHeight);
    refDialogGroup.add(ref->XFS->dialog);
    // The row's show button gets id n-1 in refShowGroup.
    refShowGroup->addButton(ref->Show, n - 1);
    spectrumView->addRefSpectrum(&ref->spectrum());
    connect(ref, &LCFReference::newFileSelected, spectrumView, &XafsView::update);
    // A row added after the worker exists is wired to it at once.
    if (analyzeProc)
        wireRefRow(ref);
}

void Analyzer::selectedNewRef(int)
{
    emit changedSelection();
}

void Analyzer::show()
{
    QFrame::show();
    spectrumView->show();
}

void Analyzer::showXv()
{
    spectrumView->show();
}

void Analyzer::setContAccess(bool f)
{
    contAccess = f;
}

void Analyzer::setProgress(double perCent)
{
    // Two decimals in a field of five characters; 3.14159 shows as " 3.14".
    Progress->setText(QString::asprintf("%5.2f", perCent));
}

void Analyzer::noticedNewZ(double z)
{
    DispZansa->setText(FieldValues::text(z));
}

void Analyzer::noticedNewDEdge(double dEdge)
{
    DispDEdge->setText(FieldValues::text(dEdge));
}

void Analyzer::show2DADEdgeAParams(bool f)
{
    // Both frames follow the check box, and the window is asked to shrink after each toggle.
    TwoDA_1_DEdge_Params1->setVisible(f);
    TwoDA_1_DEdge_Params2->setVisible(f);
    emit minimizeMe();
}

void Analyzer::show2DAMLCFAParams(bool f)
{
    TwoDA_2_LCF_Params1->setVisible(f);
    TwoDA_2_LCF_Params2->setVisible(f);
    emit minimizeMe();
}

void Analyzer::show2DAElemAParams(bool f)
{
    TwoDA_3_ElemA_Params1->setVisible(f);
    TwoDA_3_ElemA_Params2->setVisible(f);
    emit minimizeMe();
}

void Analyzer::show2DARAAParams(bool f)
{
    TwoDA_4_ResAbsA_Params->setVisible(f);
    emit minimizeMe();
}

void Analyzer::show2DAFVAParams(bool f)
{
    TwoDA_5_FeatureVA_Params->setVisible(f);
    emit minimizeMe();
}

void Analyzer::showZZImgProc1Params(bool f)
{
    ZZ_ImgProc1_Params1->setVisible(f);
    ZZ_ImgProc1_Params2->setVisible(f);
    emit minimizeMe();
}

void Analyzer::showZZImgProc2Params(bool f)
{
    ZZ_ImgProc2_Params1->setVisible(f);
    ZZ_ImgProc2_Params2->setVisible(f);
    emit minimizeMe();
}

void Analyzer::setFVEStep()
{
    // The cached step is updated only when editing finishes, not on every keystroke.
    fvEStep = FieldValues::number(FVeStep);
}

void Analyzer::setFVElimReg()
{
    // Cached like fvEStep, when editing finishes.
    fvElimReg = FieldValues::number(FVElimReg);
}

// The comparison box stays usable in both modes.
void Analyzer::toggledDEdgeCompWith(bool)
{
    DEdgeCWSelectBox->setEnabled(true);
}
