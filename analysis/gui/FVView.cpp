/*
 * Draws a 512-by-512 scatter of the statistics over a histogram image of the same size, both
 * stretched to the display's screen area. updateMap rebuilds both from the set statistics, or from
 * a default-constructed set while none is given. It writes each image to a PNG in the working
 * folder and repaints; draw only paints the images last built.
 */
#include "analysis/gui/FVView.h"
#include "analysis/FVMaps.h"
#include "core/NumberText.h"
#include <QDir>
#include <QPainter>

FVView::FVView(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    connect(dispA_, &DispA::drawImage2, this, &FVView::draw);
    connect(reDraw_, &QPushButton::clicked, this, &FVView::updateMap);
}

int FVView::kernelHalfWidth() const
{
    return NumberText::intOf(kernelHW_->text());
}

double FVView::borderValue() const
{
    return kernelBVal_->text().toDouble();
}

double FVView::colorRange() const
{
    return cRange_->text().toDouble();
}

void FVView::updateMap()
{
    updateVMap();
    updateVHMap();
    dispA_->update();
}

void FVView::updateVMap()
{
    vMap = FVMaps::scatter(stats ? *stats : none, n);
    FVMaps::save(vMap, QDir::current().filePath(QStringLiteral("fvMap.png")));
}

void FVView::updateVHMap()
{
    vHMap = FVMaps::histogram(stats ? *stats : none, m, kernelHalfWidth(), borderValue(), colorRange());
    FVMaps::save(vHMap, QDir::current().filePath(QStringLiteral("fvHMap.png")));
}

void FVView::draw(QPainter *p)
{
    ChCoord &cc = dispA_->coord;
    cc.setRealArea(0, 0, n, n);
    const QRectF target(0, 0, cc.screenX1 - cc.screenX0, cc.screenY1 - cc.screenY0);
    // The histogram is painted first so the scatter stays visible on top of it.
    if (!vHMap.isNull())
        p->drawImage(target, vHMap, QRectF(0, 0, m, m));
    if (!vMap.isNull())
        p->drawImage(target, vMap, QRectF(0, 0, n, n));
}
