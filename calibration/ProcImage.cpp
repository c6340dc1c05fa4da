/*
 * Allocates zero-filled double images, copies them, and recomputes the value range with one scan
 * over the values; a non-positive size leaves the image empty.
 */
#include "calibration/ProcImage.h"

ProcImage::ProcImage(int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    width = w;
    height = h;
    values.assign(std::size_t(w) * std::size_t(h), 0.0);
}

void ProcImage::copyFrom(const ProcImage &o)
{
    values = o.values;
    width = o.width;
    height = o.height;
    updateRange();
}

void ProcImage::updateRange()
{
    minimum = DBL_MAX;
    maximum = -DBL_MAX;
    for (double v : values) {
        if (v < minimum)
            minimum = v;
        if (v > maximum)
            maximum = v;
    }
}
