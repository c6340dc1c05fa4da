/*
 * Writes 16-bit grey TIFF images with libtiff into a SafeSave whose device takes every byte
 * through the callbacks below. After the save is opened, every error path calls fail and only a
 * fully flushed encode reaches commit. The uniform writers fill a constant buffer and hand it to
 * writeTiff16, giving flat frames of 1 and dark frames of 0.
 */
#include "imaging/TiffWriter.h"
#include "core/SafeSave.h"
#include <QDebug>
#include <QFile>
#include <limits>
#include <tiffio.h>
#include <vector>

namespace
{
// libtiff writes through these into the save helper, so the file appears only when complete.
tmsize_t devRead(thandle_t, void *, tmsize_t)
{
    // Reads are refused; the device is only written.
    return -1;
}
tmsize_t devWrite(thandle_t h, void *buf, tmsize_t n)
{
    return static_cast<QIODevice *>(h)->write(static_cast<const char *>(buf), n);
}
toff_t devSeek(thandle_t h, toff_t off, int whence)
{
    // The offset is taken from the start, the current position or the end, as whence says.
    auto *f = static_cast<QIODevice *>(h);
    qint64 pos = qint64(off);
    if (whence == SEEK_CUR)
        pos += f->pos();
    else if (whence == SEEK_END)
        pos += f->size();
    // A negative or failed position is reported to libtiff as toff_t(-1).
    if (pos < 0 || !f->seek(pos))
        return toff_t(-1);
    return toff_t(pos);
}
int devClose(thandle_t)
{
    // The device stays open; closing and committing belong to SafeSave.
    return 0;
}
toff_t devSize(thandle_t h)
{
    return toff_t(static_cast<QIODevice *>(h)->size());
}
int devMap(thandle_t, void **, toff_t *)
{
    // Mapping is refused, so libtiff works through the write and seek callbacks.
    return 0;
}
void devUnmap(thandle_t, void *, toff_t) {}
} // namespace

bool TiffWriter::writeTiff16(const QString &fileName, int width, int height, const quint16 *data)
{
    // Callers pass -1 before any image exists; such a file would not be an image.
    if (width < 1 || height < 1 || !data) {
        qDebug() << "TiffWriter: no image to write (" << width << "x" << height << ") to" << fileName;
        return false;
    }
    SafeSave file(fileName);
    if (!file.open())
        return false;
    TIFF *tif = TIFFClientOpen(QFile::encodeName(fileName).constData(), "wm", &file.device(), devRead,
                               devWrite, devSeek, devClose, devSize, devMap, devUnmap);
    if (!tif)
        return file.fail(QStringLiteral("the TIFF encoder could not start"));
    const bool tagsOk = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
                        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height)) &&
                        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
                        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) &&
                        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(width)) &&
                        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1) &&
                        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16) &&
                        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (!tagsOk) {
        TIFFClose(tif);
        return file.fail(QStringLiteral("the TIFF tags could not be set"));
    }
    uint32_t R = 0;
    // The rows per strip are read back and kept at least 1 for the strip loop.
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &R);
    if (R < 1)
        R = 1;
    bool ok = true;
    // Strips of R rows, the last one possibly shorter: height 10 and R 4 give strips of 4, 4 and 2
    // rows.
    for (qint64 k = 0; ok && k * R < height; ++k) {
        const qint64 first = k * R;
        const qint64 n = std::min<qint64>(R, height - first);
        const tmsize_t bytes = TIFFVStripSize(tif, uint32_t(n));
        // data is row-major with width samples per row, so a strip starts width samples per row
        // into it.
        ok = TIFFWriteEncodedStrip(tif, uint32_t(k), const_cast<quint16 *>(data + first * width), bytes) >= 0;
    }
    // Flushed even after a failed strip; any failure gives fail instead of commit.
    ok = TIFFFlush(tif) && ok;
    TIFFClose(tif);
    if (!ok)
        return file.fail(QStringLiteral("the TIFF encoder failed"));
    return file.commit();
}

bool TiffWriter::writeUniformTiff(const QString &fileName, int width, int height, quint16 value)
{
    // The pixel count is checked before the buffer is allocated.
    if (width < 1 || height < 1 || qint64(width) * height > std::numeric_limits<int>::max()) {
        qDebug() << "TiffWriter: unusable image size" << width << "x" << height << "for" << fileName;
        return false;
    }
    std::vector<quint16> buf(size_t(width) * size_t(height), value);
    return writeTiff16(fileName, width, height, buf.data());
}

bool TiffWriter::writeFlatTiff(const QString &fileName, int width, int height)
{
    return writeUniformTiff(fileName, width, height, 1);
}

bool TiffWriter::writeDarkTiff(const QString &fileName, int width, int height)
{
    return writeUniformTiff(fileName, width, height, 0);
}
