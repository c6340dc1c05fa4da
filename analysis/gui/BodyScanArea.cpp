#include "imaging/TiffData.h"
#include "mainwindow/Body.h"

// The area that a 2-D run, the sum-up, the Fourier test and the per-point spectra walk.
bool Body::makeAnalyzeCond(AnalyzeCond &ac) const
{
    if (i1Frames.isEmpty())
        return false;
    const QRectF area = dispA->areaSelected ? QRectF(dispA->selX, dispA->selY, dispA->selW, dispA->selH)
                                            : QRectF(dispA->viewX, dispA->viewY, dispA->viewW, dispA->viewH);
    const TiffData *first = i1Frames.first();
    // The analyse-bin half sizes are bounded by the image, so the block steps stay ints.
    ac.set(first->width, first->height, analyzeBinW(), analyzeBinH(), area, -1, -1);
    return true;
}
