#include "mainwindow/Body.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/Analyzer2.h"
#include "batch/BatchDispatcher.h"
#include "batch/gui/BatchCtrl.h"
#include "calibration/gui/CalibCtrl.h"
#include "calibration/gui/SaveDataCfg.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "core/NumberText.h"
#include "core/PeriodicTable.h"
#include "core/SuggestElm.h"
#include "core/ThreadHandOver.h"
#include "core/VictoreenTable.h"
#include "imaging/TiffData.h"
#include "imaging/gui/EOFSetup.h"
#include "imaging/gui/_FileDialog.h"
#include "views/FieldWidth.h"
#include "views/WindowSettings.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHostAddress>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <limits>

namespace
{
// Half sizes beyond this would overflow 2|h|+1; without an image nothing is summed anyway.
constexpr int MaxHalfSizeWithoutImage = 1 << 20;
} // namespace

Body::Body(QWidget *parent) : QMainWindow(parent)
{
    loadVictoreenTable();
    registerMetaTypes();
    setupUi(this);
    // From here on every image is rendered through this bar.
    CurrentColorBar = CBar;
    CBar->publish();

    // The bar button shows its text rotated; the form's placeholder would overlap it.
    CBarAll->inner.setText(tr("Set All"));
    CBarAll->setText(QString());
    fitWindowToTexts();
    dispSourceGroup.addButton(ShowData, 0);
    dispSourceGroup.addButton(ShowI0, 1);
    dispSourceGroup.addButton(ShowShiftMap, 2);
    dispSourceGroup.addButton(ShowResAnalysis, 3);

    imgW = imgH = -1;
    frameOrgX = frameOrgY = mapOrgX = mapOrgY = curX = curY = 0;
    HCross->vertical = 0;
    VCross->vertical = 1;

    readStarsConfig();
    newElmSuggested();
    connect(SuggestingElm, &QLineEdit::editingFinished, this, &Body::newElmSuggested);
    connect(SuggestingEdge, SIGNAL(currentIndexChanged(int)), this, SLOT(newEdgeSuggested(int)));

    setupBatch();
    setupXafsView();
    setupDataFiles();
    setupImageView();
    setupCalibCtrl();
    // The image view shows a map unless a stack is the chosen source.
    dispA->showOverLayer = !ShowData->isChecked() && !ShowI0->isChecked();
    setupAnalyzer();
    setupAnalyzer2();
    setup2DRun();
    setupSaveDialogs();
    setupSpectraSaveDialog();
    setupSavers();
    setupDeGlitch();
    setupImgProc();
    setupFourierA();
    setupSumUp();
    setupErrPoints();
    setupStats();
    setupStacksAndDisplay();
    setupCTLink();

    connect(SelectBG, &QPushButton::clicked, &bgFileSelect, &QWidget::show);
    connect(ShowBG, &QPushButton::clicked, &bgView, &QWidget::show);
    bgFileSelect.setWindowTitle(tr("BG File"));
    bgView.setWindowTitle(tr("BG Specturm"));
    // The background spectrum is shown as read, over its own energy span.
    bgView.autoFitX = true;
    bgView.Normalized->setChecked(false);
    inShowXafsSpectrum = false;
    execStartupBatch();
    // Hidden until its button is pressed; its own layout decides the size then.
    analyzer->resize(1, 1);
    fitIntoScreen();
    // The only attempt to join the Stars network; its outcome arrives in the event loop.
    stars.connectToStars();
}

