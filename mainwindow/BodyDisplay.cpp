#include "analysis/gui/Analyzer.h"
#include "core/NumberText.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "views/XafsView.h"
#include <QDebug>

// What the image view shows, stepping through the frames and re-rendering after a change
// of the colour bar.

const QList<TiffData *> &Body::displayedStack() const
{
    return ShowData->isChecked() ? i1Frames : i0Frames;
}

SelectDataFiles *Body::displayedPanel() const
{
    return ShowData->isChecked() ? SelectI1Files : SelectI0Files;
}

// The frame at the displayed stack's selector index, or null.
TiffData *Body::displayedFrame() const
{
    const QList<TiffData *> &stack = displayedStack();
    const int k = displayedPanel()->Selected->currentIndex();
    return (k >= 0 && k < int(stack.size())) ? stack.at(k) : nullptr;
}

void Body::dispImgSelected(bool)
{
    if (ShowData->isChecked()) {
        showData(SelectI1Files->Selected->currentIndex());
    } else if (ShowI0->isChecked()) {
        showData(SelectI0Files->Selected->currentIndex());
    } else if (ShowShiftMap->isChecked()) {
        dispA->showOverLayer = true;
        dispA->overLayer = &eShiftMap;
    } else if (ShowResAnalysis->isChecked()) {
        dispA->showOverLayer = true;
        dispA->overLayer = analyzer->currentMap();
        // The statistics follow the shown map; never refreshed from a paint.
        if (!running2DA)
            showStatistics();
    }
    dispA->update();
}

void Body::prev()
{
    displayedPanel()->prev();
}
void Body::next()
{
    displayedPanel()->next();
}

void Body::sliderMoved(int idx)
{
    displayedPanel()->select(idx);
    const QList<TiffData *> &stack = displayedStack();
    if (idx >= 0 && idx < int(stack.size())) {
        spectrumView->imageEnergy = stack.at(idx)->energy;
        spectrumView->update();
    }
    showData(idx);
}

void Body::newImageNo()
{
    showData(NumberText::intOfTrimmed(ImgNo->text()));
}

void Body::showData(int no)
{
    dispA->showOverLayer = false;
    SeekBar->setValue(no);
    ImgNo->setText(QString::number(no, 10));
    const QList<TiffData *> &stack = displayedStack();
    if (no < 0 || no >= int(stack.size()))
        return;
    TiffData *f = stack.at(no);
    dispA->showData(f);
    // The alignment panel shifts I1 frames only, so it never sees an I0 frame.
    if (&stack == &i1Frames.list())
        imgProc.setData(f);
    ImgNo->setToolTip(f->fileName);
    dispA->update();
}

void Body::cBarUpdating()
{
    if (ShowShiftMap->isChecked()) {
        if (eShiftMap.imageMade)
            eShiftMap.genImg();
    } else if (ShowResAnalysis->isChecked()) {
        setupResAnalysisImage();
    } else if (TiffData *f = dispA->data) { // the frame in the view (seek_image need not move the list)
        f->makeImage();
    }
    dispA->update();
}

// Every frame goes through the same colour bar. The shown frame is rendered again at once;
// the others drop their images and are rendered when they are shown next, so the stack
// holds display images only of frames that are looked at.
void Body::cBarUpdated()
{
    qDebug() << "cBarUpdated" << CBar->minValue << CBar->maxValue;
    if (ShowShiftMap->isChecked()) {
        if (eShiftMap.imageMade)
            eShiftMap.genImg();
    } else if (ShowResAnalysis->isChecked()) {
        setupResAnalysisImage();
    } else if (TiffData *shown = dispA->data) {
        for (const QList<TiffData *> *stack : {&i1Frames.list(), &i0Frames.list()})
            for (TiffData *f : *stack)
                if (f != shown)
                    f->dropImage();
        shown->makeImage();
    }
    dispA->update();
}
