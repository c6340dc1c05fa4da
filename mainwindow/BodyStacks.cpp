#include "core/NumberText.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "views/XafsView.h"
#include <QDebug>
#include <QFileInfo>
#include <cmath>
#include <utility>

// The two image stacks, the dark frame, the dark areas and the total-I0 spectra: filling,
// emptying and the closing steps of a load.

void Body::setupStacksAndDisplay()
{
    connect(CBar, SIGNAL(cBarUpdating()), this, SLOT(cBarUpdating()));
    connect(CBarAll, SIGNAL(clicked()), this, SLOT(cBarUpdated()));
    for (QRadioButton *b : {ShowData, ShowI0, ShowShiftMap, ShowResAnalysis})
        connect(b, &QRadioButton::toggled, this, &Body::dispImgSelected);

    // After finishBatchExec (connected first): the dispatcher learns of the end before
    // the closing steps run.
    connect(i1Loader.get(), &LoadTiff::finishLoadFiles, this, &Body::finishedLoadI1Files);
    connect(i0Loader.get(), &LoadTiff::finishLoadFiles, this, &Body::finishedLoadI0Files);
    connect(i1Loader.get(), &LoadTiff::dropped, this,
            [this](EX_CMD_ID id, int generation) { loadDropped(BatchWork::I1Load, id, generation); });
    connect(i0Loader.get(), &LoadTiff::dropped, this,
            [this](EX_CMD_ID id, int generation) { loadDropped(BatchWork::I0Load, id, generation); });
    connect(i1Loader.get(), &LoadTiff::unreadFiles, this,
            [this](EX_CMD_ID id, int generation, const QStringList &files) {
                loadUnread(BatchWork::I1Load, id, generation, files);
            });
    connect(i0Loader.get(), &LoadTiff::unreadFiles, this,
            [this](EX_CMD_ID id, int generation, const QStringList &files) {
                loadUnread(BatchWork::I0Load, id, generation, files);
            });

    connect(SelectI1Files, &SelectDataFiles::filesSelected, this, &Body::readI1Files);
    connect(SelectI0Files, &SelectDataFiles::filesSelected, this, &Body::readI0Files);
    connect(SelectI1Files, &SelectDataFiles::clear, this, &Body::clearI1Files);
    connect(SelectI0Files, &SelectDataFiles::clear, this, &Body::clearI0Files);
    connect(SelectI1Files, SIGNAL(currentIndexChanged(int)), this, SLOT(showData(int)));
    connect(ImgNo, &QLineEdit::editingFinished, this, &Body::newImageNo);
    connect(ClearDark, &QPushButton::clicked, this, &Body::clearDark);
    connect(&darkFileDialog, &QFileDialog::fileSelected, this, &Body::selectedDark);
    connect(DarkExpTime, &QLineEdit::textChanged, this, &Body::checkDarkExpTime);
    i0DarkAreaSet = i1DarkAreaSet = false;
    connect(SelectI0Files, &SelectDataFiles::setDarkArea, this, &Body::setI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::setDarkArea, this, &Body::setI1DarkArea);
    connect(SelectI0Files, &SelectDataFiles::updateDarkArea, this, &Body::clearUpdateI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::updateDarkArea, this, &Body::clearUpdateI1DarkArea);
    connect(SelectI0Files, &SelectDataFiles::clearDarkArea, this, &Body::clearI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::clearDarkArea, this, &Body::clearI1DarkArea);
    connect(TotalI0ofI1XAFS, &XafsFileSelect::newFile, this, &Body::newTotalI0ofI1File);
    connect(TotalI0ofI0XAFS, &XafsFileSelect::newFile, this, &Body::newTotalI0ofI0File);

    connect(Prev, SIGNAL(clicked()), this, SLOT(prev()));
    connect(Next, SIGNAL(clicked()), this, SLOT(next()));
    connect(SeekBar, SIGNAL(sliderMoved(int)), this, SLOT(sliderMoved(int)));
    connect(dispA, SIGNAL(mouseMoved(double, double)), this, SLOT(showXafsSpectrum(double, double)));
    connect(dispA, SIGNAL(drawImage2(QPainter *)), this, SLOT(draw(QPainter *)));
    connect(dispA, SIGNAL(mouseMoved0()), this, SLOT(onMouseMovedInDispA()));
    connect(dispA, SIGNAL(mousePressed0()), this, SLOT(onMousePressedInDispA()));
    connect(dispA, &ImgDispA::mouseRPressed, this, &Body::savePos);

    connect(&bgFileSelect, &XafsFileSelect::newFile, this, &Body::selectedBG);
    connect(&bgFileSelect, &XafsFileSelect::cleared, this, &Body::clearedBG);
    connect(SelAreaFull, &QPushButton::clicked, this, &Body::selAreaFull);
    connect(PosX, &QLineEdit::editingFinished, this, &Body::newCurPos);
    connect(PosY, &QLineEdit::editingFinished, this, &Body::newCurPos);
    connect(PosMem, &QPushButton::clicked, this, &Body::savePos);
    connect(PosGo, &QPushButton::clicked, this, &Body::rememberPos);
    connect(PosDel, &QPushButton::clicked, this, &Body::deletePos);
}

