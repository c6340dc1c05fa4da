#include "analysis/AnalyzeCond.h"
#include <QDebug>
#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// An area edge in 64 bits: a selection far outside any image (or not a number) must not
// overflow before the caller clips it to the image.
qint64 edge(double v)
{
    if (!std::isfinite(v))
        return 0;
    return qint64(std::clamp(v, -4e18, 4e18));
}

int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}
} // namespace

void AnalyzeCond::reset()
{
    w = h = xw = yw = x0 = x1 = y0 = y1 = x = y = 0;
    xStep = yStep = 1;
    newRow = true;
}

void AnalyzeCond::set(int aw, int ah, int axw, int ayw, QRectF aArea, int aXStep, int aYStep)
{
    if (axw < 0 || ayw < 0) {
        qDebug() << "AnalyzeCond: negative block half size" << axw << ayw << "taken as 0";
        axw = std::max(0, axw);
        ayw = std::max(0, ayw);
    }
    w = aw;
    h = ah;
    xw = axw;
    yw = ayw;
    // A step of 0 would never leave the row: treat it like "one block per point".
    xStep = aXStep > 0 ? aXStep : clampToInt(2 * qint64(xw) + 1);
    yStep = aYStep > 0 ? aYStep : clampToInt(2 * qint64(yw) + 1);
    x0 = clampToInt(edge(aArea.x()));
    x1 = clampToInt(edge(aArea.x() + aArea.width()));
    y0 = clampToInt(edge(aArea.y()));
    y1 = clampToInt(edge(aArea.y() + aArea.height()));
    area = aArea;
    rect = QRect(QPoint(x0, y0),
                 QPoint(clampToInt(edge(std::trunc(aArea.x()) + std::trunc(aArea.width())) - 1),
                        clampToInt(edge(std::trunc(aArea.y()) + std::trunc(aArea.height())) - 1)));
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    start();
}

void AnalyzeCond::start()
{
    x = clampToInt(qint64(x0) + xw);
    y = clampToInt(qint64(y0) + yw);
    newRow = true;
}

bool AnalyzeCond::next()
{
    // In 64 bits: an area that reaches the int limits ends its rows there instead of wrapping.
    newRow = false;
    const qint64 nx = qint64(x) + (xStep > 0 ? xStep : 1);
    if (nx < x1) {
        x = int(nx);
        return true;
    }
    newRow = true;
    x = clampToInt(qint64(x0) + xw);
    const qint64 ny = qint64(y) + (yStep > 0 ? yStep : 1);
    y = clampToInt(ny);
    return ny < y1;
}

void AnalyzeCond::fillBlock(double *array, double v) const
{
    if (!array)
        return;
    const qint64 cx0 = std::max<qint64>(0, qint64(x) - xw), cx1 = std::min<qint64>(w - 1, qint64(x) + xw);
    const qint64 cy0 = std::max<qint64>(0, qint64(y) - yw), cy1 = std::min<qint64>(h - 1, qint64(y) + yw);
    if (cx0 > cx1)
        return;
    for (qint64 r = cy0; r <= cy1; ++r)
        std::fill(array + qint64(r) * w + cx0, array + qint64(r) * w + cx1 + 1, v);
}

static int countAlong(int from, int to, int half, int step)
{
    if (step <= 0)
        step = 1;
    const qint64 span = qint64(to) - from - half - 1;
    const qint64 n = span < 0 ? 0 : span / step;
    return int(std::max<qint64>(1, std::min<qint64>(n + 1, INT_MAX)));
}

int AnalyzeCond::pointsPerRow() const
{
    return countAlong(x0, x1, xw, xStep);
}
int AnalyzeCond::rows() const
{
    return countAlong(y0, y1, yw, yStep);
}