// Workers go only after their threads have ended: a loader may be reading a file and the
// dispatcher working a line when the window closes.
Body::~Body()
{
    shuttingDown = true;
    stopLoaders();
    stopBatch();
    runEngine->stop(); // its rows read the frames, which go with the members
    // Frames and commands the workers queued before they ended are released, not acted on.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void Body::registerMetaTypes()
{
    qRegisterMetaType<XafsSpectrum>("XafsSpectrum");
    qRegisterMetaType<SuggestElm>("SuggestElm");
    qRegisterMetaType<XafsSpectrum *>("XafsSpectrum*");
    qRegisterMetaType<CmdLine>("CmdLine");
    qRegisterMetaType<EX_CMD_ID>("EX_CMD_ID");
    registerAnalyzerMetaTypes();
}

void Body::closeEvent(QCloseEvent *)
{
    emit finishing();
}

void Body::readStarsConfig()
{
    useStars = NumberText::intOf(AuxConfig.value("USE_STARS", "1")) == 1;
    const QString loopback = QHostAddress(QHostAddress::LocalHost).toString();
    const QString name = MainConfig.value("NAME_ON_STARS", "Quorvex");
    const QString keyFile = MainConfig.value("KEY_ON_STARS", "Quorvex.key");
    const QString host = MainConfig.value("STARS_IP", loopback);
    const QString port = MainConfig.value("STARS_PORT", "6057");
    stars.nameOnStarsLE->setText(name);
    stars.keyFileLE->setText(keyFile);
    stars.hostLE->setText(host);
    stars.portLE->setText(port);
    qDebug() << name << keyFile << host << port;
}

void Body::setupXafsView()
{
    spectrumView = std::make_unique<XafsView>(nullptr);
    spectrumView->setWindowTitle(tr("Spectrum at the position"));
    spectrumView->toStars_->setVisible(
        NumberText::intOf(MainConfig.value("SHOW_SEND_TO_STARS_ON_XAFS_VIEW", "0")) == 1);
    connect(ShowXafsView, &QPushButton::clicked, spectrumView.get(), &QWidget::show);
    connect(this, &Body::currentPosition, spectrumView.get(), &XafsView::currentPosition);
    connect(spectrumView.get(), &XafsView::sendXafsDataToStars, this, &Body::sendXafsDataToStars);
}

// A loader in a new thread of its own; the thread is started once its connections are made.
static std::unique_ptr<LoadTiff> newLoaderIn(std::unique_ptr<QThread> &thread)
{
    thread = std::make_unique<QThread>();
    auto loader = std::make_unique<LoadTiff>();
    loader->moveToThread(thread.get());
    return loader;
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

    i1Loader = newLoaderIn(i1LoaderThread);
    connect(this, &Body::loadI1Files, i1Loader.get(), &LoadTiff::loadTiffs);
    connect(i1Loader.get(), &LoadTiff::loaded, this, &Body::loadedI1);
    connect(i1Loader.get(), &LoadTiff::finishLoadFiles, this,
            [this](EX_CMD_ID id) { loadFinished(BatchWork::I1Load, id); });
    i1LoaderThread->start(QThread::InheritPriority);

    i0Loader = newLoaderIn(i0LoaderThread);
    connect(this, &Body::loadI0Files, i0Loader.get(), &LoadTiff::loadTiffs);
    connect(i0Loader.get(), &LoadTiff::loaded, this, &Body::loadedI0);
    connect(i0Loader.get(), &LoadTiff::finishLoadFiles, this,
            [this](EX_CMD_ID id) { loadFinished(BatchWork::I0Load, id); });
    i0LoaderThread->start(QThread::InheritPriority);

    connect(SelectDark, &QPushButton::clicked, &darkFileDialog, &QWidget::show);

    for (XafsFileSelect *s : {TotalI0ofI1XAFS, TotalI0ofI0XAFS}) {
        s->setMaxSelectBW(50);
        s->setMaxClearBW(50);
    }
}

void Body::setupImageView()
{
    connect(ZoomIn, SIGNAL(clicked()), dispA, SLOT(setViewWAsSelectedArea()));
    connect(ResetScale, SIGNAL(clicked()), dispA, SLOT(resetImageViewWindow()));
    connect(dispA, &ImgDispA::mouseRPressed, spectrumView.get(), &XafsView::toStars);
    dispA->resetMax = resetMax_->isChecked();
    connect(resetMax_, &QCheckBox::toggled, dispA, &ImgDispA::setResetMax);
}

void Body::stopLoaders()
{
    for (LoadTiff *l : {i1Loader.get(), i0Loader.get()})
        if (l)
            l->stop();
    for (QThread *t : {i1LoaderThread.get(), i0LoaderThread.get()})
        if (t) {
            t->quit();
            t->wait();
            ThreadHandOver::afterWait(t);
        }
}

// A frame belongs to the window from here on; one of a stopped request is dropped.
bool Body::takeFrame(FrameStack &stack, LoadTiff *loader, TiffData *tiff, int generation)
{
    std::unique_ptr<TiffData> owned(tiff);
    if (!owned || shuttingDown || !loader || generation != loader->generation())
        return false;
    stack.append(std::move(owned));
    return true;
}

void Body::loadedI1(TiffData *tiff, int fNo, int totalFiles, int generation)
{
    if (!takeFrame(i1Frames, i1Loader.get(), tiff, generation))
        return;
    tiff->colorBar = CBar;
    tiff->energy = SelectI1Files->addFile(tiff->fileName, fNo, totalFiles);
    const bool showLatest = SelectI1Files->addSetup.ShowLatest->isChecked();
    if (i1Loader->busy && !showLatest)
        return;
    // Frames arrive faster than anyone can look: while the load runs the newest is shown
    // at most every 50 ms; its end shows the last one.
    if (i1Loader->busy && latestShown.isValid() && latestShown.elapsed() < 50)
        return;
    latestShown.start();
    const int last = adoptI1Geometry();
    if (showLatest)
        showData(last);
    SelectI1Files->select(last);
}

void Body::loadedI0(TiffData *tiff, int fNo, int totalFiles, int generation)
{
    if (!takeFrame(i0Frames, i0Loader.get(), tiff, generation))
        return;
    tiff->colorBar = CBar;
    tiff->energy = SelectI0Files->addFile(tiff->fileName, fNo, totalFiles);
    // The cursor spectrum is built once when the load ends (finishedLoadI0Files).
}

// The form's widths were set for a narrower font: buttons may be as narrow as their texts,
// the side panel as wide as its page titles, and a long file name in a stack's list does
// not widen the window. The window then fits a 1280-pixel screen in either language.
void Body::fitWindowToTexts()
{
    fitButtonsToTexts(this);
    for (QComboBox *list : {SelectI1Files->Selected, SelectI0Files->Selected}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(1);
    }
    // Number fields as wide as the widest value of their format at typical sizes: four
    // significant digits, and a result map's value with four decimals.
    FieldWidth::fit(Value, {QStringLiteral("-1.234e-05"), QStringLiteral("-1,234.5678")});
    FieldWidth::fit(DMut, {QStringLiteral("-1.234e-05")});
    FieldWidth::fit(SigmaPre, {QStringLiteral("1.234e-05")});
    FieldWidth::fit(SigmaPost, {QStringLiteral("1.234e-05")});
    // Their row sets the width of the window's right column: tight spacing keeps it narrow.
    gridLayout_16->setHorizontalSpacing(2);
    frame_9->setMinimumWidth(frame_9->sizeHint().width());
    // The image view gives way so that the window, with a title bar, fits a 1024-line screen
    // that keeps a panel of 40 lines; it grows with the window.
    dispA->setMinimumHeight(ImageViewMinHeight);
}

// Opens within the screen's free area, title bar included, wherever the minimum allows.
void Body::fitIntoScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QSize room = s->availableGeometry().size() - QSize(0, TitleBarAllowance);
    resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
}

