#include "imaging/RunningBoxSums.h"
#include "imaging/TiffData.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

void RunningBoxSums::setFrame(const TiffData *frame, int hw, int vw, int xFirst, int xStep, int points,
                              const RunningBoxSums *sameColumns)
{
    f = frame;
    kind = -1;
    layout.reset();
    r0 = 0;
    r1 = -1;
    direct = false;
    haveUnit = false;
    unitExp = topExp = termBits = 0;
    rowY = 0;
    halfW = hw;
    halfH = vw;
    pointX0 = xFirst;
    pointStep = std::max(1, xStep);
    nPoints = std::max(0, points);
    if (!f)
        return;
    switch (f->pixelType) {
    case TiffU16:
    case RawU16:
        kind = 0;
        break;
    case RawU32:
        kind = 1;
        break;
    case Float32:
        kind = 2;
        break;
    case NoData:
        return;
    }
    hy = std::abs(qint64(vw));
    shiftY = f->shiftY;
    rowsUsable = std::min<qint64>(f->height, f->rows.size());
    if (rowsUsable <= 0 || f->width <= 0) {
        kind = -1;
        return;
    }
    const qint64 hx = std::abs(qint64(hw));
    const Columns *like = sameColumns ? sameColumns->layout.get() : nullptr;
    if (like && like->width == f->width && like->shiftX == f->shiftX && like->hx == hx &&
        like->xFirst == xFirst && like->step == pointStep && like->points == nPoints) {
        layout = sameColumns->layout;
    } else {
        // Each point's columns, clipped to the frame; overlapping or touching ones share sums.
        auto c = std::make_shared<Columns>();
        c->width = f->width;
        c->shiftX = f->shiftX;
        c->hx = hx;
        c->xFirst = xFirst;
        c->step = pointStep;
        c->points = nPoints;
        c->first.assign(size_t(nPoints), 0);
        c->count.assign(size_t(nPoints), 0);
        for (int k = 0; k < nPoints; ++k) {
            const qint64 x = qint64(xFirst) + qint64(k) * pointStep - f->shiftX;
            const qint64 a = std::max<qint64>(x - hx, 0), b = std::min<qint64>(x + hx, c->width - 1);
            if (b < a)
                continue;
            if (!c->runs.empty() && a <= c->runs.back().start + c->runs.back().length) {
                Run &r = c->runs.back();
                if (b >= r.start + r.length) {
                    c->size += b - r.start + 1 - r.length;
                    r.length = b - r.start + 1;
                }
                c->first[size_t(k)] = r.offset + (a - r.start);
            } else {
                c->runs.push_back({a, b - a + 1, c->size});
                c->first[size_t(k)] = c->size;
                c->size += b - a + 1;
            }
            c->count[size_t(k)] = b - a + 1;
        }
        layout = std::move(c);
    }
    if (kind == 2) {
        fixCols.assign(size_t(layout->size), 0);
        // A column holds at most twice the box's rows (rows enter before others leave), and
        // a running sum along the row all columns.
        const qint64 terms = std::max<qint64>(layout->size, 1) * 2 * std::min(2 * hy + 1, rowsUsable);
        while (termBits < 62 && (qint64(1) << termBits) < terms)
            ++termBits;
    } else {
        intCols.assign(size_t(layout->size), 0);
    }
}

template <class T, class Acc, class Conv>
void RunningBoxSums::addRows(std::vector<Acc> &cols, qint64 from, qint64 to, int sign, Conv conv) const
{
    Acc *c = cols.data();
    for (qint64 j = from; j <= to; ++j) {
        const T *row = static_cast<const T *>(f->rows.at(int(j)));
        for (const Run &r : layout->runs) {
            const T *p = row + r.start;
            Acc *q = c + r.offset;
            if (sign > 0)
                for (qint64 i = 0; i < r.length; ++i)
                    q[i] += conv(p[i]);
            else
                for (qint64 i = 0; i < r.length; ++i)
                    q[i] -= conv(p[i]);
        }
    }
}

void RunningBoxSums::addRows(qint64 from, qint64 to, int sign)
{
    const auto whole = [](auto v) { return qint64(v); };
    switch (kind) {
    case 0:
        addRows<quint16>(intCols, from, to, sign, whole);
        break;
    case 1:
        addRows<quint32>(intCols, from, to, sign, whole);
        break;
    case 2: {
        if (direct || (sign > 0 && !takeFloatRows(from, to)))
            return;
        // Exact: a pixel is a whole number of units, below 2^126 of them.
        const double perUnit = std::ldexp(1.0, -unitExp);
        addRows<float>(fixCols, from, to, sign, [perUnit](float v) {
            const double d = double(v) * perUnit;
            return std::fabs(d) < 0x1p62 ? Fixed(qint64(d)) : Fixed(d);
        });
        break;
    }
    default:
        break;
    }
}

