/*
 * Shows a frame's display image or an overlay map by copying the view window (viewX, viewY, viewW,
 * viewH, in image pixels) onto the whole widget. It turns the base's mouse signals into selection,
 * panning, band zoom and wheel zoom on that window. Before drawing, a repaint copies the shown
 * value range into a colour bar when one is attached. The selection is kept in image pixels and
 * made positive on release; setRealMousePos passes an exact image position along the same
 * mouseMoved path as a real move. Point-mask files are read into a byte grid.
 */
#include "views/ImgDispA.h"
#include "analysis/Analyzed2DRes.h"
#include "core/Globals.h"
#include "core/NumberText.h"
#include "core/TextItems.h"
#include "imaging/TiffData.h"
#include "views/ColorBar.h"
#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <cmath>

ImgDispA::ImgDispA(QWidget *parent) : DispA(parent)
{
    connect(this, SIGNAL(drawImage1(QPainter *)), this, SLOT(drawImage(QPainter *)));
    connect(this, SIGNAL(mouseMoved0()), this, SLOT(onMouseMoved()));
    connect(this, SIGNAL(mousePressed0()), this, SLOT(onMousePressed()));
    connect(this, SIGNAL(mouseReleased0()), this, SLOT(onMouseReleased()));
    connect(this, SIGNAL(wheelMoved0()), this, SLOT(onWheelMoved()));
}

QImage *ImgDispA::frameImage() const
{
    // Reads the frame's display image at each call, so a re-rendered image is picked up; image
    // only tells whether a frame is shown.
    return (data && image) ? data->displayImage.get() : nullptr;
}

void ImgDispA::showData(TiffData *d)
{
    data = d;
    if (!d) {
        image = nullptr; // nothing may point into a frame that is gone
        update();
        return;
    }
    if (!d->displayImage)
        d->makeImage();
    image = d->displayImage.get();
    update();
    // The view window is reset only while it is unset, so later frames keep the current zoom and
    // pan.
    if (viewW == 0)
        resetImageViewWindow();
    update();
}

void ImgDispA::updateColorBar(TiffData *frame)
{
    if (!frame || !frame->colorBar)
        return;
    frame->colorBar->minValue = frame->minValue;
    frame->colorBar->maxValue = frame->maxValue;
    frame->colorBar->paintCBar();
}

void ImgDispA::resetImageViewWindow()
{
    if (!data)
        return;
    const double iw = data->width, ih = data->height;
    const double W = width(), H = height();
    if (W < 1 || H < 1) { // not laid out yet: show the image as it is
        viewX = viewY = 0;
        viewW = iw;
        viewH = ih;
        update();
        return;
    }
    const double sx = iw < 1 ? 1 : W / iw;
    const double sy = ih < 1 ? 1 : H / ih;
    // Example: a 100 x 50 image in a 400 x 400 widget gives sx 4 and sy 8. By default the width is
    // fitted and g = (400*100/400 - 50)/2 = 25, leaving 25 rows of margin above and below. With
    // resetMax the height is fitted instead: g = -25, so the middle 50 columns fill the widget.
    const bool fitWidth = resetMax ? sx > sy : sx <= sy;
    if (fitWidth) {
        const double g = (H * iw / W - ih) / 2;
        viewX = 0;
        viewY = -g;
        viewW = iw;
        viewH = ih + 2 * g;
    } else {
        const double g = (W * ih / H - iw) / 2;
        viewX = -g;
        viewY = 0;
        viewW = iw + 2 * g;
        viewH = ih;
    }
    update();
}

void ImgDispA::drawImage(QPainter *p)
{
    const double W = p->device()->width(), H = p->device()->height();
    // The mapping follows the view window also while nothing is shown (after a new load, or
    // a map without an image): the base's upward screen area would mirror every read-out
    // and overlay.
    if (viewW != 0 && viewH != 0) {
        coord.setScreenArea(0, 0, W, H);
        coord.setRealArea(viewX, viewY, viewX + viewW, viewY + viewH);
    }
    QImage *src = nullptr;
    // The overlay path needs a made image and puts its render range into the current colour bar;
    // the frame path updates the frame's own colour bar.
    if (showOverLayer) {
        if (!overLayer || !overLayer->imageMade || !overLayer->image)
            return;
        if (CurrentColorBar) {
            double lo, hi;
            overLayer->renderRange(lo, hi);
            CurrentColorBar->minValue = lo;
            CurrentColorBar->maxValue = hi;
            CurrentColorBar->paintCBar();
        }
        src = overLayer->image.get();
    } else {
        src = frameImage();
        if (!src)
            return;
        updateColorBar(data);
    }
    // The view window is used as the source rectangle, so zoom and pan need no transform on the
    // painter.
    p->drawImage(QRectF(0, 0, W, H), *src, QRectF(viewX, viewY, viewW, viewH));
}

double ImgDispA::imageX(double px) const
{
    // Maps a widget pixel to an image pixel through the view window: with viewX -25, viewW 150 and
    // width 400, pixel 200 is image x 50.
    return viewX + px / width() * viewW;
}
double ImgDispA::imageY(double py) const
{
    return viewY + py / height() * viewH;
}

