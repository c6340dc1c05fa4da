/*
 * Holds one detector frame as per-row sample pointers and derives values, box sums, area means, a
 * display image and energy-interpolated stack values from it. Loading reads the first 15 bytes to
 * pick a reader, then may overwrite listed bad pixels with the mean of their good neighbours
 * through setValue. Every pixel access switches on pixelType and subtracts shiftX/shiftY, so
 * callers address the frame in shifted coordinates, while bad-pixel lists hold detector positions
 * offset by xOffset/yOffset. The display image is a QImage over displayBuffer and must be released
 * before that buffer, which dropImage and the member order both keep.
 */
#include "imaging/TiffData.h"
#include "core/Spectrum.h"
#include <QDebug>
#include <QFile>
#include <cmath>
#include <cstdlib>
#include <tiffio.h>
#include <vector>

// errPoints starts on the program-wide list; load replaces it only when a non-null list is passed.
TiffData::TiffData() : errPoints(&GlobalErrPoints) {}

TiffData::~TiffData()
{
    // Releases the sample rows, whichever allocator they came from, and the display image.
    clear();
}

void TiffData::freeRows()
{
    // Rows from allocateRows all point into pixelBlock, so freeing the block and emptying rows
    // first keeps the loop below from freeing them one by one; the loop only sees rows that were
    // added individually.
    if (pixelBlock) {
        std::free(pixelBlock);
        pixelBlock = nullptr;
        rows.clear();
    }
    for (void *r : std::as_const(rows)) {
        // Each individually added row is released with the allocator matching its type: libtiff's
        // for TiffU16, array delete of the sample type otherwise.
        switch (pixelType) {
        case TiffU16:
            _TIFFfree(r);
            break;
        case RawU16:
            delete[] static_cast<quint16 *>(r);
            break;
        case RawU32:
            delete[] static_cast<quint32 *>(r);
            break;
        case Float32:
            delete[] static_cast<float *>(r);
            break;
        case NoData:
            break;
        }
    }
    rows.clear();
    // With NoData, value and boxSum return 0 and setValue does nothing until a reader sets a type.
    pixelType = NoData;
}

bool TiffData::allocateRows(qint64 rowBytes)
{
    const qint64 total = rowBytes * height;
    // height is tested before the division, so a zero height never divides; the division catches a
    // product that overflowed, e.g. rowBytes 2 and height 3 give 6 and 6 / 3 == 2 passes.
    if (rowBytes <= 0 || height <= 0 || total / height != rowBytes)
        return false;
    // The block's bytes are not initialised.
    pixelBlock = std::malloc(size_t(total));
    if (!pixelBlock)
        return false;
    rows.resize(height);
    char *p = static_cast<char *>(pixelBlock);
    for (int r = 0; r < height; ++r)
        rows[r] = p + qint64(r) * rowBytes;
    return true;
}

void TiffData::dropImage()
{
    displayImage.reset(); // a view over the buffer: it goes first
    displayBuffer.reset();
}

void TiffData::clear()
{
    freeRows();
    dropImage();
}

void TiffData::resetRange()
{
    // Inverted extremes, so the first updateRange sets both; with no samples seen, maxValue -
    // minValue overflows to minus infinity, which makeImage treats as a flat image.
    minValue = std::numeric_limits<double>::max();
    maxValue = -std::numeric_limits<double>::max();
}

bool TiffData::load(const QString &fName, ErrPoints *errPs)
{
    if (errPs)
        errPoints = errPs;
    // The live list is copied into the settings here too, so the reader always works on a
    // snapshot.
    RepairSettings repair;
    if (errPoints)
        repair.list = *errPoints;
    // TIFF repair is switched by this global flag, IM repair by the list's own flag; both repair
    // with the same copied list.
    repair.globalInUse = GlobalErrPoints.inUse;
    return loadWith(fName, repair);
}

bool TiffData::load(const QString &fName, ErrPoints *errPs, const RepairSettings &repair)
{
    if (errPs)
        errPoints = errPs; // kept for the owner; the read itself uses the copy
    return loadWith(fName, repair);
}

