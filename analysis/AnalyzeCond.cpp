#include "analysis/AnalyzeCond.h"
#include <QDebug>
#include <algorithm>
#include <climits>
#include <cmath>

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
    xStep = aXStep > 0 ? aXStep : 2 * xw + 1;
    yStep = aYStep > 0 ? aYStep : 2 * yw + 1;
    x0 = int(aArea.x());
    x1 = int(aArea.x() + aArea.width());
    y0 = int(aArea.y());
    y1 = int(aArea.y() + aArea.height());
    area = aArea;
    const int left = int(aArea.x());
    const int top = int(aArea.y());
    rect = QRect(QPoint(left, top), QPoint(left + int(aArea.width()) - 1, top + int(aArea.height()) - 1));
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    start();
}

void AnalyzeCond::start()
{
    x = x0 + xw;
    y = y0 + yw;
    newRow = true;
}

bool AnalyzeCond::next()
{
    newRow = false;
    x += xStep > 0 ? xStep : 1;
    if (x < x1)
        return true;
    newRow = true;
    x = x0 + xw;
    y += yStep > 0 ? yStep : 1;
    return y < y1;
}

void AnalyzeCond::fillBlock(double *array, double v) const
{
    if (!array)
        return;
    const int cx0 = std::max(0, x - xw), cx1 = std::min(w - 1, x + xw);
    const int cy0 = std::max(0, y - yw), cy1 = std::min(h - 1, y + yw);
    for (int r = cy0; r <= cy1; ++r)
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

int AnalyzeCond::pointsPerRow() const { return countAlong(x0, x1, xw, xStep); }
int AnalyzeCond::rows() const { return countAlong(y0, y1, yw, yStep); }
