#include "imaging/RunningBoxSums.h"
#include "imaging/TiffData.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

void RunningBoxSums::setFrame(const TiffData *frame, int hw, int vw, int xFirst, int xStep, int points)
{
    f = frame;
    kind = -1;
    runs.clear();
    columns = 0;
    r0 = 0;
    r1 = -1;
    direct = false;
    rowY = 0;
    halfW = hw;
    halfH = vw;
    pointX0 = xFirst;
    pointStep = std::max(1, xStep);
    first.assign(size_t(std::max(0, points)), 0);
    count.assign(size_t(std::max(0, points)), 0);
    if (!f)
        return;
    switch (f->pixelType) {
    case TiffU16:
    case RawU16: kind = 0; break;
    case RawU32: kind = 1; break;
    case Float32: kind = 2; break;
    case NoData: return;
    }
    hy = std::abs(qint64(vw));
    shiftY = f->shiftY;
    rowsUsable = std::min<qint64>(f->height, f->rows.size());
    const qint64 width = f->width;
    if (rowsUsable <= 0 || width <= 0) {
        kind = -1;
        return;
    }
    // Each point's columns, clipped to the frame; overlapping or touching ones share sums.
    const qint64 hx = std::abs(qint64(hw));
    for (int k = 0; k < points; ++k) {
        const qint64 x = qint64(xFirst) + qint64(k) * pointStep - f->shiftX;
        const qint64 a = std::max<qint64>(x - hx, 0), b = std::min<qint64>(x + hx, width - 1);
        if (b < a)
            continue;
        if (!runs.empty() && a <= runs.back().start + runs.back().length) {
            Run &r = runs.back();
            if (b >= r.start + r.length) {
                columns += b - r.start + 1 - r.length;
                r.length = b - r.start + 1;
            }
            first[size_t(k)] = r.offset + (a - r.start);
        } else {
            runs.push_back({a, b - a + 1, columns});
            first[size_t(k)] = columns;
            columns += b - a + 1;
        }
        count[size_t(k)] = b - a + 1;
    }
    if (kind == 2)
        realCols.assign(size_t(columns), 0);
    else
        intCols.assign(size_t(columns), 0);
}

template <class T, class Acc>
void RunningBoxSums::addRows(std::vector<Acc> &cols, qint64 from, qint64 to, int sign) const
{
    Acc *c = cols.data();
    for (qint64 j = from; j <= to; ++j) {
        const T *row = static_cast<const T *>(f->rows.at(int(j)));
        for (const Run &r : runs) {
            const T *p = row + r.start;
            Acc *q = c + r.offset;
            if (sign > 0)
                for (qint64 i = 0; i < r.length; ++i)
                    q[i] += Acc(p[i]);
            else
                for (qint64 i = 0; i < r.length; ++i)
                    q[i] -= Acc(p[i]);
        }
    }
}

void RunningBoxSums::addRows(qint64 from, qint64 to, int sign)
{
    switch (kind) {
    case 0: addRows<quint16>(intCols, from, to, sign); break;
    case 1: addRows<quint32>(intCols, from, to, sign); break;
    case 2: addRows<float>(realCols, from, to, sign); break;
    default: break;
    }
}

void RunningBoxSums::zeroColumns()
{
    std::fill(intCols.begin(), intCols.end(), 0);
    std::fill(realCols.begin(), realCols.end(), 0);
}

void RunningBoxSums::setRow(int row)
{
    rowY = row;
    if (kind < 0 || columns == 0 || direct)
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

template <class Acc>
bool RunningBoxSums::pointSums(const std::vector<Acc> &cols, std::vector<Acc> &prefix, double *out,
                               std::ptrdiff_t stride)
{
    prefix.resize(size_t(columns) + 1);
    Acc s = 0;
    prefix[0] = 0;
    for (qint64 j = 0; j < columns; ++j) {
        s += cols[size_t(j)];
        prefix[size_t(j) + 1] = s;
    }
    if constexpr (!std::is_integral_v<Acc>)
        if (!std::isfinite(s))
            return false;
    const size_t n = first.size();
    for (size_t k = 0; k < n; ++k)
        out[std::ptrdiff_t(k) * stride] =
            count[k] > 0 ? double(prefix[size_t(first[k] + count[k])] - prefix[size_t(first[k])]) : 0.0;
    return true;
}

void RunningBoxSums::sums(double *out, std::ptrdiff_t stride)
{
    const size_t n = first.size();
    bool done = false;
    if (!direct) {
        if (kind < 0 || columns == 0 || r1 < r0) {
            for (size_t k = 0; k < n; ++k)
                out[std::ptrdiff_t(k) * stride] = 0;
            return;
        }
        done = kind == 2 ? pointSums(realCols, realPrefix, out, stride) : pointSums(intCols, intPrefix, out, stride);
        // A pixel that is not finite would spoil every running sum it passed through: this
        // frame is summed point by point from now on.
        direct = !done;
    }
    if (!done)
        for (size_t k = 0; k < n; ++k)
            out[std::ptrdiff_t(k) * stride] = f->boxSum(int(pointX0 + qint64(k) * pointStep), rowY, halfW, halfH);
}