bool TiffData::loadWith(const QString &fName, const RepairSettings &repair)
{
    QFile f(fName);
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "Can not open (1)" << fName;
        return false;
    }
    // 15 bytes cover the 11-character text-image tag; any shorter file is refused, even one
    // starting with a TIFF byte-order mark.
    const QByteArray head = f.read(15);
    f.close();
    if (head.size() < 15) {
        qDebug() << "Error on reading file (1)" << fName;
        return false;
    }
    bool ok = false;
    // II and MM are the two TIFF byte-order marks.
    if (head.startsWith("II") || head.startsWith("MM")) {
        ok = readTiff(fName);
        if (ok && repair.globalInUse)
            repairErrPoints(repair.list);
    } else if (head.startsWith("IM")) {
        ok = readIM(fName);
        if (ok && repair.list.inUse)
            repairErrPoints(repair.list);
    } else if (QString::fromUtf8(head).left(11) == QLatin1String("#VRKT-CTImg")) {
        ok = readCTImg(fName); // text images are never repaired
    } else {
        qDebug() << "Not an image file of a known kind (TIFF, IM or text image):" << fName;
        return false;
    }
    return ok;
}

double TiffData::value(int x, int y) const
{
    // e.g. shiftX 3 makes x 3 the frame's column 0; positions outside the frame, or rows not yet
    // present, read as 0.
    const qint64 ix = qint64(x) - shiftX;
    const qint64 iy = qint64(y) - shiftY;
    if (iy < 0 || iy >= height || iy >= rows.size() || ix < 0 || ix >= width)
        return 0;
    const void *r = rows.at(int(iy));
    switch (pixelType) {
    case TiffU16:
    case RawU16:
        return static_cast<const quint16 *>(r)[ix];
    case RawU32:
        return static_cast<const quint32 *>(r)[ix];
    case Float32:
        return static_cast<const float *>(r)[ix];
    case NoData:
        break;
    }
    return 0;
}

namespace
{
// Low bits of the value truncated toward zero, as a two's complement integer would keep
// them; defined for every finite value.
double wrapTo(double v, double modulus)
{
    // e.g. v -1.7 truncates to -1, fmod gives -1, adding 65536 gives 65535, the bits -1 keeps in
    // 16 bits.
    double m = std::fmod(std::trunc(v), modulus);
    if (m < 0)
        m += modulus;
    return m;
}
} // namespace

void TiffData::setValue(int x, int y, double v)
{
    const qint64 ix = qint64(x) - shiftX;
    const qint64 iy = qint64(y) - shiftY;
    if (iy < 0 || iy >= height || iy >= rows.size() || ix < 0 || ix >= width)
        return;
    // Non-finite input is stored as 0 in every sample type.
    if (!std::isfinite(v)) {
        qDebug() << "TiffData::setValue: not a finite value at" << x << y << ", stored 0";
        v = 0;
    }
    void *r = rows[int(iy)];
    switch (pixelType) {
    case TiffU16:
    case RawU16:
        // Integer types keep the low bits of the truncated value: 70000 becomes 4464 in 16 bits.
        static_cast<quint16 *>(r)[ix] = quint16(wrapTo(v, 65536.0));
        break;
    case RawU32:
        static_cast<quint32 *>(r)[ix] = quint32(wrapTo(v, 4294967296.0));
        break;
    case Float32:
        static_cast<float *>(r)[ix] = float(v);
        break;
    case NoData:
        break;
    }
}

namespace
{
// Integer samples summed in 64 bits: exact whatever the box, as running sums over them are.
template <class T> double integerBoxSum(const QList<void *> &rows, qint64 x0, qint64 x1, qint64 y0, qint64 y1)
{
    // Summed as an integer, so the result does not depend on the order of the samples.
    qint64 sum = 0;
    for (qint64 j = y0; j <= y1; ++j) {
        const T *r = static_cast<const T *>(rows.at(int(j)));
        for (qint64 i = x0; i <= x1; ++i)
            sum += r[i];
    }
    return double(sum);
}
} // namespace