int ImgDispA::pressMode() const
{
    return MouseC::mouseMode(mouse.pressButton, mouse.pressModifiers);
}

void ImgDispA::onMousePressed()
{
    const int mode = pressMode();
    // Modes 0 and 2 start a band of zero size at the press point and keep the previous band for
    // recallOldSelectedArea; mode 8 drops the selection and announces it.
    if (mode == 0 || mode == 2) {
        selecting = true;
        oldSelX = selX;
        oldSelY = selY;
        oldSelW = selW;
        oldSelH = selH;
        selX = imageX(mouse.pos.x());
        selY = imageY(mouse.pos.y());
        selW = selH = 0;
    } else if (mode == 8) {
        selecting = false;
        areaSelected = false;
        selX = selY = selW = selH = 0;
        emit mouseRPressed();
    }
    update();
}

void ImgDispA::onMouseMoved()
{
    if (mouse.pressed) {
        // A pending exact position from setRealMousePos is dropped while a button is held.
        exactPending = false;
        if (!frameImage())
            return;
        const int mode = pressMode();
        if (mode == 0 || mode == 2) {
            // The band may have negative width or height while dragging; onMouseReleased makes
            // them positive.
            selW = imageX(mouse.pos.x()) - selX;
            selH = imageY(mouse.pos.y()) - selY;
        } else if (mode == 1 && panEnabled) {
            // The window moves against the mouse so the image follows it: dragging 40 pixels right
            // in a 400-pixel widget with viewW 100 lowers viewX by 10.
            viewX += viewW * (mouse.prevPos.x() - mouse.pos.x()) / width();
            viewY += viewH * (mouse.prevPos.y() - mouse.pos.y()) / height();
        }
        update();
        return;
    }
    if (exactPending) {
        exactPending = false;
        emit mouseMoved(exactX, exactY);
    } else {
        emit mouseMoved(imageX(mouse.pos.x()), imageY(mouse.pos.y()));
    }
    update();
}

void ImgDispA::onMouseReleased()
{
    const int mode = pressMode();
    if ((mode == 0 || mode == 2) && selecting) {
        selecting = false;
        // A click without a drag (zero width or height) selects nothing new.
        if (selW != 0 && selH != 0) {
            // For example, selX 50 with selW -20 becomes selX 30 with selW 20.
            if (selW < 0) {
                selX += selW;
                selW = -selW;
            }
            if (selH < 0) {
                selY += selH;
                selH = -selH;
            }
            areaSelected = true;
            emit newAreaSelected();
            // Mode 2 also zooms the view to the band.
            if (mode == 2) {
                viewX = selX;
                viewY = selY;
                viewW = selW;
                viewH = selH;
            }
        }
    }
    update();
}

void ImgDispA::onWheelMoved()
{
    if (!zoomEnabled)
        return;
    const double f = mouse.zoomFactor;
    const double W = width(), H = height();
    // A factor that is not positive (or is NaN), or a widget not yet laid out, would give an
    // unusable window.
    if (!(f > 0) || W < 1 || H < 1)
        return;
    const double px = mouse.pos.x(), py = mouse.pos.y();
    double nw = viewW * f, nh = viewH * f;
    // In the outer tenth at the left or right only the height is zoomed, and in the outer tenth at
    // the top or bottom only the width; at a corner the left or right rule wins.
    if (px < 0.1 * W || px > 0.9 * W)
        nw = viewW;
    else if (py < 0.1 * H || py > 0.9 * H)
        nh = viewH;
    const double rx = px / W, ry = py / H;
    // The image point under the mouse stays in place: with viewX 0, viewW 100, the mouse at
    // mid-width and factor 1/1.1, nw is about 90.9 and viewX becomes 50 - 45.45 = 4.55.
    viewX = viewX + viewW * rx - nw * rx;
    viewY = viewY + viewH * ry - nh * ry;
    viewW = nw;
    viewH = nh;
    update();
}

void ImgDispA::setRealMousePos(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        qDebug() << "setRealMousePos: position out of range" << x << y;
        return;
    }
    // The pixel is only where the cursor is drawn; the position reported is exact, and it
    // does not depend on a mapping that exists only after the first paint.
    mouse.prevPos = mouse.pos;
    const double sx = viewW != 0 ? (x - viewX) / viewW * width() : 0;
    const double sy = viewH != 0 ? (y - viewY) / viewH * height() : 0;
    auto toInt = [](double v) { return std::isfinite(v) ? int(qBound(-2e9, v, 2e9)) : 0; };
    // Clamped to plus or minus 2e9 so the conversion to int is defined; an unset window puts the
    // cursor at 0.
    mouse.pos = QPoint(toInt(sx), toInt(sy));
    // mouseMoved0 reaches onMouseMoved on this same object and thread, so it runs during the emit
    // and reports exactX and exactY. The flag is cleared afterwards so it cannot carry over to a
    // later move.
    exactPending = true;
    exactX = x;
    exactY = y;
    emit mouseMoved0();
    exactPending = false;
    update();
}

