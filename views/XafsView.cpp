/*
 * Plots the current XAFS spectrum with a standard and reference spectra: as absorption with fitted
 * pre- and post-edge lines, as normalised curves, or as the raw curve or its Fourier magnitudes.
 * It adds markers, axes and element names on top. The energy window xMin..xMax is shared by all
 * modes: setting a spectrum may reset it, a left drag pans it and the wheel zooms it about the
 * cursor. coord is remapped before every use, because each draw sets it to the ranges of the curve
 * in hand. Saving writes the current, standard and reference spectra to tagged files and announces
 * them.
 */
#include "views/XafsView.h"
#include "core/ColorMaps.h"
#include "core/FileNames.h"
#include "core/TextItems.h"
#include "imaging/gui/_FileDialog.h"
#include "views/DispA.h"
#include "views/MouseC.h"
#include "views/XafsPlotMath.h"
#include <QApplication>
#include <QDebug>
#include <QPainter>
#include <cfloat>
#include <cmath>

using XafsPlotMath::clampPixel;

namespace
{
// Energy offset that reads of a spectrum subtract.
double offsetOf(const Spectrum &sp)
{
    return sp.offsetInUse ? sp.offset : 0.0;
}

// The pen is taken by value, so the caller's pen keeps its own pattern.
QPen dashed(QPen pen, const QList<qreal> &dashes)
{
    pen.setDashPattern(dashes);
    return pen;
}

const double MaxGap = 50; // eV between two image blocks of one spectrum
} // namespace

XafsView::XafsView(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    toStars_->hide();

    // The plot zooms and pans the energy axis itself.
    Xafs->zoomEnabled = false;
    Xafs->panEnabled = false;

    // The dialog has no parent and lives as long as the panel through the unique pointer.
    saveDialog = std::make_unique<_FileDialog>(QString(), nullptr);
    saveDialog->setFileMode(QFileDialog::AnyFile);
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog->setNameFilters({tr("Data File (*.dat)"), tr("Any Files (* *.*)")});

    connect(Xafs, &DispA::drawImage1, this, &XafsView::draw);
    // Save only shows the dialog; choosing a file then calls saveData.
    connect(Save, &QPushButton::clicked, saveDialog.get(), &QWidget::show);
    connect(saveDialog.get(), &QFileDialog::fileSelected, this, &XafsView::saveData);
    mouse = &Xafs->mouse;
    connect(Xafs, &DispA::mouseMoved0, this, &XafsView::onMouseMoved);
    connect(Xafs, &DispA::wheelMoved0, this, &XafsView::onWheelMoved);
    connect(ResetXScale, &QPushButton::clicked, this, &XafsView::resetXScale);
    connect(toStars_, &QPushButton::clicked, this, &XafsView::toStars);
}

XafsView::~XafsView() = default;

double XafsView::setXafsSpectrum(const XafsSpectrum &s)
{
    xafsSpectrum = s;
    if (autoFitX)
        applyXRange();
    Xafs->update();
    emit updated();
    // Returns the edge shift against the standard: edges at 105 and 100 return 5.
    return xafsSpectrum.midx - stdSpectrum.midx;
}

void XafsView::setRawSpectrum(const Spectrum &s)
{
    rawSpectrum = s;
    Xafs->update();
    emit updated();
}

void XafsView::fitXRange()
{
    if (autoFitX)
        applyXRange();
}

void XafsView::applyXRange()
{
    const double o = offsetOf(xafsSpectrum);
    // Both the shown range and the full range take the spectrum's extent minus its offset, so
    // ResetXScale returns to this range.
    xMin = fullXMin = xafsSpectrum.minX - o;
    xMax = fullXMax = xafsSpectrum.maxX - o;
}

void XafsView::addRefSpectrum(XafsSpectrum *s)
{
    if (!s) {
        qWarning() << "xafs view : null reference spectrum ignored";
        return;
    }
    refSpectra.append(s);
}

int XafsView::addOwnedRefSpectrum(const XafsSpectrum &s)
{
    ownedRefs.push_back(s);
    // The returned index is the one setRefSpectrum takes.
    refSpectra.append(&ownedRefs.back());
    return int(refSpectra.size()) - 1;
}

void XafsView::setRefSpectrum(int index, const XafsSpectrum &s)
{
    if (index >= 0 && index < refSpectra.size()) {
        // Only entries that point into ownedRefs are replaced; a spectrum added through
        // addRefSpectrum belongs to its caller and only gets the warning below.
        for (XafsSpectrum &own : ownedRefs) {
            if (&own == refSpectra.at(index)) {
                own = s;
                update();
                return;
            }
        }
    }
    qWarning() << "xafs view : no own reference spectrum at" << index;
}