double TiffData::boxSum(int x, int y, int dx, int dy) const
{
    // dx and dy are half-widths whatever their sign: x 10, dx -2 and shiftX 0 cover columns 8 to
    // 12.
    const qint64 hx = std::abs(qint64(dx));
    const qint64 hy = std::abs(qint64(dy));
    // Only the part of the box over the frame adds anything; in frame rows and columns.
    const qint64 y0 = std::max<qint64>(qint64(y) - hy - shiftY, 0);
    const qint64 y1 =
        std::min<qint64>({qint64(y) + hy - shiftY, qint64(height) - 1, qint64(rows.size()) - 1});
    const qint64 x0 = std::max<qint64>(qint64(x) - hx - shiftX, 0);
    const qint64 x1 = std::min<qint64>(qint64(x) + hx - shiftX, qint64(width) - 1);
    // A box wholly outside the frame sums to 0.
    if (y1 < y0 || x1 < x0)
        return 0;
    switch (pixelType) {
    case TiffU16:
    case RawU16:
        return integerBoxSum<quint16>(rows, x0, x1, y0, y1);
    case RawU32:
        return integerBoxSum<quint32>(rows, x0, x1, y0, y1);
    case Float32: {
        // Float samples are summed in double.
        double sum = 0;
        for (qint64 j = y0; j <= y1; ++j) {
            const float *r = static_cast<const float *>(rows.at(int(j)));
            for (qint64 i = x0; i <= x1; ++i)
                sum += r[i];
        }
        return sum;
    }
    case NoData:
        break;
    }
    return 0;
}

double TiffData::areaMean(const QRectF &rect) const
{
    // A band dragged up or left has a negative size: take its normal form.
    const QRectF r = rect.normalized();
    // These limits keep the conversions to qint64 and the W + 1, H + 1 products in range.
    const double lim = 1e12;
    if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) ||
        !std::isfinite(r.height()) || std::abs(r.x()) > lim || std::abs(r.y()) > lim || r.width() > lim ||
        r.height() > lim) {
        qDebug() << "TiffData::areaMean: unusable area" << rect;
        return 0;
    }
    const qint64 X = qint64(r.x()), Y = qint64(r.y());
    const qint64 W = qint64(r.width()), H = qint64(r.height());
    // The rectangle counts both ends: X to X + W is W + 1 columns, clipped to the shifted frame.
    const qint64 y0 = std::max<qint64>(Y, shiftY), y1 = std::min<qint64>(Y + H, qint64(shiftY) + height - 1);
    const qint64 x0 = std::max<qint64>(X, shiftX), x1 = std::min<qint64>(X + W, qint64(shiftX) + width - 1);
    double sum = 0;
    for (qint64 j = y0; j <= y1; ++j)
        for (qint64 i = x0; i <= x1; ++i)
            sum += value(int(i), int(j));
    // The divisor is the whole rectangle, so parts outside the frame count as zeros; a 0 x 0
    // rectangle is one pixel divided by 1.
    return sum / (double(W + 1) * double(H + 1));
}

namespace
{
// Colour bytes of the sample values lo .. lo + n - 1. The colour is a monotone step function
// of the value (the window is linear, the tables run through distinct colours in order), so
// equal colours at both ends of an interval fill it; only the steps are searched.
void fillColorTable(const ColorWindow &w, int lo, int n, double minV, double range, int bpp, uchar *lut)
{
    // Entry k is the colour of sample value k + lo, placed at (value - minV) / range in the
    // window.
    auto colorAt = [&](int k) { w.colorBytes((k + lo - minV) / range, lut + size_t(k) * bpp); };
    std::vector<std::pair<int, int>> todo;
    colorAt(0);
    colorAt(n - 1);
    todo.emplace_back(0, n - 1);
    while (!todo.empty()) {
        const auto [a, b] = todo.back();
        todo.pop_back();
        // An interval without interior entries already has both ends coloured.
        if (b - a < 2)
            continue;
        // The interior entries copy the left end's bytes without being computed.
        if (std::memcmp(lut + size_t(a) * bpp, lut + size_t(b) * bpp, size_t(bpp)) == 0) {
            for (int k = a + 1; k < b; ++k)
                std::memcpy(lut + size_t(k) * bpp, lut + size_t(a) * bpp, size_t(bpp));
            continue;
        }
        // Otherwise split at the midpoint, e.g. 0 and 10 give 5; both halves share that entry,
        // which is coloured once.
        const int m = a + (b - a) / 2;
        colorAt(m);
        todo.emplace_back(a, m);
        todo.emplace_back(m, b);
    }
}
} // namespace

