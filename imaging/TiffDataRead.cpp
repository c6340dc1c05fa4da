// The three image readers of TiffData: TIFF through libtiff, raw "IM" and the text image.
#include "core/Globals.h"
#include "core/NumberText.h"
#include "core/TextItems.h"
#include "imaging/TiffData.h"
#include <QDebug>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <tiffio.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// libtiff takes the name in the local 8-bit encoding of the file system.
QByteArray nativeName(const QString &fileName)
{
    return QFile::encodeName(fileName);
}

template <typename T> void updateRange(const T *s, int n, double &lo, double &hi)
{
    // An empty row leaves lo and hi untouched.
    if (n <= 0)
        return;
    // Extremes are found in the sample type and converted to double once.
    T mn = s[0], mx = s[0];
    for (int i = 1; i < n; ++i) {
        mn = s[i] < mn ? s[i] : mn;
        mx = s[i] > mx ? s[i] : mx;
    }
    lo = std::min(lo, double(mn));
    hi = std::max(hi, double(mx));
}

#ifdef __SSE2__
// Rows are read at disk speed; the range over them must keep up.
template <> void updateRange<quint16>(const quint16 *s, int n, double &lo, double &hi)
{
    if (n < 16) {
        quint16 mn = s[0], mx = s[0];
        for (int i = 1; i < n; ++i) {
            mn = std::min(mn, s[i]);
            mx = std::max(mx, s[i]);
        }
        lo = std::min(lo, double(mn));
        hi = std::max(hi, double(mx));
        return;
    }
    // Unsigned 16-bit min/max through the signed SSE2 operations on values offset by 0x8000.
    const __m128i bias = _mm_set1_epi16(short(0x8000));
    // vmin starts at the largest biased value and vmax at the smallest, so the first load replaces
    // both; e.g. 0 biases to -32768 and 65535 to 32767, so the signed order matches the unsigned
    // one.
    __m128i vmin = _mm_set1_epi16(0x7fff), vmax = _mm_set1_epi16(short(0x8000));
    int i = 0;
    // Eight samples per step; the loop below handles the rest.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)), bias);
        vmin = _mm_min_epi16(vmin, v);
        vmax = _mm_max_epi16(vmax, v);
    }
    alignas(16) qint16 a[8], b[8];
    _mm_store_si128(reinterpret_cast<__m128i *>(a), vmin);
    _mm_store_si128(reinterpret_cast<__m128i *>(b), vmax);
    int mn = 0xffff, mx = 0;
    for (int k = 0; k < 8; ++k) {
        // The xor removes the bias and the mask drops the sign extension of the qint16 lanes.
        mn = std::min(mn, (a[k] ^ 0x8000) & 0xffff);
        mx = std::max(mx, (b[k] ^ 0x8000) & 0xffff);
    }
    for (; i < n; ++i) {
        mn = std::min(mn, int(s[i]));
        mx = std::max(mx, int(s[i]));
    }
    lo = std::min(lo, double(mn));
    hi = std::max(hi, double(mx));
}
#endif

bool sizeAcceptable(qint64 w, qint64 h)
{
    // Each side is held within int before the product is formed, so it cannot overflow; 8192 x
    // 8192 is exactly MaxPixels and is accepted.
    return w >= 1 && h >= 1 && w <= std::numeric_limits<int>::max() && h <= std::numeric_limits<int>::max() &&
           w * h <= TiffData::MaxPixels;
}
} // namespace

