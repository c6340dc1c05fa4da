/*
 * Builds image fixtures without the program's own writer. writeTiff drives libtiff for strip or
 * tiled, little- or big-endian files with an optional EXIF exposure. imFile assembles an "IM" raw
 * file in memory for writeBytes to store. u16Frame fills a TiffData directly. Samples cycle
 * through the given values row after row.
 */
#include "TiffFixtures.h"
#include "imaging/TiffData.h"
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <tiffio.h>
#include <vector>

namespace TiffFixtures
{
bool writeTiff(const QString &path, const TiffLayout &s, const QVector<quint16> &values)
{
    // The letter after "w" picks the byte order: "b" for big-endian, "l" for little-endian.
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), s.bigEndian ? "wb" : "wl");
    if (!tif)
        return false;
    toff_t exifOffset = 0;
    // The EXIF directory is written first so that its file offset is known. The main directory is
    // then started fresh and points to it through TIFFTAG_EXIFIFD.
    if (s.exposureSeconds >= 0) {
        TIFFCreateEXIFDirectory(tif);
        TIFFSetField(tif, EXIFTAG_EXPOSURETIME, s.exposureSeconds);
        if (!TIFFWriteCustomDirectory(tif, &exifOffset))
            return TIFFClose(tif), false;
        TIFFFreeDirectory(tif);
        TIFFCreateDirectory(tif);
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(s.bitsPerSample));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s.samplesPerPixel));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, s.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    if (s.exposureSeconds >= 0)
        TIFFSetField(tif, TIFFTAG_EXIFIFD, exifOffset);
    const tmsize_t bytesPerPixel = tmsize_t(s.bitsPerSample / 8) * s.samplesPerPixel;
    bool ok = true;
    // Tiles are 16 x 16 and written all zero, so values are ignored for tiled files.
    if (s.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        std::vector<char> tile(size_t(TIFFTileSize(tif)), 0);
        for (uint32_t y = 0; ok && y < uint32_t(s.height); y += 16)
            for (uint32_t x = 0; ok && x < uint32_t(s.width); x += 16)
                ok = TIFFWriteTile(tif, tile.data(), x, y, 0, 0) >= 0;
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(s.height));
        std::vector<char> row(size_t(s.width * bytesPerPixel), 0);
        int k = 0;
        for (int y = 0; ok && y < s.height; ++y) {
            // Other layouts keep the zeroed row. Because k runs on across rows, width 3 with
            // values {1, 2} gives rows 1 2 1 and 2 1 2.
            if (s.bitsPerSample == 16 && s.samplesPerPixel == 1 && !values.isEmpty()) {
                auto *r = reinterpret_cast<quint16 *>(row.data());
                for (int x = 0; x < s.width; ++x)
                    r[x] = values.at(k++ % values.size());
            }
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
        }
    }
    // The directory is written even after a failed row, and the result is false if either step
    // failed.
    ok = TIFFWriteDirectory(tif) && ok;
    TIFFClose(tif);
    return ok;
}

QByteArray imFile(int width, int height, int xOffset, int yOffset, const QByteArray &comment,
                  const QVector<quint32> &values, int bytesPerSample)
{
    // Header fields are little-endian 16-bit: comment length at 2, width at 4, height at 6, and x
    // and y offsets at 8 and 10. The rest of the 64 bytes stay zero.
    QByteArray b(64, '\0');
    b[0] = 'I';
    b[1] = 'M';
    auto put16 = [&](int at, int v) { qToLittleEndian<quint16>(quint16(v), b.data() + at); };
    put16(2, int(comment.size()));
    put16(4, width);
    put16(6, height);
    put16(8, xOffset);
    put16(10, yOffset);
    b += comment;
    // The pixel count is taken in 64 bits, so a large width times height cannot overflow int.
    for (qint64 i = 0; i < qint64(width) * height; ++i) {
        const quint32 v = values.isEmpty() ? 0 : values.at(int(i % values.size()));
        char s[4];
        if (bytesPerSample == 4)
            qToLittleEndian<quint32>(v, s);
        else
            qToLittleEndian<quint16>(quint16(v), s);
        b.append(s, bytesPerSample);
    }
    return b;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

TiffData *u16Frame(int w, int h, const QVector<quint16> &values)
{
    auto *d = new TiffData;
    d->width = w;
    d->height = h;
    d->pixelType = RawU16;
    for (int y = 0; y < h; ++y) {
        auto *r = new quint16[size_t(w)];
        for (int x = 0; x < w; ++x) {
            // Each row is its own new[] array appended to rows. Values cycle as in writeTiff, and
            // every sample is folded into minValue and maxValue.
            r[x] = values.isEmpty() ? 0 : values.at((y * w + x) % values.size());
            d->minValue = std::min(d->minValue, double(r[x]));
            d->maxValue = std::max(d->maxValue, double(r[x]));
        }
        d->rows.append(r);
    }
    return d;
}
} // namespace TiffFixtures
