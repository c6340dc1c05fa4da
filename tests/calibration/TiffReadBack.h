/*
 * Loads a TIFF into a row-major vector of 16-bit values through libtiff, reading one scanline per
 * row; ok is true only if the file opened, reported 16 bits per sample and a nonzero size, and
 * every row read without error, so callers check ok before using at().
 */
#pragma once
#include <QFile>
#include <QString>
#include <QVector>
#include <tiffio.h>

// A 16-bit grey TIFF read back with libtiff itself, independent of the program's reader.
struct TiffReadBack {
    bool ok = false;
    int width = 0, height = 0, bits = 0;
    QVector<quint16> values; // row-major

    explicit TiffReadBack(const QString &name)
    {
        TIFF *t = TIFFOpen(QFile::encodeName(name).constData(), "r");
        if (!t)
            return;
        uint32_t w = 0, h = 0;
        uint16_t bps = 0;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bps);
        width = int(w);
        height = int(h);
        bits = bps;
        // Width, height and bits are set before this check, so they keep the file's values even
        // when ok is false.
        ok = bps == 16 && w > 0 && h > 0;
        if (ok) {
            values.resize(qsizetype(w) * h);
            // The loop stops at the first row that libtiff fails to read.
            for (uint32_t r = 0; ok && r < h; ++r)
                ok = TIFFReadScanline(t, values.data() + qsizetype(r) * w, r) >= 0;
        }
        TIFFClose(t);
    }
    // With width 30, the point (2, 1) is index 1 * 30 + 2 = 32.
    quint16 at(int x, int y) const { return values.at(qsizetype(y) * width + x); }
};