void Body::setupAnalyzer2()
{
    analyzer2 = std::make_unique<Analyzer2>(nullptr);
    ShowAnalyzer2->setVisible(ShowAnalyzer2Button);
    connect(ShowAnalyzer2, &QPushButton::clicked, analyzer2.get(), &QWidget::show);
    connect(analyzer.get(), &Analyzer::showAnalyzer2, analyzer2.get(), &QWidget::show);
    connect(analyzer2.get(), &Analyzer2::startCollectQInfo, this, &Body::startCollectQInfo);
    connect(this, SIGNAL(doCollectQInfo(const AnalyzeCond &)), analyzer2.get(),
            SLOT(doCollectQInfo(const AnalyzeCond &)));
    connect(analyzer2.get(), &Analyzer2::askedDarkCheck, this, &Body::darkCheck);
}

void Body::setupSaveDialogs()
{
    imageSaveDialog = std::make_unique<_FileDialog>(QString(), nullptr);
    imageSaveDialog->setFileMode(QFileDialog::AnyFile);
    imageSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    imageSaveDialog->setNameFilters({tr("Image File (*.png *.jpg)"), tr("Any Files (* *.*)")});
    connect(SaveImage, &QPushButton::clicked, imageSaveDialog.get(), &QWidget::show);

    dataSaveDialog = std::make_unique<_FileDialog>(QString(), nullptr);
    dataSaveDialog->setFileMode(QFileDialog::AnyFile);
    dataSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
}

