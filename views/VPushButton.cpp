/*
 * Paints a normal button and then draws the text of inner over it, turned by 90 degrees; the size
 * hints are inner's with width and height swapped.
 */
#include "views/VPushButton.h"
#include <QPainter>

VPushButton::VPushButton(QWidget *parent) : QPushButton(QString(), parent) {}

VPushButton::VPushButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

QSize VPushButton::sizeHint() const
{
    return inner.sizeHint().transposed();
}

QSize VPushButton::minimumSizeHint() const
{
    return inner.minimumSizeHint().transposed();
}

void VPushButton::paintEvent(QPaintEvent *e)
{
    QPushButton::paintEvent(e);
    QPainter p(this);
    p.setPen(Qt::black);
    p.rotate(90);
    p.drawText(QRect(0, -width(), height(), width()), Qt::AlignCenter, inner.text());
}