QImage *TiffData::makeImage()
{
    return makeImage(currentColorWindow());
}

QImage *TiffData::makeImage(const ColorWindow &window)
{
    // The old image is dropped first, so an early return leaves no view over a freed buffer.
    dropImage();
    // rows.size() below height means rows are still being added; no image is made then.
    if (width < 1 || height < 1 || rows.size() < height)
        return nullptr;
    const int bpl = bytesPerLine(displayFormat, width);
    // The buffer's byte count, bpl times height, is kept within int.
    if (qint64(bpl) * height > std::numeric_limits<int>::max())
        return nullptr;
    displayBuffer = newImageBuffer(displayFormat, width, height);
    if (!displayBuffer)
        return nullptr;
    // The buffer has the layout of the display format; never let a bar in another format
    // write more bytes per pixel than it holds.
    ColorWindow w = window;
    w.format = displayFormat;
    const int bpp = bytesPerPixelOf(displayFormat);
    const double range = maxValue - minValue;

    // !(range != 0) also holds for NaN; a flat, empty or unusable range paints every pixel with
    // colour 0 of the table for the format.
    if (!(range != 0) || !std::isfinite(range)) {
        const uchar *first = displayFormat == QImage::Format_RGB888 ? hotColorAt(0) : greyColorAt(0);
        for (int i = 0; i < height; ++i) {
            uchar *p = displayBuffer.get() + qint64(i) * bpl;
            for (int j = 0; j < width; ++j, p += bpp)
                std::memcpy(p, first, size_t(bpp));
        }
    } else if ((pixelType == TiffU16 || pixelType == RawU16) && shiftX == 0 && shiftY == 0 && minValue >= 0 &&
               maxValue <= 65535) {
        // 16-bit samples: one table entry per value in range instead of a division per pixel.
        const int lo = int(minValue);
        // e.g. a range of 100 to 355 gives lo 100 and 256 entries.
        const int n = int(maxValue) - lo + 1;
        std::vector<uchar> lut(size_t(n) * size_t(bpp));
        fillColorTable(w, lo, n, minValue, range, bpp, lut.data());
        for (int i = 0; i < height; ++i) {
            const quint16 *s = static_cast<const quint16 *>(rows.at(i));
            uchar *p = displayBuffer.get() + qint64(i) * bpl;
            const unsigned un = unsigned(n);
            bool outside = false;
            if (bpp == 1) {
                const uchar *t = lut.data();
                for (int j = 0; j < width; ++j) {
                    // The unsigned subtraction turns values below lo into huge indices, so one
                    // comparison catches both sides; such pixels take entry 0 until the pass below
                    // recolours them.
                    unsigned k = unsigned(int(s[j]) - lo);
                    outside |= k >= un;
                    p[j] = t[k < un ? k : 0];
                }
            } else {
                for (int j = 0; j < width; ++j) {
                    unsigned k = unsigned(int(s[j]) - lo);
                    outside |= k >= un;
                    std::memcpy(p + size_t(j) * bpp, &lut[size_t(k < un ? k : 0) * bpp], size_t(bpp));
                }
            }
            if (outside) // samples changed after the range was taken (setValue)
                for (int j = 0; j < width; ++j)
                    if (unsigned(int(s[j]) - lo) >= un)
                        w.colorBytes((s[j] - minValue) / range, p + size_t(j) * bpp);
        }
    } else {
        // Through value(), so the shift moves the picture and pixels it uncovers show value 0;
        // colorBytes returns the next pixel's address.
        for (int i = 0; i < height; ++i) {
            uchar *p = displayBuffer.get() + qint64(i) * bpl;
            for (int j = 0; j < width; ++j)
                p = w.colorBytes((value(j, i) - minValue) / range, p);
        }
    }
    displayImage = newImageOnBuffer(displayFormat, displayBuffer.get(), width, height);
    return displayImage.get();
}