// The image view must never paint a frame that is about to go: it is told first.
void Body::emptyI1Stack()
{
    stop2DRun(); // a run reads these frames
    dispA->showData(nullptr);
    dispA->overLayer = nullptr;
    SelectI1Files->clearFiles();
    i1Loader->stop();
    imgProc.setData(nullptr);
    i1Frames.clear();
}

void Body::emptyI0Stack()
{
    stop2DRun(); // a run reads these frames
    dispA->showData(nullptr);
    dispA->overLayer = nullptr;
    i0Loader->stop();
    SelectI0Files->clearFiles();
    i0Frames.clear();
}

void Body::readI1Files(QStringList files, bool newFile)
{
    if (newFile) {
        emptyI1Stack();
        spectrumView->autoFitX = true;
    }
    const LoadRequest r = SelectI1Files->loadRequest(files, loadRequestId(BatchWork::I1Load));
    emit loadI1Files(r.files, r.ignoreLive, r.skip, r.cutFirst, r.cutLast, r.errPs, r.loadCmdId, r.snapshot,
                     i1Loader->generation());
}

void Body::readI0Files(QStringList files, bool newFile)
{
    if (newFile)
        emptyI0Stack();
    const LoadRequest r = SelectI0Files->loadRequest(files, loadRequestId(BatchWork::I0Load));
    emit loadI0Files(r.files, r.ignoreLive, r.skip, r.cutFirst, r.cutLast, r.errPs, r.loadCmdId, r.snapshot,
                     i0Loader->generation());
}

void Body::clearI1Files()
{
    emptyI1Stack();
}
void Body::clearI0Files()
{
    emptyI0Stack();
}

namespace
{
EX_CMD_ID stackLoadId(bool i1)
{
    return i1 ? LOAD_I1_FILES : LOAD_I0_FILES;
}
} // namespace

EX_CMD_ID Body::loadRequestId(BatchWork w)
{
    const bool i1 = w == BatchWork::I1Load;
    if (!std::exchange(batchLoad, false))
        return NOT_EX_CMD;
    awaitedWork = w;
    awaitedGeneration = (i1 ? i1Loader : i0Loader)->generation();
    return stackLoadId(i1);
}

// A request that a clear or a new load stopped still completes for the batch waiting on it;
// one of an earlier generation (made before a stop) is not the request the batch waits on.
void Body::loadDropped(BatchWork w, EX_CMD_ID id, int generation)
{
    if (shuttingDown)
        return;
    const bool i1 = w == BatchWork::I1Load;
    const bool awaited = id != NOT_EX_CMD && generation == awaitedGeneration;
    workEnded(awaited ? w : BatchWork::None, awaited ? int(id) : int(stackLoadId(i1)));
}

// Files the awaited load could not read: the frames that did read stay, and the batch goes
// on, but the line counts as failed once the load completes (not when a stop drops it).
void Body::loadUnread(BatchWork w, EX_CMD_ID id, int generation, const QStringList &files)
{
    if (shuttingDown || files.isEmpty())
        return;
    if (id != NOT_EX_CMD && w == awaitedWork && generation == awaitedGeneration)
        awaitedLoadUnread = true;
}

void Body::loadFinished(BatchWork w, EX_CMD_ID id)
{
    const bool i1 = w == BatchWork::I1Load;
    const bool awaited = id != NOT_EX_CMD;
    // Before the completion, which may let the next line quit.
    if (awaited && w == awaitedWork && std::exchange(awaitedLoadUnread, false))
        noteBatchFailure(awaitedLoadLine);
    workEnded(awaited ? w : BatchWork::None, awaited ? int(id) : int(stackLoadId(i1)));
}

void Body::finishLoad(const QList<TiffData *> &stack, SelectDataFiles *panel)
{
    const double e = stack.first()->exposureTime;
    bool ok = true;
    for (const TiffData *f : stack)
        if (f->exposureTime != e) {
            ok = false;
            break;
        }
    panel->setExpTimeMS(e, ok);
}

// The image geometry is that of the first I1 frame; the slider spans the stack. Returns the
// index of the newest frame.
int Body::adoptI1Geometry()
{
    const TiffData *first = i1Frames.first();
    imgW = first->width;
    imgH = first->height;
    frameOrgX = first->xOffset;
    frameOrgY = first->yOffset;
    const int last = int(i1Frames.size()) - 1;
    SeekBar->setMaximum(last);
    return last;
}

void Body::finishedLoadI1Files()
{
    if (shuttingDown)
        return;
    // The last frame may have been taken while the loader still counted as busy, which
    // would leave the stack without a size: the load is over, so it is taken now.
    if (!i1Frames.isEmpty())
        SelectI1Files->select(adoptI1Geometry());
    curX = curY = 0;
    showXafsSpectrum();
    spectrumView->autoFitX = false;
    if (i1Frames.isEmpty())
        return;
    finishLoad(i1Frames, SelectI1Files);
    clearUpdateI1DarkArea();
}

