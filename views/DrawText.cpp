/*
 * Fits text to rectangles by measuring it at 10 points and scaling the point size by the ratio of
 * rectangle to measured box. drawTextInRect does the drawing for rotated text, text rows,
 * label-value rows and the check box label. fitFontSize gives the per-text size that commonRowSize
 * reduces to one size shared by a set of rows. Rectangles passed by reference are normalised, and
 * the row functions advance them. drawnRects only grows through addDrawnRect and is queried by
 * overlapsDrawn.
 */
#include "views/DrawText.h"
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

DrawText::DrawText(QObject *parent) : QObject(parent) {}

namespace
{
// A zero side of the rectangle counts as a ratio of 1.
double ratio(double measured, double side)
{
    return side == 0 ? 1 : measured / side;
}

// Sizes that are not finite or lie outside (0, 1e6) are refused; this covers a zero or negative
// rectangle and a ratio blown up by a division.
bool usableSize(double s)
{
    return s > 0 && std::isfinite(s) && s < 1e6;
}
} // namespace

QRectF DrawText::drawTextInRect(QPainter *p, QRectF &rect, QFont font, int flags, int fit, QString text,
                                double maxPointSize)
{
    rect = rect.normalized();
    QRectF measured;
    QFont f = font;
    if (fit == 1) {
        f.setPointSizeF(10);
        p->setFont(f);
        // The 5000-pixel box only bounds wrapping, so the result is the text's natural size at 10
        // points.
        measured = p->boundingRect(QRectF(0, 0, 5000, 5000), flags, text);
        const double rw = measured.width() == 0 ? 1 : rect.width() / measured.width();
        const double rh = measured.height() == 0 ? 1 : rect.height() / measured.height();
        // The tighter side decides: text measuring 80 x 15 at 10 points in a 40 x 30 rectangle
        // gives ratios 0.5 and 2, so the size is 5 points.
        const double fitted = 10 * std::min(rw, rh);
        const double size = (maxPointSize > 0 && maxPointSize < fitted) ? maxPointSize : fitted;
        // A degenerate rectangle leaves no room for any text.
        if (!usableSize(size)) {
            p->setFont(font);
            return measured;
        }
        f.setPointSizeF(size);
        // Hinted glyphs are relatively wider at small sizes than at 10 points: shrink in
        // steps until the text really fits (bounded, so odd fonts cannot make it spin).
        p->setFont(f);
        for (int i = 0; i < 20; ++i) {
            const QRectF b = p->boundingRect(QRectF(0, 0, 5000, 5000), flags, text);
            const double smaller = f.pointSizeF() * 0.95;
            // Twenty steps of 5% reach at most about 36% of the fitted size.
            if ((b.width() <= rect.width() && b.height() <= rect.height()) || !usableSize(smaller))
                break;
            f.setPointSizeF(smaller);
            p->setFont(f);
        }
    }
    // With fit other than 1 the font is drawn as given and measured stays empty.
    p->setFont(f);
    p->drawText(rect, flags, text);
    // The caller's font is put back on the painter so the fitted size does not carry over into
    // later drawing.
    p->setFont(font);
    return measured;
}

QRectF DrawText::drawRotatedText(QPainter *p, double angle, QRectF &rect, QFont font, int flags, int fit,
                                 QString text, double maxPointSize, bool background, QColor backgroundColor)
{
    rect = rect.normalized();
    // The corner is rotated by the opposite angle into the rotated painter's frame, so the box
    // centred on it appears at that corner on screen.
    const double a = -angle / 180 * 3.141592653;
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    QRectF box(x * std::cos(a) - y * std::sin(a) - w / 2, x * std::sin(a) + y * std::cos(a) - h / 2, w, h);
    p->rotate(angle);
    if (background)
        p->fillRect(box, backgroundColor);
    const QRectF r = drawTextInRect(p, box, font, flags, fit, text, maxPointSize);
    p->setFont(font);
    // Rotating back undoes only this rotation, so the painter returns to the transform it had
    // before.
    p->rotate(-angle);
    return r;
}

double DrawText::fitFontSize(QPainter *p, QRectF &rect, QFont font, int flags, QString text)
{
    rect = rect.normalized();
    // The size is measured with the application font at 10 points, not with the given font; the
    // given font is only put back on the painter.
    QFont f = QGuiApplication::font();
    f.setPointSizeF(10);
    p->setFont(f);
    const QRectF b = p->boundingRect(QRectF(0, 0, 1000, 1000), flags, text);
    p->setFont(font);
    // A 100 x 12 measure in a 50 x 24 rectangle gives ratios 2 and 0.5, so r is 2 and the size is
    // 10 / 2 = 5 points.
    const double r = std::max(ratio(b.width(), rect.width()), ratio(b.height(), rect.height()));
    return r == 0 ? 10 : 10 / r;
}

