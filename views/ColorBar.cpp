/*
 * Shows a vertical colour scale with two draggable cursors and labels for the minimum and maximum
 * values. Each change repaints a fixed-size pixmap, which draw1 stretches over the widget. A mouse
 * press picks the nearer cursor, moves drag it while emitting cBarUpdating, and release emits
 * cBarUpdated. The bar held in CurrentColorBar publishes its colour window for loader threads and
 * receives new value ranges from result maps through the hook that the constructor installs.
 */
#include "views/ColorBar.h"
#include "analysis/Analyzed2DRes.h"
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace
{
// Pixmap size in pixels: BarW across the bar and BarP rows along it, with one colour per row.
constexpr int BarW = 20;
constexpr int BarP = 600;

// A result map that changes its scale shows that range on the program-wide bar.
void showRangeOnCurrentBar(double lo, double hi)
{
    if (!CurrentColorBar)
        return;
    CurrentColorBar->minValue = lo;
    CurrentColorBar->maxValue = hi;
    CurrentColorBar->paintCBar();
}
} // namespace

ColorBar::ColorBar(QWidget *parent) : DispA(parent), pixmap(BarW, BarP)
{
    connect(this, &DispA::drawImage1, this, &ColorBar::draw1);
    connect(this, &DispA::mouseMoved0, this, &ColorBar::onMouseMoved);
    connect(this, &DispA::mousePressed0, this, &ColorBar::onMousePressed);
    connect(this, &DispA::mouseReleased0, this, &ColorBar::onMouseReleased);
    // Each bar installs the same function, so the hook updates whichever bar is current, or
    // nothing when none is.
    Analyzed2DRes::colorBarRangeUpdater = showRangeOnCurrentBar;
    paintCBar();
    update();
}

ColorBar::~ColorBar()
{
    // Nothing may render through a bar that is gone.
    if (CurrentColorBar == this)
        CurrentColorBar = nullptr;
}

ColorWindow ColorBar::window() const
{
    ColorWindow w;
    w.format = format;
    w.lowerCursor = lowerCursor;
    w.upperCursor = upperCursor;
    return w;
}

// n is how many bytes colorBytes filled, taken from the end pointer it returns. Three bytes give
// an RGB colour; any other count gives a grey from the first byte.
QColor ColorBar::colorOfValue(double x) const
{
    uchar b[3] = {0, 0, 0};
    const int n = int(colorBytes(x, b) - b);
    return n == 3 ? QColor(b[0], b[1], b[2]) : QColor(b[0], b[0], b[0]);
}

void ColorBar::publish() const
{
    publishColorWindow(window());
}

void ColorBar::paintCBar()
{
    // Loader threads render with the published copy, never with these live members.
    if (CurrentColorBar == this)
        publish();
    QPainter p(&pixmap);
    // Row d shows the value d / BarP counted from the bottom, so value 0 is the bottom row and the
    // top row is just below 1.
    for (int d = 0; d < BarP; ++d) {
        p.setPen(colorOfValue(double(d) / BarP));
        p.drawLine(0, BarP - 1 - d, BarW - 1, BarP - 1 - d);
    }
    p.setPen(QColor(0, 192, 255));
    // Cursors are fractions counted from the bottom. A cursor at 0.25 lies on row trunc(0.75 *
    // 600) = 450.
    for (double c : {upperCursor, lowerCursor}) {
        // Cursors dragged far off the bar have no line on it.
        const double row = std::trunc((1 - c) * BarP);
        if (row >= 0 && row < BarP)
            p.drawLine(0, int(row), BarW - 1, int(row));
    }
    p.setPen(QColor(0, 255, 192));
    const QFont font;
    const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    // Each label's box (centre, length along the bar, height across it) stays inside the
    // strip with a small margin, so the fitted font never reaches past the bar's edges.
    constexpr double Margin = 2, Across = BarW - 2 * Margin, Along = 92;
    QRectF top(BarW / 2.0, 2 * Margin + Along / 2, Along, Across);
    drawText.drawRotatedText(&p, 90, top, font, left, 1, QString::number(maxValue, 'g', 6), 10, false,
                             Qt::black);
    QRectF bottom(BarW / 2.0, BarP - 2 * Margin - Along / 2, Along, Across);
    drawText.drawRotatedText(&p, 90, bottom, font, right, 1, QString::number(minValue, 'g', 6), 10, false,
                             Qt::black);
    if (dragging) {
        QRectF mid(BarW / 2.0, BarP / 2.0, Along, Across);
        // Reads the cursor fraction as a value in the range: with a range of 0..200 and the cursor
        // at 0.25, the label shows 50.
        const double v = (maxValue - minValue) * *activeCursor + minValue;
        drawText.drawRotatedText(&p, 90, mid, font, right, 1, QString::number(v, 'g', 6), 10, false,
                                 Qt::black);
    }
    p.end();
    update();
}

void ColorBar::draw1(QPainter *p)
{
    p->drawPixmap(QRect(0, 0, width(), height()), pixmap);
}

QColor ColorBar::colorOfH(int h)
{
    const double f = height() > 0 ? std::clamp(double(h) / height(), 0.0, 1.0) : 0.0;
    return colorOfValue(f);
}

// The fraction of the height is measured upward from the bottom edge and is not clamped. With H =
// 600, y = 150 gives 0.75, and a point above the widget gives more than 1.
bool ColorBar::cursorFraction(double &f) const
{
    const int H = height();
    if (H <= 0)
        return false;
    f = double(H - mouse.pos.y()) / H;
    return true;
}

void ColorBar::onMousePressed()
{
    double f;
    if (cursorFraction(f)) {
        const double dl = std::abs(lowerCursor - f);
        const double du = std::abs(upperCursor - f);
        // A press exactly midway between the cursors, or on both when they coincide, starts no
        // drag.
        if (dl > du) {
            activeCursor = &upperCursor;
            dragging = true;
        } else if (du > dl) {
            activeCursor = &lowerCursor;
            dragging = true;
        }
    }
    paintCBar();
}

void ColorBar::onMouseMoved()
{
    if (!mouse.pressed)
        return;
    double f;
    if (dragging && cursorFraction(f)) {
        *activeCursor = f;
        paintCBar();
    }
    update();
    // Emitted on every move with the button down, even when no cursor is being dragged.
    emit cBarUpdating();
}

void ColorBar::onMouseReleased()
{
    emit cBarUpdated();
    dragging = false;
}