void Body::finishedLoadI0Files()
{
    if (shuttingDown)
        return;
    curX = curY = 0;
    showXafsSpectrum();
    if (i0Frames.isEmpty())
        return;
    finishLoad(i0Frames, SelectI0Files);
    clearUpdateI0DarkArea();
}

void Body::selectedDark(QString fname)
{
    clearDark();
    auto d = std::make_unique<TiffData>();
    if (!d->load(fname)) {
        qDebug() << "Dark frame" << fname << "could not be read; no dark frame";
        return;
    }
    darkFrame = std::move(d);
    DarkFileName->setText(QFileInfo(fname).fileName());
    DarkExpTime->setText(QString::number(darkFrame->exposureTime, 'g', 6));
    checkDarkExpTime();
}

void Body::clearDark()
{
    stop2DRun(); // a run reads these frames
    darkFrame.reset();
    DarkFileName->clear();
}

// A dark exposure that is not a positive number cannot scale the dark counts: the field
// is tinted and the counts are taken as they are.
bool Body::checkDarkExpTime()
{
    const bool usable = NumberText::finiteOf(DarkExpTime->text()) > 0;
    DarkExpTime->setStyleSheet(usable ? QString() : QStringLiteral("background-color: rgb(255, 192, 192);"));
    return usable;
}

void Body::setDarkArea(bool i1)
{
    const QRectF area(dispA->selX, dispA->selY, dispA->selW, dispA->selH);
    (i1 ? i1DarkAreaSet : i0DarkAreaSet) = true;
    (i1 ? i1DarkArea : i0DarkArea) = area;
    (i1 ? SelectI1Files : SelectI0Files)->darkArea(area);
    // The band that picked the area is not meant as a selection.
    dispA->recallOldSelectedArea();
    if (i1) {
        i1DarkAreaVals.clear();
        updateI1DarkArea();
    } else {
        i0DarkAreaVals.clear();
        updateI0DarkArea();
    }
}

void Body::setI1DarkArea()
{
    setDarkArea(true);
}
void Body::setI0DarkArea()
{
    setDarkArea(false);
}

void Body::clearUpdateI1DarkArea()
{
    if (!i1DarkAreaSet)
        return;
    i1DarkAreaVals.clear();
    updateI1DarkArea();
}

void Body::clearUpdateI0DarkArea()
{
    if (!i0DarkAreaSet)
        return;
    i0DarkAreaVals.clear();
    updateI0DarkArea();
}

void Body::clearI1DarkArea()
{
    i1DarkAreaSet = false;
    i1DarkAreaVals.clear();
}

void Body::clearI0DarkArea()
{
    i0DarkAreaSet = false;
    i0DarkAreaVals.clear();
}

void Body::updateDarkArea(const QList<TiffData *> &stack, const QRectF &area, QList<double> &vals) const
{
    const double darkMean = darkFrame ? darkFrame->areaMean(area) : 0.0;
    for (qsizetype k = vals.size(); k < stack.size(); ++k)
        vals.append(stack.at(k)->areaMean(area) - darkMean);
}

void Body::updateI1DarkArea()
{
    updateDarkArea(i1Frames, i1DarkArea, i1DarkAreaVals);
}
void Body::updateI0DarkArea()
{
    updateDarkArea(i0Frames, i0DarkArea, i0DarkAreaVals);
}

// A file is taken only with an I0 column; nothing of an earlier file survives a read.
bool Body::readTotalI0(const QString &fname, XafsSpectrum &into, XafsFileSelect *selector)
{
    XafsSpectrum s;
    bool ok = s.load(fname) && s.size() > 0;
    if (!ok)
        qDebug() << "Total I0 file" << fname << "could not be read; I0 is taken from the stacks";
    else if (s.i0Spectrum.size() == 0) {
        qDebug() << "Total I0 file" << fname << "has no I0 column; not taken";
        ok = false;
    }
    into = ok ? s : XafsSpectrum();
    selector->fileNameValid(ok);
    if (!ok)
        return false;
    for (int i = 0; i < into.size(); ++i)
        qDebug() << into.x(i) << (i < into.i0Spectrum.size() ? into.i0Spectrum.y(i) : 0.0);
    return true;
}

void Body::newTotalI0ofI1File(QString fname)
{
    readTotalI0(fname, totalI0ofI1, TotalI0ofI1XAFS);
}
void Body::newTotalI0ofI0File(QString fname)
{
    readTotalI0(fname, totalI0ofI0, TotalI0ofI0XAFS);
}

void Body::selectedBG(QString fname)
{
    XafsSpectrum s;
    if (!s.load(fname)) {
        qDebug() << "Background spectrum" << fname << "could not be read";
        return;
    }
    bgSpectrum = s;
    bgView.setXafsSpectrum(bgSpectrum);
    bgView.fitXRange();
}
