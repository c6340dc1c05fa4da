#pragma once
#include "imaging/TiffData.h"

// A 16-bit frame made in memory, row by row, with value(x, y) at every pixel.
template <typename F> TiffData *memoryFrame(int width, int height, F &&value)
{
    auto *d = new TiffData;
    d->width = width;
    d->height = height;
    d->pixelType = RawU16;
    for (int y = 0; y < height; ++y) {
        auto *r = new quint16[size_t(width)];
        for (int x = 0; x < width; ++x)
            r[x] = value(x, y);
        d->rows.append(r);
    }
    return d;
}
