/*
 * Draws a non-owned image through the view rectangle viewX, viewY, viewW, viewH (image pixels),
 * stretched over the whole widget. It wires the base widget's signals to its own slots: moves
 * report the image point under the cursor, the wheel zooms about that point, and presses and
 * releases repaint. The view starts empty, so resetView has to run once an image is set.
 */
#include "views/ProcDispA.h"
#include <QImage>
#include <QPainter>

ProcDispA::ProcDispA(QWidget *parent) : DispA(parent)
{
    connect(this, &DispA::drawImage1, this, &ProcDispA::drawOnScreen);
    connect(this, &DispA::mouseMoved0, this, &ProcDispA::onMouseMoved);
    connect(this, &DispA::mousePressed0, this, &ProcDispA::onMousePressed);
    connect(this, &DispA::mouseReleased0, this, &ProcDispA::onMouseReleased);
    connect(this, &DispA::wheelMoved0, this, &ProcDispA::onWheelMoved);
}

void ProcDispA::resetView()
{
    if (!image)
        return;
    viewX = 0;
    viewY = 0;
    viewW = image->width();
    viewH = image->height();
    update();
}

void ProcDispA::drawOnScreen(QPainter *p)
{
    if (!image)
        return;
    const int W = width(), H = height();
    // An empty side of the view stands for the rest of the image from its corner.
    QRectF src(viewX, viewY, viewW, viewH);
    if (src.width() <= 0)
        src.setWidth(image->width() - src.x());
    if (src.height() <= 0)
        src.setHeight(image->height() - src.y());
    p->drawImage(QRectF(0, 0, W, H), *image, src);
    coord.setScreenArea(0, 0, W, H);
    coord.setRealArea(viewX, viewY, viewX + viewW, viewY + viewH);
}

void ProcDispA::onMousePressed()
{
    update();
}

void ProcDispA::onMouseReleased()
{
    update();
}

void ProcDispA::onMouseMoved()
{
    const int W = width(), H = height();
    if (W > 0 && H > 0)
        emit mouseMoved(viewX + double(mouse.pos.x()) / W * viewW, viewY + double(mouse.pos.y()) / H * viewH);
    update();
}

void ProcDispA::onWheelMoved()
{
    const int W = width(), H = height();
    if (!zoomEnabled || W <= 0 || H <= 0)
        return;
    const double f = mouse.zoomFactor;
    const double rx = double(mouse.pos.x()) / W, ry = double(mouse.pos.y()) / H;
    const double newW = viewW * f, newH = viewH * f;
    // The image point under the cursor, viewX + viewW * rx, stays in place: viewX 0, viewW 100, rx
    // 0.25 and f 0.5 give viewW 50 and viewX 12.5, and 12.5 + 50 * 0.25 is still 25.
    viewX = viewX + viewW * rx - newW * rx;
    viewY = viewY + viewH * ry - newH * ry;
    viewW = newW;
    viewH = newH;
    update();
}