void ImgDispA::setSelectedArea(int x1, int y1, int x2, int y2)
{
    selX = x1;
    selY = y1;
    // The differences are taken in double so extreme corners cannot overflow int.
    selW = double(x2) - x1;
    selH = double(y2) - y1;
    areaSelected = true;
    update();
}

void ImgDispA::setViewWAsSelectedArea()
{
    if (!areaSelected)
        return;
    viewX = selX;
    viewY = selY;
    viewW = selW;
    viewH = selH;
    update();
}

void ImgDispA::recallOldSelectedArea()
{
    // Restores the band saved at the last press, without repainting and without changing
    // areaSelected.
    selX = oldSelX;
    selY = oldSelY;
    selW = oldSelW;
    selH = oldSelH;
}

QImage *ImgDispA::currentImage()
{
    // The overlay's image is returned even before imageMade is set; drawImage checks this, but
    // this method does not.
    if (showOverLayer)
        return overLayer ? overLayer->image.get() : nullptr;
    return frameImage();
}

QImage ImgDispA::visibleImage()
{
    const QImage *src = currentImage();
    if (!src)
        return QImage();
    const double lim = 1e9;
    const double x0 = viewX, y0 = viewY, x1 = viewX + viewW, y1 = viewY + viewH;
    for (double v : {x0, y0, x1, y1})
        if (!std::isfinite(v) || std::abs(v) > lim) {
            qDebug() << "visibleImage: view window out of range";
            return QImage();
        }
    // Corners are truncated toward zero and both ends are counted: a window from -25 to 125 by 0
    // to 50 gives 151 x 51. QImage::copy fills the parts outside the image with zeros.
    const qint64 ix0 = qint64(x0), iy0 = qint64(y0), ix1 = qint64(x1), iy1 = qint64(y1);
    const qint64 w = std::abs(ix1 - ix0) + 1, h = std::abs(iy1 - iy0) + 1;
    if (w * h > MaxVisiblePixels) {
        qDebug() << "visibleImage: view window too large" << w << "x" << h;
        return QImage();
    }
    return src->copy(int(std::min(ix0, ix1)), int(std::min(iy0, iy1)), int(w), int(h));
}

bool ImgDispA::inSelectedArea(int x, int y) const
{
    // With no selection every point counts as inside; the bounds are inclusive on all sides.
    if (!areaSelected)
        return true;
    return selX <= x && x <= selX + selW && selY <= y && y <= selY + selH;
}

bool PointMask::loadPointMask(const QString &fileName, int mode)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't Open" << fileName;
        return false;
    }
    // Sizes are multiplied in 64 bits so large dimensions cannot wrap before the MaxPixels check.
    auto cells = [](qint64 w, qint64 h) { return w * h; };
    // Mode 0 starts from an all-zero grid of the current size; modes 1 and 2 edit the existing
    // cells.
    if (mode == 0) {
        if (width >= 0 && height >= 0 && cells(width, height) <= TiffData::MaxPixels)
            bits.assign(size_t(cells(width, height)), 0);
        else
            bits.clear();
    }
    QTextStream in(&f);
    QString line;
    QStringList items;
    while (in.readLineInto(&line)) {
        // A size line resizes and clears the grid whatever the mode, and resets kind to 0.
        if (parseKeyItems(line, QStringLiteral("# Size"), items, 2)) {
            const qint64 w = items.at(0).toInt(), h = items.at(1).toInt();
            // The size is checked in 64 bits before anything is allocated.
            if (w < 0 || h < 0 || cells(w, h) > TiffData::MaxPixels) {
                qDebug() << "Point mask: unusable size" << w << h << "in" << fileName;
                continue;
            }
            kind = 0;
            width = int(w);
            height = int(h);
            bits.assign(size_t(cells(w, h)), 0);
            continue;
        }
        // Other lines are read as x, y and value once the comment part is stripped; a line with a
        // single item is skipped.
        QString rest = stripComment(line).simplified();
        QString sx, sy, sv;
        rest = takeFirstItem(rest, sx);
        if (rest.isEmpty())
            continue;
        rest = takeFirstItem(rest, sy);
        takeFirstItem(rest, sv);
        const int x = sx.toInt(), y = sy.toInt();
        const double v = NumberText::doubleOf(sv);
        // Points are also skipped while the grid holds fewer cells than width x height, as after
        // mode 0 cleared it for an unusable size.
        if (x < 0 || x >= width || y < 0 || y >= height || qint64(bits.size()) < cells(width, height))
            continue; // outside the mask
        // Cells are stored row by row: (3, 2) in a grid of width 10 is index 23.
        uchar &c = bits[size_t(x + qint64(width) * y)];
        if (mode == 1) {
            if (v == 0)
                c = 0;
        } else if (mode == 2) {
            if (v != 0)
                c = 1;
        } else {
            c = v != 0 ? 1 : 0;
        }
    }
    // Reaching the end of the file counts as success even when no point was set.
    return true;
}