void XafsView::update()
{
    // Repaints the plot and tells listeners through updated.
    Xafs->update();
    emit updated();
}

void XafsView::resetXScale()
{
    xMin = fullXMin;
    xMax = fullXMax;
    Xafs->update();
    emit updated();
}

void XafsView::currentPosition(int ix_, int iy_, int hw_, int vw_)
{
    // Position of the current spectrum, used for the tag of saved file names.
    ix = ix_;
    iy = iy_;
    hw = hw_;
    vw = vw_;
}

void XafsView::setUpMapping()
{
    // Rebuilt from the plot's current size each time, since the widget may have been resized since
    // the last mapping.
    coord.setScreenArea(0, Xafs->height(), Xafs->width(), 0);
    coord.applyMargins();
}

void XafsView::onMouseMoved()
{
    // Without points there is nothing to read or pan.
    if (xafsSpectrum.points.isEmpty())
        return;
    setUpMapping();
    const Spectrum &yCurve = Normalized->isChecked()
                                 ? static_cast<const Spectrum &>(xafsSpectrum.doubleNormalizedPreBase)
                                 : static_cast<const Spectrum &>(xafsSpectrum);
    // Uses the same ranges as the normalised or absorption draw, so the read-outs match the
    // current curve as shown.
    coord.setRealArea(xMin, yCurve.minY, xMax, yCurve.maxY);

    const double rx = coord.toRealX(mouse->pos.x());
    XVal->setText(QString("%1").arg(rx, 0, 'f', 1));
    YVal->setText(QString("%1").arg(coord.toRealY(mouse->pos.y()), 0, 'f', 3));
    // Stored energies still include the offset, so it is added back before the search.
    const int i = XafsPlotMath::pointIndexAt(xafsSpectrum.points, rx + offsetOf(xafsSpectrum));
    Position->setText(QString::number(i));

    // Mode 0 is the left button without modifiers; the pressed button is used because move events
    // carry none.
    if (mouse->pressed && MouseC::mouseMode(mouse->pressButton, mouse->pressModifiers) == 0) {
        // Example: if a pixel is 0.5 eV and the cursor moved 10 pixels right, d is -5 and the
        // window moves 5 eV lower, so the curve follows the cursor.
        const double d = coord.toRealX(mouse->prevPos.x()) - rx;
        xMin += d;
        xMax += d;
    }
}

void XafsView::onWheelMoved()
{
    if (xafsSpectrum.points.isEmpty())
        return;
    setUpMapping();
    // The energy axis, also after a paint of the raw curve, which maps indices.
    coord.setRealXRange(xMin, xMax);
    // c is the energy under the cursor; zoomAbout keeps it under the cursor while the window
    // scales by the zoom factor.
    const double c = coord.toRealX(mouse->pos.x());
    XafsPlotMath::zoomAbout(xMin, xMax, c, mouse->zoomFactor);
    // The read-outs below use the new window.
    coord.setRealXRange(xMin, xMax);
    XVal->setText(QString::number(coord.toRealX(mouse->pos.x()), 'g', 6));
    YVal->setText(QString::number(coord.toRealY(mouse->pos.y()), 'g', 6));
    Xafs->update();
    emit updated();
}

void XafsView::toStars()
{
    QByteArray text;
    xafsSpectrum.toText(text, false);
    emit sendXafsDataToStars(text);
}

bool XafsView::saveData(QString fname)
{
    const QString tag = XafsPlotMath::positionTag(ix, iy, hw, vw);
    // base is the chosen name with the position tag added; each file then adds its own tag (T,
    // std, otherN) and the .dat suffix.
    const QString base = addFileNameTag(fname, tag, true);
    auto nameWith = [&base](const QString &t) {
        return replaceSuffix(addFileNameTag(base, t, true), "dat", false, true);
    };
    const QString current = nameWith("T");
    // The energy column of the current spectrum is written shifted, whatever "ECorrect" says.
    const bool written = xafsSpectrum.save(current, true);
    // The standard and reference files are written without the shift, and their results do not
    // affect the return value.
    stdSpectrum.save(nameWith("std"), false);
    for (int i = 0; i < refSpectra.size(); ++i)
        refSpectra.at(i)->save(nameWith(QString("other%1").arg(i)), false);

    qDebug().noquote() << "xafs view : save data" << base << current;
    // Only a written file is announced; the network peers would fetch it.
    if (written)
        emit savedXafsData(current);
    else
        qWarning().noquote() << "xafs view : not announced, not written:" << current;
    // The screen image is requested under base whether or not the data file was written.
    emit saveScreenAs(base);
    return written;
}