bool TiffData::readTiff(const QString &fName)
{
    // Old rows go first, so any failure below leaves the frame with NoData.
    freeRows();
    // "m": read with plain reads; mapping many small files is slower.
    TIFF *tif = TIFFOpen(nativeName(fName).constData(), "rm");
    if (!tif) {
        qDebug() << "Can not open TIFF" << fName;
        return false;
    }
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1;
    // A missing width or length stays 0 and is refused by sizeAcceptable.
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    if (bps != 16 || spp != 1 || TIFFIsTiled(tif)) {
        qDebug() << "Unsupported TIFF (only untiled 16-bit grey images are read):" << fName << "bits" << bps
                 << "samples" << spp << "tiled" << bool(TIFFIsTiled(tif));
        TIFFClose(tif);
        return false;
    }
    if (!sizeAcceptable(w, h)) {
        qDebug() << "Unusable TIFF image size" << w << "x" << h << "in" << fName;
        TIFFClose(tif);
        return false;
    }
    const tmsize_t sl = TIFFScanlineSize(tif);
    // A scanline must hold w 16-bit samples and fit scanlineSize; rows are allocated at the full
    // scanline size because TIFFReadScanline writes a whole scanline.
    if (sl < tmsize_t(w) * 2 || sl > std::numeric_limits<quint32>::max()) {
        qDebug() << "Unusable TIFF scanline size" << qint64(sl) << "in" << fName;
        TIFFClose(tif);
        return false;
    }
    // Frame fields change only after every check has passed.
    width = int(w);
    height = int(h);
    xOffset = yOffset = 0;
    fileName = fName;
    scanlineSize = quint32(sl);
    resetRange();
    if (!allocateRows(qint64(sl))) {
        qDebug() << "Out of memory reading" << fName;
        TIFFClose(tif);
        return false;
    }
    // The rows live in pixelBlock, so freeRows on a failed row frees the block whatever the type.
    pixelType = TiffU16;
    for (int r = 0; r < height; ++r) {
        void *buf = rows.at(r);
        // A file cut short would otherwise be taken as an image of zeros.
        if (TIFFReadScanline(tif, buf, uint32_t(r), 0) < 0) {
            qDebug() << "Error on reading TIFF row" << r << "of" << height << "in" << fName;
            freeRows();
            TIFFClose(tif);
            return false;
        }
        // The range covers the width samples only, not padding at the end of the scanline.
        updateRange(static_cast<const quint16 *>(buf), width, minValue, maxValue);
    }
    // The EXIF directory is read after the rows, so they come from the first directory.
    exposureTime = 100;
    toff_t exifOffset = 0;
    if (TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset) && TIFFReadEXIFDirectory(tif, exifOffset)) {
        // libtiff keeps this rational as a float or a double depending on its version.
        double t = 0;
        const TIFFField *fld = TIFFFieldWithTag(tif, EXIFTAG_EXPOSURETIME);
        bool got = false;
        if (fld && TIFFFieldSetGetSize(fld) == 4) {
            float tf = 0;
            got = TIFFGetField(tif, EXIFTAG_EXPOSURETIME, &tf);
            t = tf;
        } else if (fld) {
            got = TIFFGetField(tif, EXIFTAG_EXPOSURETIME, &t);
        }
        if (got) {
            // Seconds become milliseconds: 0.05 s gives 50.
            if (std::isfinite(t))
                exposureTime = t * 1000.0;
            else
                qDebug() << "Exposure time is not a number in" << fName;
        }
    }
    TIFFClose(tif);
    return true;
}

quint64 TiffData::readIMHeader(const QString &fName)
{
    // Zeroed so a failed header leaves no size behind.
    width = height = 0;
    QFile f(fName);
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "Can not open" << fName << "[" << f.error() << "]";
        return 0;
    }
    const QByteArray h = f.read(40);
    if (h.size() < 12) { // the fields used end at byte 12
        qDebug() << "Error on reading (4)" << fName;
        return 0;
    }
    const uchar *b = reinterpret_cast<const uchar *>(h.constData());
    // Little-endian 16-bit fields: comment length at byte 2, width at 4, height at 6, x and y
    // offsets at 8 and 10.
    const quint16 commentLen = qFromLittleEndian<quint16>(b + 2);
    width = qFromLittleEndian<quint16>(b + 4);
    height = qFromLittleEndian<quint16>(b + 6);
    xOffset = qFromLittleEndian<quint16>(b + 8);
    yOffset = qFromLittleEndian<quint16>(b + 10);
    QByteArray comment;
    // The comment starts at byte 64; a failed seek leaves it empty, so the defaults below apply.
    if (f.seek(64))
        comment = f.read(commentLen);
    f.close();
    // BytesPerPixel defaults to 2; only 4 makes readIM read 32-bit samples.
    bytesPerPixel = qint16(
        NumberText::intOf(headerValue(comment, QStringLiteral("BytesPerPixel="), ',', QStringLiteral("2"))));
    // The value is a number and an optional unit: "250 us" gives 0.25 ms, and "0.1" or "0.1 s"
    // give 100 ms.
    const QStringList et = headerValue(comment, QStringLiteral("ExposureTime="), ',', QStringLiteral("0.1"))
                               .simplified()
                               .split(QLatin1Char(' '));
    double t = NumberText::finiteOf(et.value(0));
    const QString unit = et.value(1);
    if (unit == QLatin1String("us"))
        t *= 0.001;
    else if (unit == QLatin1String("s") || unit.isEmpty())
        t *= 1000.0;
    exposureTime = t; // "ms" and unknown units keep the number as milliseconds
    // The sample data starts after the 64-byte header and the comment; this is never 0, so 0 alone
    // signals failure.
    return 64 + quint64(commentLen);
}

bool TiffData::readIM(const QString &fName)
{
    freeRows();
    const quint64 offset = readIMHeader(fName);
    if (offset == 0)
        return false;
    fileName = fName;
    resetRange();
    QFile f(fName);
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "Can not open (2)" << fName;
        return false;
    }
    // Any bytesPerPixel other than 4 is read as 16-bit samples.
    const bool wide = bytesPerPixel == 4;
    const qint64 B = wide ? 4 : 2;
    const char *shortMsg = wide ? "Error on reading (2)" : "Error on reading (3)";
    // The header's size must fit in the file before any row is allocated.
    if (qint64(offset) + qint64(width) * height * B > f.size() || !f.seek(qint64(offset))) {
        qDebug() << "invalid file size. expected (h,w) = " << height << width;
        qDebug() << shortMsg << fName;
        return false;
    }
    // Refuses zero sizes and sizes above MaxPixels, e.g. 65535 x 65535.
    if (!sizeAcceptable(width, height)) {
        qDebug() << "Unusable IM image size" << width << "x" << height << "in" << fName;
        return false;
    }
    const qint64 rowBytes = qint64(width) * B;
    if (!allocateRows(rowBytes)) {
        qDebug() << "Out of memory reading" << fName;
        return false;
    }
    pixelType = wide ? RawU32 : RawU16;
    for (int r = 0; r < height; ++r) {
        void *row = rows.at(r);
        // A short read frees the rows, so no part-filled frame remains.
        if (f.read(static_cast<char *>(row), rowBytes) != rowBytes) {
            qDebug() << "invalid file size. expected (h,w) = " << height << width;
            qDebug() << shortMsg << fName;
            freeRows();
            return false;
        }
        if (wide) {
            auto *s = static_cast<quint32 *>(row);
            // Converted in place to host order before the range is taken.
            qFromLittleEndian<quint32>(s, width, s);
            updateRange(s, width, minValue, maxValue);
        } else {
            auto *s = static_cast<quint16 *>(row);
            qFromLittleEndian<quint16>(s, width, s);
            updateRange(s, width, minValue, maxValue);
        }
    }
    return true;
}

