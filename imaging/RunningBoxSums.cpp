#include "imaging/RunningBoxSums.h"
#include "imaging/TiffData.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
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
    if (kind == 2)
        realCols.assign(size_t(layout->size), 0);
    else
        intCols.assign(size_t(layout->size), 0);
}

template <class T, class Acc>
void RunningBoxSums::addRows(std::vector<Acc> &cols, qint64 from, qint64 to, int sign) const
{
    Acc *c = cols.data();
    for (qint64 j = from; j <= to; ++j) {
        const T *row = static_cast<const T *>(f->rows.at(int(j)));
        for (const Run &r : layout->runs) {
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
    case 0:
        addRows<quint16>(intCols, from, to, sign);
        break;
    case 1:
        addRows<quint32>(intCols, from, to, sign);
        break;
    case 2:
        addRows<float>(realCols, from, to, sign);
        break;
    default:
        break;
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
bool RunningBoxSums::pointSums(const std::vector<Acc> &cols, double *out, std::ptrdiff_t stride) const
{
    const Acc *c = cols.data();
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
        out[std::ptrdiff_t(k) * stride] = double(upTo - below);
    }
    if constexpr (!std::is_integral_v<Acc>)
        return std::isfinite(upTo); // the sum over every column
    return true;
}

void RunningBoxSums::sums(double *out, std::ptrdiff_t stride)
{
    bool done = false;
    if (!direct) {
        if (kind < 0 || layout->size == 0 || r1 < r0) {
            for (int k = 0; k < nPoints; ++k)
                out[std::ptrdiff_t(k) * stride] = 0;
            return;
        }
        done = kind == 2 ? pointSums(realCols, out, stride) : pointSums(intCols, out, stride);
        // A pixel that is not finite would spoil every running sum it passed through: this
        // frame is summed point by point from now on.
        direct = !done;
    }
    if (!done)
        for (int k = 0; k < nPoints; ++k)
            out[std::ptrdiff_t(k) * stride] =
                f->boxSum(int(pointX0 + qint64(k) * pointStep), rowY, halfW, halfH);
}