QRectF DrawText::measureText(QPainter *p, QRectF &rect, QFont &font, int flags, int fit, QString text)
{
    rect = rect.normalized();
    // Measured with the painter's current font, before font is applied.
    const QRectF b = p->boundingRect(QRectF(0, 0, 1000, 1000), flags, text);
    const double oldSize = font.pointSizeF();
    if (fit == 1 && oldSize > 0) {
        const double r = std::max(ratio(b.width(), rect.width()), ratio(b.height(), rect.height()));
        // The fitted size is truncated to whole points. A font whose point size is not positive is
        // neither fitted nor restored.
        const double s = r == 0 ? oldSize : std::trunc(oldSize / r);
        if (usableSize(s))
            font.setPointSizeF(s);
    }
    p->setFont(font);
    const QRectF result = p->boundingRect(rect, flags, text);
    if (oldSize > 0)
        font.setPointSizeF(oldSize);
    p->setFont(font);
    return result;
}

double DrawText::commonRowSize(QPainter *p, QRectF &rect, QFont &font, const QStringList &texts)
{
    // An empty list yields this large start value.
    double s = 100000;
    for (const QString &t : texts)
        s = std::min(s, fitFontSize(p, rect, font, Qt::AlignLeft | Qt::AlignVCenter, t));
    return s;
}

void DrawText::drawTextRows(QPainter *p, QRectF &rect, double dx, double dy, QFont &font, int flags, int fit,
                            QStringList texts, double maxPointSize)
{
    if (fit == 0) {
        const double s = commonRowSize(p, rect, font, texts);
        // Uses 90% of the smallest fitting size, truncated and at least 1: sizes 12.4 and 8 give 7
        // points, and the caller's font keeps this size.
        font.setPointSize(std::max(1, int(std::min(0.9 * s, 1e6))));
    }
    for (const QString &t : texts) {
        drawTextInRect(p, rect, font, flags, fit, t, maxPointSize);
        // rect moves by (dx, dy) after each row and is left one step past the last row.
        rect.translate(dx, dy);
    }
}

void DrawText::drawLabelValueRows(QPainter *p, QRectF &rect, double dx, double dy, QFont &font,
                                  QStringList labels, QStringList values, double maxPointSize)
{
    // Sizing on label plus value leaves room for both on one row, since they share its rectangle
    // from opposite ends.
    QStringList joined;
    for (int i = 0; i < labels.size(); ++i)
        joined << labels.at(i) + values.value(i);
    const double s = commonRowSize(p, rect, font, joined);
    font.setPointSize(std::max(1, int(std::min(0.9 * s, 1e6))));
    for (int i = 0; i < labels.size(); ++i) {
        drawTextInRect(p, rect, font, Qt::AlignLeft | Qt::AlignVCenter, 0, labels.at(i), maxPointSize);
        // A missing value draws nothing rather than reading past the list.
        drawTextInRect(p, rect, font, Qt::AlignRight | Qt::AlignVCenter, 0, values.value(i), maxPointSize);
        rect.translate(dx, dy);
    }
}

void DrawText::drawBox(QPainter *p, bool on, QString label, int x, int width, int y, int size)
{
    // The box's bottom edge is at y; the border is one pixel smaller so it stays on the fill.
    p->fillRect(QRect(x, y - size, size, size), on ? boxOnColor : boxOffColor);
    p->setPen(boxBorderColor);
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRect(x, y - size, size - 1, size - 1));
    p->setPen(labelColor);
    // The label starts 0.2 box sizes to the right of the box and takes 90% of its height.
    QRectF r(x + 1.2 * size, y - 0.95 * size, width - 1.2 * size, 0.9 * size);
    drawTextInRect(p, r, QGuiApplication::font(), Qt::AlignLeft | Qt::AlignVCenter, 1, label, -1);
}

bool DrawText::isInBox(QMouseEvent *e, int x, int y, int size)
{
    const QPointF pos = e->position();
    // The bounds are strict, so a point on the box's edge counts as outside.
    return x < pos.x() && pos.x() < x + size && y - size < pos.y() && pos.y() < y;
}

bool DrawText::overlapsDrawn(QRectF &rect)
{
    // Any intersection with a recorded rectangle counts, and the list is never cleared here.
    return std::any_of(drawnRects.cbegin(), drawnRects.cend(),
                       [&](const QRectF &r) { return r.intersects(rect); });
}

void DrawText::addDrawnRect(const QRectF &rect)
{
    drawnRects.append(rect);
}