// Float rows about to enter the sums: the unit becomes the finest step of their pixels (the
// sums already held are rescaled to it, exactly), unless a pixel is not a finite number or the
// range of the pixels taken so far needs more bits than the fixed point has: then this frame is
// summed point by point from now on.
bool RunningBoxSums::takeFloatRows(qint64 from, qint64 to)
{
    quint32 top = 0, lowLess1 = 0xFFFFFFFFu; // magnitudes as bits; the smallest not 0, less 1
    for (qint64 j = from; j <= to; ++j) {
        const float *row = static_cast<const float *>(f->rows.at(int(j)));
        for (const Run &r : layout->runs)
            for (qint64 i = 0; i < r.length; ++i) {
                quint32 b;
                std::memcpy(&b, row + r.start + i, sizeof b);
                b &= 0x7FFFFFFFu;
                top = std::max(top, b);
                lowLess1 = std::min(lowLess1, b - 1u);
            }
    }
    if (top >= 0x7F800000u) {
        direct = true;
        return false;
    }
    if (top == 0)
        return true;
    // A float of biased exponent E (1 for subnormals) is below 2^(E - 126) and a whole multiple
    // of 2^(E - 150).
    const int rowsTop = std::max(int(top >> 23), 1) - 126;
    const int rowsUnit = std::max(int((lowLess1 + 1u) >> 23), 1) - 150;
    const int newTop = haveUnit ? std::max(topExp, rowsTop) : rowsTop;
    const int newUnit = haveUnit ? std::min(unitExp, rowsUnit) : rowsUnit;
    if (newTop - newUnit + termBits > 126) {
        direct = true;
        return false;
    }
    if (haveUnit && newUnit < unitExp) {
        const Fixed by = Fixed(1) << (unitExp - newUnit);
        for (Fixed &c : fixCols)
            c *= by;
    }
    unitExp = newUnit;
    topExp = newTop;
    haveUnit = true;
    return true;
}

void RunningBoxSums::zeroColumns()
{
    std::fill(intCols.begin(), intCols.end(), 0);
    std::fill(fixCols.begin(), fixCols.end(), 0);
}

void RunningBoxSums::setRow(int row)
{
    rowY = row;
    if (kind < 0 || layout->size == 0 || direct)
        return;
    const qint64 n0 = std::max<qint64>(qint64(row) - hy - shiftY, 0);
    const qint64 n1 = std::min<qint64>(qint64(row) + hy - shiftY, rowsUsable - 1);
    if (n1 < n0) {
        if (r1 >= r0)
            zeroColumns();
        r0 = 0;
        r1 = -1;
        return;
    }
    const bool overlap = r1 >= r0 && n0 <= r1 && n1 >= r0;
    if (!overlap || std::abs(n0 - r0) + std::abs(n1 - r1) >= n1 - n0 + 1) {
        zeroColumns();
        addRows(n0, n1, 1);
    } else {
        if (n0 > r0)
            addRows(r0, n0 - 1, -1);
        else if (n0 < r0)
            addRows(n0, r0 - 1, 1);
        if (n1 > r1)
            addRows(r1 + 1, n1, 1);
        else if (n1 < r1)
            addRows(n1 + 1, r1, -1);
    }
    r0 = n0;
    r1 = n1;
}

// Each point's sum is the difference of two running sums along the columns, the one up to
// its first column and the one up to its last; both only move forwards.
template <class Acc>
void RunningBoxSums::pointSums(const std::vector<Acc> &cols, double *out, std::ptrdiff_t stride) const
{
    const Acc *c = cols.data();
    const double unit = std::ldexp(1.0, unitExp); // a power of two: scaling by it is exact
    const qint64 *firsts = layout->first.data(), *counts = layout->count.data();
    Acc below = 0, upTo = 0;
    qint64 iBelow = 0, iUpTo = 0;
    for (int k = 0; k < nPoints; ++k) {
        if (counts[k] == 0) {
            out[std::ptrdiff_t(k) * stride] = 0;
            continue;
        }
        for (const qint64 end = firsts[k] + counts[k]; iUpTo < end; ++iUpTo)
            upTo += c[iUpTo];
        for (; iBelow < firsts[k]; ++iBelow)
            below += c[iBelow];
        const Acc sum = upTo - below;
        if constexpr (std::is_same_v<Acc, Fixed>) {
            const bool small =
                sum >= std::numeric_limits<qint64>::min() && sum <= std::numeric_limits<qint64>::max();
            out[std::ptrdiff_t(k) * stride] = (small ? double(qint64(sum)) : double(sum)) * unit;
        } else {
            out[std::ptrdiff_t(k) * stride] = double(sum);
        }
    }
}

void RunningBoxSums::sums(double *out, std::ptrdiff_t stride)
{
    if (direct) {
        for (int k = 0; k < nPoints; ++k)
            out[std::ptrdiff_t(k) * stride] =
                f->boxSum(int(pointX0 + qint64(k) * pointStep), rowY, halfW, halfH);
    } else if (kind < 0 || layout->size == 0 || r1 < r0) {
        for (int k = 0; k < nPoints; ++k)
            out[std::ptrdiff_t(k) * stride] = 0;
    } else if (kind == 2) {
        pointSums(fixCols, out, stride);
    } else {
        pointSums(intCols, out, stride);
    }
}
