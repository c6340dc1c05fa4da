/*
 * Implements the alignment panel: it turns one frame into an edge image, thresholds that into a
 * binary image, and compares the binary image against a stored reference under a trial shift. The
 * trial shift lives only in the ShiftX/ShiftY text fields. The threshold is kept in both a slider
 * and a text field, each of which updates the other. drawOnImage shows the edge image, the binary
 * image, or the comparison with its score. The panel asks for its frame with askGiveData, and it
 * sends a chosen shift to the main window with imgShift.
 */
#include "calibration/gui/ImgProc.h"
#include "core/NumberText.h"
#include "imaging/TiffData.h"
#include <QDebug>
#include <algorithm>
#include <limits>

namespace
{
// Trial shifts are ints on the way to the frame; a step past the end stays at the end.
int boundedInt(qint64 v)
{
    // For example, a result of 3000000000 is stored as 2147483647.
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
QString numberText(double v)
{
    return QString::number(v, 'g', 6);
}
} // namespace

ImgProc::ImgProc(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    CBar->format = QImage::Format_RGB888;
    CBar->paintCBar();
    // The score starts from whatever the score field holds until the first comparison replaces it.
    normScolarP = NumberText::doubleOf(NormScolarP->text());

    connect(CBar, &ColorBar::cBarUpdating, this, &ImgProc::drawOnImage);
    connect(BinThVSlider, &QSlider::sliderMoved, this, &ImgProc::movedBinThVSlider);
    connect(BinThV, &QLineEdit::editingFinished, this, &ImgProc::setBinThV);
    connect(SetRef, &QPushButton::clicked, this, &ImgProc::setRefBin);
    for (QCheckBox *b : {EdgeDetect, BinaryImage, Compare})
        connect(b, &QCheckBox::toggled, this, &ImgProc::toggledEdgeDetect);
    connect(ShiftX, &QLineEdit::editingFinished, this, &ImgProc::drawOnImage);
    connect(ShiftY, &QLineEdit::editingFinished, this, &ImgProc::drawOnImage);
    for (QToolButton *b : {ShiftU, ShiftD, ShiftL, ShiftR})
        connect(b, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftAuto, &QPushButton::clicked, this, &ImgProc::autoShiftBinImg);
    connect(AAutoShift, &QCheckBox::toggled, this, &ImgProc::drawOnImage);
    connect(this, &ImgProc::updateImg, this, &ImgProc::drawOnImage);
    connect(SetShift, &QPushButton::clicked, this, &ImgProc::setShift);
    connect(ClearAllShifts, &QPushButton::clicked, this, &ImgProc::clearAllShifts);
}

ImgProc::~ImgProc()
{
    // The view must not paint an image that is going.
    DispA->setImage(nullptr);
}

void ImgProc::setData(TiffData *d)
{
    // A null frame clears the frame and its size but keeps the edge, binary and reference images.
    if (!d) {
        data = nullptr;
        curW = curH = 0;
        return;
    }
    // With edge detection off a new frame is ignored and the previous one stays. Body::setImgShift
    // only trusts frame() while this box is checked.
    if (!EdgeDetect->isChecked())
        return;
    data = d;
    curW = d->width;
    curH = d->height;
    edgeDetect();
    if (BinaryImage->isChecked())
        binarize();
    drawOnImage();
}

void ImgProc::edgeDetect()
{
    if (!data)
        return;
    // Each new frame replaces the edge image. Its range is shown in the two fields, and the
    // threshold is recomputed from the slider's current position within that range.
    edge = std::make_unique<ProcImage>(ImageAlign::edgeImage(*data));
    MinEdgeV->setText(numberText(edge->minimum));
    MaxEdgeV->setText(numberText(edge->maximum));
    newBinThV();
}

void ImgProc::newBinThV()
{
    // The range is parsed back from the six-digit text in the fields, not from the edge image.
    const double th =
        ImageAlign::thresholdOfSlider(BinThVSlider->sliderPosition(), NumberText::doubleOf(MinEdgeV->text()),
                                      NumberText::doubleOf(MaxEdgeV->text()));
    BinThV->setText(numberText(th));
    binarize();
    drawOnImage();
}

void ImgProc::setBinThV()
{
    // This is the reverse mapping: a typed threshold moves the slider to match.
    BinThVSlider->setValue(ImageAlign::sliderOfThreshold(NumberText::doubleOf(BinThV->text()),
                                                         NumberText::doubleOf(MinEdgeV->text()),
                                                         NumberText::doubleOf(MaxEdgeV->text())));
    binarize();
    drawOnImage();
}

void ImgProc::binarize()
{
    if (!data || !edge)
        return;
    bin = std::make_unique<ProcImage>(ImageAlign::binaryImage(*edge, NumberText::doubleOf(BinThV->text())));
}

void ImgProc::setRefBin()
{
    if (!bin)
        return;
    // bin is always replaced by a new object, so this separate copy stays the reference until
    // SetRef is pressed again.
    auto r = std::make_unique<ProcImage>();
    r->copyFrom(*bin);
    ref = std::move(r);
    drawOnImage();
}

bool ImgProc::comparable() const
{
    if (!bin) {
        qDebug() << "no bin image";
        return false;
    }
    if (!ref) {
        qDebug() << "no ref bin image";
        return false;
    }
    // The comparison walks the current size over both images.
    if (!bin->sameSize(*ref) || bin->width != curW || bin->height != curH) {
        // For example, a reference taken from a 512 by 512 frame cannot be compared once a 640 by
        // 480 frame is loaded.
        qDebug() << "size mis-match";
        return false;
    }
    return true;
}

ImageAlign::Shift ImgProc::trialShift() const
{
    return {NumberText::intOf(ShiftX->text()), NumberText::intOf(ShiftY->text())};
}

void ImgProc::setTrialShift(ImageAlign::Shift s)
{
    ShiftX->setText(QString::number(boundedInt(s.x)));
    ShiftY->setText(QString::number(boundedInt(s.y)));
}

void ImgProc::drawOnImage()
{
    if (Compare->isChecked()) {
        if (!comparable())
            return;
        // The search runs first, so the drawn comparison and its score use the shift that was
        // found.
        if (AAutoShift->isChecked())
            autoShiftBinImg0();
        ImageAlign::Overlap sums;
        image = ImageAlign::comparisonImage(*ref, *bin, trialShift(), &sums);
        normScolarP = sums.score();
        NormScolarP->setText(ImageAlign::scoreText(normScolarP));
    } else {
        // Outside comparison the colour bar spans the shown image's minimum and maximum. With no
        // image to show, the view keeps its last picture.
        const ProcImage *shown = BinaryImage->isChecked() ? bin.get() : edge.get();
        if (!shown)
            return;
        CBar->minValue = shown->minimum;
        CBar->maxValue = shown->maximum;
        CBar->paintCBar();
        CBar->update();
        image = ImageAlign::valueImage(*shown, CBar->window());
    }
    // The view holds a pointer to the member image, which is why the destructor clears it.
    DispA->setImage(&image);
    DispA->update();
}

void ImgProc::shiftBinImg()
{
    ImageAlign::Shift s = trialShift();
    const QObject *b = sender();
    // The sending button picks the step. For example, at 3,0 the up button gives 3,-1.
    if (b == ShiftU)
        --s.y;
    else if (b == ShiftD)
        ++s.y;
    else if (b == ShiftL)
        --s.x;
    else if (b == ShiftR)
        ++s.x;
    setTrialShift(s);
    drawOnImage();
}

void ImgProc::autoShiftBinImg()
{
    autoShiftBinImg0();
    drawOnImage();
}

// The search starts from the score at the current trial shift of the current images, not
// from the last drawn score, which may belong to another frame.
void ImgProc::autoShiftBinImg0()
{
    if (!comparable())
        return;
    const ImageAlign::Shift s = ImageAlign::searchShift(*ref, *bin, trialShift());
    setTrialShift(s);
    // When set, every search, including the ones drawOnImage runs, also sends the found shift to
    // the frame.
    if (ASetShift->isChecked())
        emit imgShift(boundedInt(s.x), boundedInt(s.y));
}

void ImgProc::setShift()
{
    const ImageAlign::Shift s = trialShift();
    // Body::setImgShift receives this, stops any 2D run, and writes the shift into the frame.
    emit imgShift(boundedInt(s.x), boundedInt(s.y));
}