int TiffData::readCTImgHeader(const QString &fName)
{
    width = height = 0;
    QFile f(fName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can not open" << fName << "[" << f.error() << "]";
        return -1;
    }
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    int count = 0;
    // Header lines start with a "#" item; the first other line ends the header and is not counted.
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine());
        QString item;
        QString rest = takeFirstItem(line, item);
        if (!item.startsWith(QLatin1Char('#')))
            break;
        // readCTImg skips this many lines before the samples.
        ++count;
        QString key, value;
        // A header line reads "# key item value"; the item after the key is skipped and the one
        // after it taken as the value.
        rest = takeFirstItem(rest, key);
        rest = takeFirstItem(rest, item);
        takeFirstItem(rest, value);
        const double v = NumberText::doubleOf(value);
        key = key.toUpper();
        if (key == QLatin1String("RANGE_X0"))
            x0 = v;
        else if (key == QLatin1String("RANGE_X1"))
            x1 = v;
        else if (key == QLatin1String("RANGE_Y0"))
            y0 = v;
        else if (key == QLatin1String("RANGE_Y1"))
            y1 = v;
    }
    // Magnitudes within int keep the truncated values exact in qint64 and their differences in
    // range.
    const double lim = std::numeric_limits<int>::max();
    for (double *v : {&x0, &x1, &y0, &y1}) {
        if (!std::isfinite(*v) || std::abs(*v) > lim) {
            qDebug() << "Invalid image range in" << fName;
            return -1;
        }
        *v = std::trunc(*v);
    }
    // e.g. x0 0 and x1 512 give width 512; equal or reversed bounds are refused without a message.
    const qint64 w = qint64(x1) - qint64(x0);
    const qint64 h = qint64(y1) - qint64(y0);
    if (w <= 0 || h <= 0)
        return -1;
    if (!sizeAcceptable(w, h)) {
        qDebug() << "Unusable text image size" << w << "x" << h << "in" << fName;
        return -1;
    }
    width = int(w);
    height = int(h);
    return count;
}

bool TiffData::readCTImg(const QString &fName)
{
    freeRows();
    // count is the number of header lines to skip.
    const int count = readCTImgHeader(fName);
    if (count < 0)
        return false;
    fileName = fName;
    resetRange();
    QFile f(fName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can not open (2)" << fName;
        return false;
    }
    const QByteArray all = f.readAll();
    f.close();
    qsizetype pos = 0;
    // Lines are split on newline alone; past the end it returns false and leaves out untouched.
    auto nextLine = [&](QByteArray *out) {
        if (pos >= all.size())
            return false;
        qsizetype e = all.indexOf('\n', pos);
        if (e < 0)
            e = all.size();
        if (out)
            *out = all.mid(pos, e - pos);
        pos = e + 1;
        return true;
    };
    for (int i = 0; i < count; ++i)
        nextLine(nullptr);
    bool warned = false;
    // One float per pixel.
    if (!allocateRows(qint64(width) * qint64(sizeof(float)))) {
        qDebug() << "Out of memory reading" << fName;
        return false;
    }
    pixelType = Float32;
    QByteArray line;
    for (int r = 0; r < height; ++r) {
        float *row = static_cast<float *>(rows.at(r));
        // One text line per pixel, row after row; a missing line gives 0.
        for (int c = 0; c < width; ++c) {
            double v = 0;
            if (nextLine(&line)) {
                const QList<QByteArray> items = line.simplified().split(' ');
                // The third field is taken and scaled by 500; a line with fewer fields or an
                // unparsable one gives 0.
                if (items.size() >= 3) {
                    bool ok = false;
                    v = items.at(2).toDouble(&ok) * 500.0;
                    if (!ok)
                        v = 0;
                }
            }
            // Values a float cannot hold are stored as 0, with a single message per file.
            if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
                if (!warned)
                    qDebug() << "Value out of range in" << fName << ", stored as 0";
                warned = true;
                v = 0;
            }
            // Negative values are stored as 0.
            row[c] = v < 0 ? 0.0f : float(v);
        }
        updateRange(row, width, minValue, maxValue);
    }
    return true;
}
