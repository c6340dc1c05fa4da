/*
 * Draws the row or column profile as a polyline with a cursor line, inside the paint pass that
 * DispA runs. The constructor turns zoom and pan off and hooks draw to drawImage1. Each call maps
 * the profile's bounds onto the whole widget, with positions shifted by the offset when it is in
 * use, and swaps the axes when vertical is 1.
 */
#include "views/CrossSView.h"
#include <QPainter>
#include <QPolygon>
#include <cmath>

CrossSView::CrossSView(QWidget *parent) : DispA(parent)
{
    zoomEnabled = false;
    panEnabled = false;
    connect(this, &DispA::drawImage1, this, &CrossSView::draw);
}

namespace
{
// Pixels far outside the widget or not finite (NaN or infinite values in a profile) are
// left out instead of being converted to an integer.
bool toPixel(double v, int &out)
{
    if (!std::isfinite(v) || std::abs(v) > 1e9)
        return false;
    out = int(v);
    return true;
}
} // namespace

void CrossSView::draw(QPainter *p)
{
    const int W = width(), H = height();
    plotCoord.setScreenArea(0, H, W, 0);
    const int n = profile.size();
    if (n == 0)
        return;
    // Only positions are shifted by the offset, and only when offsetInUse is set; values are never
    // shifted.
    const double off = profile.offsetInUse ? profile.offset : 0;
    const bool vert = vertical == 1;
    if (vert)
        plotCoord.setRealArea(profile.minY, profile.minX - off, profile.maxY, profile.maxX - off);
    else
        plotCoord.setRealArea(profile.minX - off, profile.minY, profile.maxX - off, profile.maxY);
    QPolygon line;
    line.reserve(n);
    // A point that does not map to a finite pixel is skipped, so the polyline joins its neighbours
    // directly; if every point is skipped, nothing is drawn.
    for (const QPointF &pt : profile.points) {
        const double pos = pt.x() - off, val = pt.y();
        int sx, sy;
        const bool ok = vert ? toPixel(plotCoord.toScreenX(val), sx) && toPixel(plotCoord.toScreenY(pos), sy)
                             : toPixel(plotCoord.toScreenX(pos), sx) && toPixel(plotCoord.toScreenY(val), sy);
        if (ok)
            line << QPoint(sx, sy);
    }
    p->drawPolyline(line);
    p->setPen(QColor(192, 192, 0));
    // The cursor is a position, so it lies across the y axis in vertical mode and across the x
    // axis otherwise; it is mapped without the offset shift.
    int c;
    if (vert) {
        if (toPixel(plotCoord.toScreenY(cursor), c))
            p->drawLine(0, c, W, c);
    } else if (toPixel(plotCoord.toScreenX(cursor), c)) {
        p->drawLine(c, 0, c, H);
    }
}