void TiffData::repairErrPoints(const ErrPoints &list)
{
    for (const QPoint &pt : list.points) {
        // The list holds detector positions; the frame starts at the header offsets.
        const qint64 fx = qint64(pt.x()) - xOffset;
        const qint64 fy = qint64(pt.y()) - yOffset;
        // Points outside the frame are skipped.
        if (fx < 0 || fx >= width || fy < 0 || fy >= height)
            continue;
        // setValue takes shifted coordinates, hence the shift added back; points are repaired in
        // list order, each written before the next mean is taken.
        setValue(int(fx) + shiftX, int(fy) + shiftY, neighbourMean(int(fx), int(fy), list));
    }
}

double TiffData::neighbourMean(int x, int y, const ErrPoints &list) const
{
    // The eight neighbours around the point.
    static const int off[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    double sum = 0;
    int n = 0;
    for (const auto &o : off) {
        const qint64 nx = qint64(x) + o[0], ny = qint64(y) + o[1];
        if (nx < 0 || nx >= width || ny < 0 || ny >= height)
            continue;
        // Listed positions are detector positions, like the repaired point itself.
        if (list.inUse && list.contains(int(nx + xOffset), int(ny + yOffset)))
            continue;
        sum += value(int(nx) + shiftX, int(ny) + shiftY);
        ++n;
    }
    // With no usable neighbour, all listed or outside the frame, the point becomes 0.
    return n > 0 ? sum / n : 0.0;
}

StackPick stackPick(const QList<TiffData *> &stack, double e)
{
    // The binary search below needs the frames in ascending energy order.
    StackPick p;
    const int n = int(stack.size());
    if (n == 0)
        return p;
    // A null frame counts as energy 0.
    auto E = [&](int k) { return stack.at(k) ? stack.at(k)->energy : 0.0; };
    if (n == 1) {
        p.lo = p.hi = 0;
    } else if (e < E(0)) {
        p.lo = 0;
        p.hi = 1;
    } else if (e >= E(n - 1)) {
        p.lo = n - 2;
        p.hi = n - 1;
    } else {
        p.lo = 0;
        p.hi = n - 1;
        // Keeps E(lo) <= e < E(hi): energies 10, 20, 30 and e 25 start at 0 and 2, mid 1 has 20 <=
        // 25 so lo becomes 1, and the search stops at 1 and 2.
        while (p.hi > p.lo + 1) {
            const int mid = (p.lo + p.hi) / 2;
            if (e >= E(mid))
                p.lo = mid;
            else
                p.hi = mid;
        }
    }
    p.eLo = E(p.lo);
    p.eHi = E(p.hi);
    return p;
}

double StackPick::value(double e, double sLo, double sHi) const
{
    if (lo < 0)
        return 1;
    // A single frame gives its sum unchanged.
    if (lo == hi)
        return sLo;
    return interpolate(e, eLo, sLo, eHi, sHi);
}

double stackValueAtEnergy(const QList<TiffData *> &stack, double e, int x, int y, int dx, int dy)
{
    const StackPick p = stackPick(stack, e);
    // A missing frame or index -1 gives a sum of 0.
    auto S = [&](int k) { return k >= 0 && stack.at(k) ? stack.at(k)->boxSum(x, y, dx, dy) : 0.0; };
    return p.value(e, S(p.lo), S(p.hi));
}
