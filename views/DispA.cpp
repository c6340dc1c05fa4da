/*
 * Base widget behind every display. Each paint clears the widget to white and sets coord's screen
 * area to the widget size. It then emits drawImage1 and drawImage2 with the same painter, so
 * content handlers run before overlay handlers and must finish while the signal is being handled.
 * Mouse and wheel events are stored in mouse before their signal, so slots read the event from
 * there.
 */
#include "views/DispA.h"
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

DispA::DispA(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_MouseTracking);
}

void DispA::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    coord.setScreenArea(0, h, w, 0);
    p.fillRect(0, 0, w, h, Qt::white);
    emit drawImage1(&p);
    emit drawImage2(&p);
    p.end();
}

void DispA::mouseMoveEvent(QMouseEvent *e)
{
    // A move with Alt held is dropped entirely: the position is not recorded and no repaint
    // happens.
    if (e->modifiers() & Qt::AltModifier)
        return;
    mouse.recordMove(e);
    emit mouseMoved0();
    update();
}

void DispA::mousePressEvent(QMouseEvent *e)
{
    mouse.recordPress(e);
    emit mousePressed0();
}

void DispA::mouseReleaseEvent(QMouseEvent *e)
{
    mouse.recordRelease(e);
    emit mouseReleased0();
}

void DispA::mouseDoubleClickEvent(QMouseEvent *e)
{
    mouse.recordDoubleClick(e);
    emit mouseDoubleClicked0();
}

void DispA::wheelEvent(QWheelEvent *e)
{
    // angleDelta is in eighths of a degree and a notch is 15 degrees, so one notch of 120 gives 1
    // step; positive steps give a factor below 1.
    mouse.wheelSteps = e->angleDelta().y() * 0.125 / 15;
    mouse.zoomFactor = mouse.wheelSteps < 0 ? 1.1 : 1 / 1.1;
    emit wheelMoved0();
}

void DispA::setScreenMousePos(int x, int y)
{
    // prevPos is shifted first so that receivers of mouseMoved0 see the move as starting from the
    // old position, as a real move does.
    mouse.prevPos = mouse.pos;
    mouse.pos = QPoint(x, y);
    emit mouseMoved0();
    update();
}

// A position that does not map to a finite pixel (a NaN argument) leaves the cursor where it is.
static bool toPixel(double v, int &out)
{
    if (!std::isfinite(v) || std::abs(v) > 2e9)
        return false;
    out = int(v);
    return true;
}

void DispA::setRealMousePos(double x, double y)
{
    int sx, sy;
    if (!toPixel(coord.toScreenX(x), sx) || !toPixel(coord.toScreenY(y), sy)) {
        qDebug() << "setRealMousePos: position out of range" << x << y;
        return;
    }
    setScreenMousePos(sx, sy);
}