// ---- drawing ----

void XafsView::drawPolyline(QPainter *p, const QList<QPointF> &pts)
{
    QPolygon poly;
    poly.reserve(pts.size());
    for (const QPointF &q : pts) {
        const double sx = coord.toScreenX(q.x());
        const double sy = coord.toScreenY(q.y());
        // A dropped point leaves its neighbours joined by one line; infinite values are clamped to
        // the pixel limit instead of dropped.
        if (std::isnan(sx) || std::isnan(sy))
            continue; // an undefined value (zero background gap) is left out
        poly << QPoint(clampPixel(sx), clampPixel(sy));
    }
    // A single point draws nothing.
    if (poly.size() > 1)
        p->drawPolyline(poly);
}

void XafsView::drawMarker(QPainter *p, double e)
{
    const double sx = coord.toScreenX(e);
    if (std::isnan(sx))
        return;
    const int x = clampPixel(sx);
    // The line spans the whole height of the work area.
    p->drawLine(x, clampPixel(coord.workY0), x, clampPixel(coord.workY1));
}

void XafsView::drawNormalized(QPainter *p, double s)
{
    const Spectrum &cur = xafsSpectrum.doubleNormalizedPreBase;
    // In this mode all curves share the current curve's normalised value range.
    coord.setRealArea(xMin, cur.minY, xMax, cur.maxY);

    // Standard and references: their own energies, values of their normalised curve.
    auto normalizedOf = [](const XafsSpectrum &sp) {
        const double o = offsetOf(sp);
        const auto &n = sp.doubleNormalizedPreBase.points;
        QList<QPointF> pts;
        pts.reserve(sp.points.size());
        for (int k = 0; k < sp.points.size(); ++k)
            pts.append({sp.points.at(k).x() - o, k < n.size() ? n.at(k).y() : 0.0});
        return pts;
    };
    if (!stdSpectrum.doubleNormalizedPreBase.points.isEmpty()) {
        p->setPen(QPen(QColor(255, 0, 0), 1));
        drawPolyline(p, normalizedOf(stdSpectrum));
    }
    for (int i = 0; i < refSpectra.size(); ++i) {
        const XafsSpectrum *r = refSpectra.at(i);
        if (!r->shown)
            continue;
        p->setPen(i < refPens.size() ? refPens.at(i) : QPen(listColor(i)));
        drawPolyline(p, normalizedOf(*r));
    }

    const double o = offsetOf(cur);
    QList<QPointF> pts;
    QList<double> xs;
    for (const QPointF &q : cur.points) {
        // Only the current curve moves by the shift s.
        pts.append({q.x() - o - s, q.y()});
        xs.append(q.x() - o - s);
    }
    p->setPen(QPen(QColor(0, 0, 0), 2));
    // Each run between energy gaps above MaxGap is drawn on its own, so no line crosses a gap.
    for (const auto &seg : XafsPlotMath::gapSegments(xs, MaxGap))
        drawPolyline(p, pts.mid(seg.first, seg.second - seg.first));
}

void XafsView::drawReferenceLines(QPainter *p, const XafsSpectrum &sp, const QPen &pen)
{
    const double o = offsetOf(sp);
    QList<QPointF> pre, post;
    for (const QPointF &q : sp.points) {
        const double e = q.x() - o;
        // The fitted pre- and post-edge lines are evaluated at each point's energy.
        pre.append({e, sp.pre.value(e)});
        post.append({e, sp.post.value(e)});
    }
    p->setPen(pen);
    drawPolyline(p, pre);
    drawPolyline(p, post);
}

