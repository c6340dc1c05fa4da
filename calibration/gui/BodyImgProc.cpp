#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include <algorithm>

// The main window's side of the image alignment: frames for the panel and shifts for the
// frames. None of it repaints the main window's views.

void Body::setupImgProc()
{
    connect(ShowImgProc, &QPushButton::clicked, &imgProc, &QWidget::show);
    connect(&imgProc, &ImgProc::askGiveData, this, &Body::giveProcData);
    connect(&imgProc, &ImgProc::imgShift, this, &Body::setImgShift);
    connect(&imgProc, &ImgProc::askClearAllShifts, this, &Body::clearAllShifts);
}

void Body::giveProcData()
{
    if (i1Frames.isEmpty())
        return;
    const int k = SelectI1Files->Selected->currentIndex();
    imgProc.setData(k >= 0 && k < int(i1Frames.size()) ? i1Frames.at(k) : nullptr);
}

// The shift belongs to the frame the panel worked on. While it processes frames that is the
// last I1 frame shown, which is not always the selected one: a frame shown as it arrives
// comes before its selection, and a frame number typed in does not select.
void Body::setImgShift(int dx, int dy)
{
    TiffData *f = imgProc.EdgeDetect->isChecked() ? imgProc.frame() : nullptr;
    if (!f || !i1Frames.contains(f)) {
        const int k = SelectI1Files->Selected->currentIndex();
        if (k < 0 || k >= int(i1Frames.size()))
            return;
        f = i1Frames.at(k);
    }
    if (f->shiftX == dx && f->shiftY == dy)
        return;
    // A run's threads read the frames' shifts: it stops first, as it does for a stack clear.
    stop2DRun();
    f->shiftX = dx;
    f->shiftY = dy;
}

void Body::clearAllShifts()
{
    const bool any = std::any_of(i1Frames.begin(), i1Frames.end(),
                                 [](const TiffData *f) { return f->shiftX != 0 || f->shiftY != 0; });
    if (!any)
        return;
    stop2DRun(); // see setImgShift
    for (TiffData *f : std::as_const(i1Frames))
        f->shiftX = f->shiftY = 0;
}
