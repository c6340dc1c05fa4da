#include "mainwindow/Body.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "core/PeriodicTable.h"
#include "core/SuggestElm.h"
#include "core/VictoreenTable.h"
#include "imaging/gui/EOFSetup.h"
#include "imaging/gui/_FileDialog.h"
#include <QCloseEvent>
#include <QHostAddress>

namespace {
// Whole-number field: 0 when not a base-10 int.
int intOf(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}
double doubleOf(const QLineEdit *e)
{
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok ? v : 0.0;
}
// Half sizes beyond this would overflow 2|h|+1; without an image nothing is summed anyway.
constexpr int MaxHalfSizeWithoutImage = 1 << 20;
}

Body::Body(QWidget *parent) : QMainWindow(parent)
{
    loadVictoreenTable();
    registerMetaTypes();
    setupUi(this);
    CurrentColorBar = CBar;
    CBar->publish();

    CBarAll->inner.setText(tr("Set All"));
    dispSourceGroup.addButton(ShowData, 0);
    dispSourceGroup.addButton(ShowI0, 1);
    dispSourceGroup.addButton(ShowShiftMap, 2);
    dispSourceGroup.addButton(ShowResAnalysis, 3);

    imgW = imgH = -1;
    frameOrgX = frameOrgY = mapOrgX = mapOrgY = curX = curY = 0;

    readStarsConfig();
    newElmSuggested();
    connect(SuggestingElm, &QLineEdit::editingFinished, this, &Body::newElmSuggested);
    connect(SuggestingEdge, SIGNAL(currentIndexChanged( int )), this, SLOT(newEdgeSuggested( int )));

    setupDataFiles();
    setupAnalyzer2();
    setupSaveDialogs();
    setupSpectraSaveDialog();

    connect(SelectBG, &QPushButton::clicked, &bgFileSelect, &QWidget::show);
    bgFileSelect.setWindowTitle(tr("BG File"));
    inShowXafsSpectrum = false;
}

Body::~Body()
{
    for (QWidget *w : ownedWindows)
        delete w;
    ownedWindows.clear();
    runLcfMaps.clear();
    delete imageSaveDialog;
    imageSaveDialog = nullptr;
    // Never handed to anyone else: freed here so that nothing outlives the window.
    delete dataSaveDialog;
    delete spectraSaveDialog;
}

void Body::registerMetaTypes()
{
    qRegisterMetaType<XafsSpectrum>("XafsSpectrum");
    qRegisterMetaType<SuggestElm>("SuggestElm");
    qRegisterMetaType<XafsSpectrum *>("XafsSpectrum*");
}

void Body::closeEvent(QCloseEvent *)
{
    emit finishing();
}

void Body::readStarsConfig()
{
    useStars = intOf(AuxConfig.value("USE_STARS", "1")) == 1;
    const QString loopback = QHostAddress(QHostAddress::LocalHost).toString();
    qDebug() << MainConfig.value("NAME_ON_STARS", "Quorvex") << MainConfig.value("KEY_ON_STARS", "Quorvex.key")
             << MainConfig.value("STARS_IP", loopback) << MainConfig.value("STARS_PORT", "6057");
}

void Body::setupDataFiles()
{
    const QString i1 = tr("I1 Data"), i0 = tr("I0 Data");
    SelectI1Files->Select->setText(i1);
    SelectI1Files->eofSetup->setWindowTitle(i1);
    SelectI1Files->dialog->setWindowTitle(i1);
    SelectI1Files->addSetup.setWindowTitle(i1);
    SelectI0Files->Select->setText(i0);
    SelectI0Files->eofSetup->setWindowTitle(i0);
    SelectI0Files->dialog->setWindowTitle(i0);
    SelectI0Files->addSetup.setWindowTitle(i0);

    connect(SelectDark, &QPushButton::clicked, &darkFileDialog, &QWidget::show);

    for (XafsFileSelect *s : {TotalI0ofI1XAFS, TotalI0ofI0XAFS}) {
        s->setMaxSelectBW(50);
        s->setMaxClearBW(50);
    }
}

void Body::setupAnalyzer2()
{
    ShowAnalyzer2->setVisible(ShowAnalyzer2Button);
}

void Body::setupSaveDialogs()
{
    imageSaveDialog = new _FileDialog(QString(), nullptr);
    imageSaveDialog->setFileMode(QFileDialog::AnyFile);
    imageSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    imageSaveDialog->setNameFilters({tr("Image File (*.png *.jpg)"), tr("Any Files (* *.*)")});
    connect(SaveImage, &QPushButton::clicked, imageSaveDialog, &QWidget::show);

    dataSaveDialog = new _FileDialog(QString(), nullptr);
    dataSaveDialog->setFileMode(QFileDialog::AnyFile);
    dataSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
}

void Body::setupSpectraSaveDialog()
{
    spectraSaveDialog = new _FileDialog(QString(), nullptr);
    spectraSaveDialog->setFileMode(QFileDialog::AnyFile);
    spectraSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    spectraSaveDialog->setNameFilters({tr("XAFS Spectra (*.dat)"), tr("Any Files (* *.*)")});
    connect(SaveEachSpectrum, &QPushButton::clicked, spectraSaveDialog, &QWidget::show);
}

void Body::newElmSuggested()
{
    const int z = atomicNumberOfSymbol(SuggestingElm->text());
    // Elements beyond the edge table have no energy to show.
    if (z <= 0 || z >= VictoreenTableRows)
        return;
    const double keV = edgeEnergyKeV(z, SuggestingEdge->currentIndex());
    SuggestingEeV->setText(QString::number(keV * 1000, 'g', 6));
}

int Body::boundedBin(const QLineEdit *field, int imageSize) const
{
    const int v = intOf(field->text());
    const int bound = imageSize > 0 ? imageSize : MaxHalfSizeWithoutImage;
    if (v > bound)
        return bound;
    if (v < -bound)
        return -bound;
    return v;
}

int Body::viewBinW() const { return boundedBin(vHWidth_, imgW); }
int Body::viewBinH() const { return boundedBin(vVWidth_, imgH); }
int Body::analyzeBinW() const { return boundedBin(aHWidth_, imgW); }
int Body::analyzeBinH() const { return boundedBin(aVWidth_, imgH); }
double Body::suggestingEeV() const { return doubleOf(SuggestingEeV); }
double Body::dPreE() const { return doubleOf(DPreE); }
double Body::dPostS() const { return doubleOf(DPostS); }
double Body::thJumpSigma() const { return doubleOf(ThJumpSigma); }
double Body::darkExpTime() const { return doubleOf(DarkExpTime); }