void XafsView::drawAbsorption(QPainter *p, double s)
{
    coord.setRealArea(xMin, xafsSpectrum.minY, xMax, xafsSpectrum.maxY);

    auto pointsOf = [](const XafsSpectrum &sp) {
        const double o = offsetOf(sp);
        QList<QPointF> pts;
        pts.reserve(sp.points.size());
        for (const QPointF &q : sp.points)
            pts.append({q.x() - o, q.y()});
        return pts;
    };
    // Every curve fills the plot height on its own scale.
    if (!stdSpectrum.points.isEmpty()) {
        coord.setRealYRange(stdSpectrum.minY, stdSpectrum.maxY);
        drawReferenceLines(p, stdSpectrum, dashed(QPen(QColor(220, 192, 0), 1), {6, 2}));
        p->setPen(QPen(QColor(255, 0, 0), 1));
        drawPolyline(p, pointsOf(stdSpectrum));
    }
    for (int i = 0; i < refSpectra.size(); ++i) {
        const XafsSpectrum *r = refSpectra.at(i);
        if (!r->shown)
            continue;
        coord.setRealYRange(r->minY, r->maxY);
        const QPen pen = i < refPens.size() ? refPens.at(i) : QPen(listColor(i));
        drawReferenceLines(p, *r, dashed(pen, {6, 2}));
        p->setPen(pen);
        drawPolyline(p, pointsOf(*r));
    }

    // Current spectrum: the data move by the energy shift, its background lines stay.
    const XafsSpectrum &cur = xafsSpectrum;
    // This range is set last, so the axes drawn later show the current spectrum's scale.
    coord.setRealYRange(cur.minY, cur.maxY);
    const double o = offsetOf(cur);
    QList<QPointF> curve, pre, post;
    QList<double> xs;
    for (const QPointF &q : cur.points) {
        const double e = q.x() - o;
        curve.append({e - s, q.y()});
        pre.append({e, cur.pre.value(e)});
        post.append({e, cur.post.value(e)});
        xs.append(e - s);
    }
    const QPen prePen = dashed(QPen(QColor(0, 192, 220), 1), {8, 3});
    const QPen postPen = dashed(QPen(QColor(0, 220, 192), 1), {8, 3, 3, 3});
    const QPen dataPen(QColor(0, 0, 0), 2);
    // In each segment the background lines are drawn first and the data on top of them.
    for (const auto &seg : XafsPlotMath::gapSegments(xs, MaxGap)) {
        const int n = seg.second - seg.first;
        p->setPen(prePen);
        drawPolyline(p, pre.mid(seg.first, n));
        p->setPen(postPen);
        drawPolyline(p, post.mid(seg.first, n));
        p->setPen(dataPen);
        drawPolyline(p, curve.mid(seg.first, n));
    }
}

void XafsView::setRawArea(bool fourier, QList<QPointF> &curve)
{
    // The raw and Fourier curves are placed at their index, which the axis then counts.
    const int n = int(rawSpectrum.points.size());
    curve.clear();
    if (fourier) {
        // Only the first tenth of the magnitudes is kept: 100 points give bins 0 to 9.
        const int k = n / 10;
        // Below 10 points nothing would be drawn: no transform (a cursor outside the
        // image gives an empty raw spectrum).
        if (n >= 10) {
            fft.setSize(n);
            fft.forward(rawSpectrum.points);
            const double *m = fft.magnitudes();
            if (m) {
                for (int i = 0; i < k; ++i)
                    curve.append({double(i), m[i]});
            }
        }
        double lo = DBL_MAX, hi = -DBL_MAX;
        if (n >= 30) {
            // The y range leaves out bin 0 and the last bin: with 100 points it comes from bins 1
            // to 8; below 30 points it stays DBL_MAX..-DBL_MAX.
            for (int i = 1; i <= k - 2; ++i) {
                lo = qMin(lo, curve.at(i).y());
                hi = qMax(hi, curve.at(i).y());
            }
        }
        coord.setRealArea(0, lo, k, hi);
    } else {
        double lo = DBL_MAX, hi = -DBL_MAX;
        for (int i = 0; i < n; ++i) {
            const double y = rawSpectrum.points.at(i).y();
            curve.append({double(i), y});
            lo = qMin(lo, y);
            hi = qMax(hi, y);
        }
        // x is the point index, so the axis runs 0..n.
        coord.setRealArea(0, lo, n, hi);
    }
}

void XafsView::drawAxes(QPainter *p)
{
    p->setPen(QPen(QColor(192, 192, 192), 1));
    // c is the filled width of one text column; r is the height of one text row.
    const int c = int(int((coord.workX1 - coord.workX0) / coord.textColumns) * coord.textFill);
    const int r = int((coord.workY1 - coord.workY0) / coord.textRows);
    const QFont font = QApplication::font();

    double step, first, last;
    // Ticks follow whatever range the last draw step left in coord.
    ChCoord::axisTicks(coord.realX0, coord.realX1, step, first, last);
    const int nx = ChCoord::tickCount(first, last, step);
    for (int i = 0; i < nx; ++i) {
        const double v = first + i * step;
        drawMarker(p, v);
        const double sx = coord.toScreenX(v);
        if (!std::isfinite(sx))
            continue;
        // Each x label is one text row high and ten columns wide, centred on its tick and placed
        // one row from workY0.
        QRectF rect(sx - 5 * c, coord.workY0 - r, 10 * c, int(coord.textFill * r));
        dText.drawTextInRect(p, rect, font, Qt::AlignCenter, 1, QString::number(v, 'g', 6), 12);
    }

    ChCoord::axisTicks(coord.realY0, coord.realY1, step, first, last);
    const int ny = ChCoord::tickCount(first, last, step);
    for (int i = 0; i < ny; ++i) {
        const double v = first + i * step;
        const double syd = coord.toScreenY(v);
        if (std::isnan(syd))
            continue;
        const int sy = clampPixel(syd);
        p->drawLine(clampPixel(coord.workX0), sy, clampPixel(coord.workX1), sy);
        // Y labels are right-aligned in the margin left of the work area, centred on their grid
        // line.
        QRectF rect(0, sy - r / 2.0, coord.workX0 - c, r);
        dText.drawTextInRect(p, rect, font, Qt::AlignRight | Qt::AlignVCenter, 1, QString::number(v, 'g', 6),
                             12);
    }
}