void Body::setupSpectraSaveDialog()
{
    spectraSaveDialog = std::make_unique<_FileDialog>(QString(), nullptr);
    spectraSaveDialog->setFileMode(QFileDialog::AnyFile);
    spectraSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    spectraSaveDialog->setNameFilters({tr("XAFS Spectra (*.dat)"), tr("Any Files (* *.*)")});
    connect(SaveEachSpectrum, &QPushButton::clicked, spectraSaveDialog.get(), &QWidget::show);
}

void Body::setupStats()
{
    connect(ShowStatistics, &QPushButton::clicked, this, &Body::showStatistics);
    connect(ShowStatistics, &QPushButton::clicked, &stats, &QWidget::show);
    connect(&stats, &Stats::rangeSelected, this, &Body::selectedRangeInStats);
    connect(dispA, SIGNAL(mouseMoved(double, double)), &stats, SLOT(pointedAt(double, double)));
    highlightOn = false;
    highlightMin = 0;
    highlightMax = 1.0;
}

void Body::selectedRangeInStats()
{
    highlightOn = true;
    highlightMin = stats.selLow;
    highlightMax = stats.selHigh;
    update();
}

void Body::newElmSuggested()
{
    const int z = atomicNumberOfSymbol(SuggestingElm->text());
    // Elements beyond the edge table have no energy to show.
    if (z <= 0 || z >= VictoreenTableRows)
        return;
    // A batch can leave the edge list with no entry chosen: there is no edge to show then.
    const int edge = SuggestingEdge->currentIndex();
    if (edge < 0 || edge > 3)
        return;
    const double keV = edgeEnergyKeV(z, edge);
    SuggestingEeV->setText(QString::number(keV * 1000, 'g', 6));
}

int Body::boundedBin(const QLineEdit *field, int imageSize) const
{
    const int v = NumberText::intOf(field->text());
    const int bound = imageSize > 0 ? imageSize : MaxHalfSizeWithoutImage;
    if (v > bound)
        return bound;
    if (v < -bound)
        return -bound;
    return v;
}

// The view box keeps the half sizes as given: the box sums stay on the image by themselves.
// Only the one int whose magnitude is no int is moved in by one.
static int viewHalfSize(const QLineEdit *field)
{
    return std::max(NumberText::intOf(field->text()), -std::numeric_limits<int>::max());
}
int Body::viewBinW() const
{
    return viewHalfSize(vHWidth_);
}
int Body::viewBinH() const
{
    return viewHalfSize(vVWidth_);
}
int Body::analyzeBinW() const
{
    return boundedBin(aHWidth_, imgW);
}
int Body::analyzeBinH() const
{
    return boundedBin(aVWidth_, imgH);
}
double Body::suggestingEeV() const
{
    return NumberText::doubleOf(SuggestingEeV->text());
}
double Body::dPreE() const
{
    return NumberText::doubleOf(DPreE->text());
}
double Body::dPostS() const
{
    return NumberText::doubleOf(DPostS->text());
}
double Body::thJumpSigma() const
{
    return NumberText::doubleOf(ThJumpSigma->text());
}
double Body::darkExpTime() const
{
    return NumberText::doubleOf(DarkExpTime->text());
}