void XafsView::drawElemNames(QPainter *p)
{
    p->setPen(QPen(QColor(192, 192, 0), 1));
    const int h = int(coord.textFill * int((coord.workY1 - coord.workY0) / coord.textRows));
    const QFont font = QApplication::font();
    for (const ElemMarker *row : elemRows()) {
        const double sx = coord.toScreenX(row->eng());
        // Names far off screen are skipped before their position reaches the rectangle.
        if (!std::isfinite(sx) || std::fabs(sx) > XafsPlotMath::PixelLimit)
            continue;
        QRectF rect(sx + h / 2, (coord.workY0 + coord.workY1) / 2, coord.workY0 - coord.workY1, h);
        dText.drawRotatedText(p, 270, rect, font, Qt::AlignCenter, 1, row->elemName(), 12, false, QColor());
    }
}

void XafsView::updateStatusLine()
{
    const XafsSpectrum &x = xafsSpectrum;
    // The out-of-range and noisy flags add their notes; otherwise those places stay empty.
    ExtMsg->setText(tr("dMut = %1, Edge %2 [eV] : %3 %4")
                        .arg(QString::asprintf("% 6.3e", x.dMut),
                             addThousandsSeparators(QString::number(x.midx, 'g', 6)),
                             x.outOfRange ? tr("Out of Range midx") : QString(),
                             x.tooNoisy ? tr("Noizy to decide midx") : QString()));
}

void XafsView::draw(QPainter *p)
{
    setUpMapping();
    const bool showRaw = ShowRaw->isChecked();
    // The energy shift applies only while ECorrect is checked.
    const double s = ECorrect->isChecked() ? xafsSpectrum.energyShift : 0.0;

    QList<QPointF> rawCurve;
    if (showRaw) {
        // The markers and axes below then describe the raw curve.
        setRawArea(ShowFFT->isChecked(), rawCurve);
    } else if (Normalized->isChecked()) {
        // Each curve draw also sets the ranges of coord, which the markers and axes below rely on.
        drawNormalized(p, s);
    } else {
        drawAbsorption(p, s);
    }

    // An image energy of zero or below means there is none, and it gets no marker.
    if (imageEnergy > 0) {
        p->setPen(QPen(QColor(0, 224, 0), 1));
        drawMarker(p, imageEnergy);
    }
    // elemRows is tested before it is called; while it is unset, no element markers or names are
    // drawn.
    if (elemRows) {
        p->setPen(QPen(QColor(255, 0, 0), 1));
        for (const ElemMarker *row : elemRows())
            drawMarker(p, row->eng());
    }
    p->setPen(QPen(QColor(255, 0, 0), 2));
    drawMarker(p, xafsSpectrum.midx);

    p->setPen(QPen(QColor(192, 192, 192), 2));
    // Frame of the work area.
    const int x0 = clampPixel(coord.workX0), x1 = clampPixel(coord.workX1);
    const int y0 = clampPixel(coord.workY0), y1 = clampPixel(coord.workY1);
    p->drawLine(x0, y0, x1, y0);
    p->drawLine(x0, y1, x1, y1);
    p->drawLine(x0, y0, x0, y1);
    p->drawLine(x1, y0, x1, y1);

    drawAxes(p);
    if (elemRows)
        drawElemNames(p);

    // The raw curve is drawn last, on top of the axes and markers.
    if (showRaw) {
        p->setPen(ShowFFT->isChecked() ? QPen(QColor(0, 192, 0), 1) : QPen(QColor(192, 0, 0), 1));
        drawPolyline(p, rawCurve);
    }
    updateStatusLine();
}
