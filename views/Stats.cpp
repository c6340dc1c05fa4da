/*
 * Computes the statistics and histogram of a result map over a scan area and draws them in the
 * embedded display widget, borrowing that widget's coordinate mapping and mouse state.
 * calcStatistics fills count, mean, sigma, the bins and the peak, pulls the two range markers into
 * the value range, and ends in calcSelectedRange. calcSelectedRange computes the marked range's
 * moments from the histogram and emits rangeSelected. A press grabs a marker near the cursor,
 * moves drag it and recompute the range, and release drops it. draw reads all of this state on
 * each repaint.
 */
#include "views/Stats.h"
#include "analysis/Analyzed2DRes.h"
#include "views/ChCoord.h"
#include "views/DispA.h"
#include "views/DrawText.h"
#include "views/MouseC.h"
#include "views/StatsMath.h"
#include "views/XafsPlotMath.h"
#include <QPainter>
#include <cmath>

using XafsPlotMath::clampPixel;

Stats::Stats(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    coord = &DA->coord;
    mouse = &DA->mouse;
    selPen = QPen(QColor(255, 0, 0), 1);
    selPen.setDashPattern({8, 2});
    // Until the first statistics, the bins span 0..1.
    binCount = bins();
    binWidth = 1.0 / binCount;
    histogram = QList<int>(binCount, 0);

    connect(DA, &DispA::drawImage2, this, &Stats::draw);
    connect(DA, &DispA::mouseMoved0, this, &Stats::mouseMoved);
    connect(DA, &DispA::mousePressed0, this, &Stats::mousePressed);
    connect(DA, &DispA::mouseReleased0, this, &Stats::mouseReleased);
    connect(ShowOverImage, &QCheckBox::toggled, this, &Stats::toggledShowOverImage);
}

int Stats::bins() const
{
    return StatsMath::parseBins(Bins->text());
}
double Stats::minLimit() const
{
    return MinVal->text().toDouble();
}
double Stats::maxLimit() const
{
    return MaxVal->text().toDouble();
}

void Stats::setRange(double a, double b)
{
    binCount = bins();
    binWidth = (b - a) / binCount;
    histogram = QList<int>(binCount, 0);
    peak = 1;
}

double Stats::valueAt(int x, int y) const
{
    // Reads outside the map, or with no value array, give 0.
    const int w = map->cond.w, h = map->cond.h;
    if (!map->values || x < 0 || x >= w || y < 0 || y >= h)
        return 0;
    return map->values[qint64(x) + qint64(w) * y];
}

void Stats::calcStatistics(Analyzed2DRes *m, AnalyzeCond scan)
{
    if (!m)
        return;
    map = m;
    area = scan;

    // Each pass needs its own copy because next() advances the condition; both passes start at
    // scan's current point, which is read before the first next().
    AnalyzeCond pass1 = scan, pass2 = scan;
    const bool fixed = FixScale->isChecked();
    const double lo = minLimit(), hi = maxLimit();
    StatsMath::Moments mo;
    do {
        const double v = valueAt(pass1.x, pass1.y);
        // With FixScale checked, only values within MinVal..MaxVal are counted; the histogram pass
        // below still bins every value, so excluded ones land in the first or last bin.
        if (!fixed || (lo <= v && v <= hi))
            mo.add(v);
    } while (pass1.next());

    count = mo.n;
    minValue = mo.minimum;
    maxValue = mo.maximum;
    mean = mo.mean();
    variance = mo.variance();
    sigma = mo.sigma();

    binCount = bins();
    // If no value was counted, minValue stays 1e300 and maxValue -1e300, so binWidth turns
    // negative and draw finds nothing placeable.
    binWidth = (maxValue - minValue) / binCount;
    peak = 1;
    histogram = QList<int>(binCount, 0);
    StatsMath::pullMarkers(lowMarker, highMarker, minValue, maxValue);

    do {
        // Example: values 0..10 with 100 bins give a width of 0.1; the value 10 floors to 100 and
        // is clamped into bin 99.
        ++histogram[StatsMath::binIndex(valueAt(pass2.x, pass2.y), minValue, binWidth, binCount)];
    } while (pass2.next());
    peak = 0;
    for (int c : histogram)
        peak = qMax(peak, c);

    calcSelectedRange();
}

void Stats::calcSelectedRange()
{
    selLow = lowMarker;
    selHigh = highMarker;
    const StatsMath::RangeMoments r = StatsMath::rangeMoments(histogram, minValue, binWidth, selLow, selHigh);
    selCount = r.count;
    selMean = r.mean;
    selVariance = r.variance;
    selSigma = r.sigma;
    emit rangeSelected();
    DA->update();
}

void Stats::pointedAt(double rx, double ry)
{
    if (!map)
        return;
    const double c = std::trunc(rx), r = std::trunc(ry);
    // Compared as doubles first: NaN and huge positions never reach an int.
    if (c >= 0 && c < map->cond.w && r >= 0 && r < map->cond.h)
        pointedValue = valueAt(int(c), int(r));
    else
        pointedValue = 0;
    DA->update();
}

void Stats::toggledShowOverImage(bool)
{
    emit rangeSelected();
}

void Stats::mousePressed()
{
    const int x = mouse->pos.x();
    // A marker within 20 pixels of the cursor is grabbed; when both are that close, the high
    // marker wins because it is tested last.
    if (std::fabs(coord->toScreenX(lowMarker) - x) < 20)
        grabbed = &lowMarker;
    if (std::fabs(coord->toScreenX(highMarker) - x) < 20)
        grabbed = &highMarker;
}

void Stats::mouseMoved()
{
    if (!grabbed)
        return;
    *grabbed = coord->toRealX(mouse->pos.x());
    calcSelectedRange();
}

void Stats::mouseReleased()
{
    grabbed = nullptr;
    // Keeps low at or below high after a drag.
    if (lowMarker > highMarker)
        std::swap(lowMarker, highMarker);
}

// A vertical line at value v; a value that cannot be placed is left out.
void Stats::vLine(QPainter *p, double v, double fromY, double toY) const
{
    const double sx = coord->toScreenX(v);
    if (!std::isfinite(sx) || !std::isfinite(fromY) || !std::isfinite(toY))
        return;
    const int x = clampPixel(sx);
    p->drawLine(x, clampPixel(fromY), x, clampPixel(toY));
}

void Stats::draw(QPainter *p)
{
    coord->applyMargins();
    coord->setRealArea(minValue, 0, maxValue, peak);
    // A non-positive width (no values, or all equal) is replaced by 1 so that positions stay
    // finite.
    const double b = binWidth > 0 ? binWidth : 1;
    const double wy0 = coord->workY0, wy1 = coord->workY1;
    // Before the first statistics, or over all-equal values, there is no range to
    // place values in.
    const bool placeable = std::isfinite(minValue) && std::isfinite(maxValue) && maxValue > minValue;

    if (placeable) {
        p->setPen(QPen(Qt::black, 3));
        for (int i = 0; i < histogram.size(); ++i)
            vLine(p, minValue + (i + 0.5) * b, coord->toScreenY(histogram.at(i)), coord->toScreenY(0));

        p->setPen(QPen(Qt::black, 1));
        // Gives about ten labelled ticks: 100 bins give a tick every 10 bins, 11 ticks in all.
        const int step = qMax(1, binCount / 10);
        const int m = int((coord->screenX1 - coord->screenX0) * coord->marginX0);
        const double textH = int(int((wy1 - wy0) / coord->textRows) * coord->textFill);
        DrawText dt;
        for (int c = 0; c <= binCount; c += step) {
            const double v = minValue + c * b;
            const double sx = coord->toScreenX(v);
            if (!std::isfinite(sx))
                continue;
            vLine(p, v, wy0, wy0 + 10);
            QRectF rect(sx, int(wy0) + 1.5 * m, 2 * m, textH);
            dt.drawRotatedText(p, 90, rect, QFont(), Qt::AlignLeft | Qt::AlignVCenter, 1,
                               QString::number(v, 'g', 4), 16, false, QColor());
        }

        p->setPen(QColor(255, 0, 0));
        // The mean line starts 10 pixels in, clear of the tick marks.
        vLine(p, mean, wy0 + 10, wy1);
        p->setPen(QColor(200, 200, 0));
        vLine(p, mean - sigma, wy0, wy1);
        vLine(p, mean + sigma, wy0, wy1);
    }
    // The numbers are updated even when nothing could be placed.
    Num->setText(QString::number(count));
    Mean->setText(QString::number(mean, 'g', 6));
    Sigma->setText(QString::number(sigma, 'g', 6));

    if (placeable && ShowStatsInSelectedArea->isChecked()) {
        QPen pen = selPen;
        pen.setColor(QColor(255, 0, 0));
        p->setPen(pen);
        vLine(p, selMean, wy0 + 10, wy1);
        pen.setColor(QColor(200, 200, 0));
        p->setPen(pen);
        vLine(p, selMean - selSigma, wy0, wy1);
        vLine(p, selMean + selSigma, wy0, wy1);
    }
    SelMean->setText(QString::number(selMean, 'g', 6));
    SelSigma->setText(QString::number(selSigma, 'g', 6));

    const int cx = mouse->pos.x();
    p->setPen(QColor(0, 200, 200));
    p->drawLine(cx, clampPixel(wy0), cx, clampPixel(wy1));
    const double xv = coord->toRealX(cx);
    X->setText(QString::number(xv, 'g', 6));
    const int k = StatsMath::clampIndex(std::trunc((xv - minValue) / b), binCount);
    Val->setText(QString::number(peak > 0 && k < histogram.size() ? histogram.at(k) / peak : 0));

    if (placeable) {
        p->setPen(QColor(0, 0, 255));
        vLine(p, lowMarker, wy0, wy1);
        vLine(p, highMarker, wy0, wy1);
    }
    SelMin->setText(QString::number(lowMarker, 'g', 6));
    SelMax->setText(QString::number(highMarker, 'g', 6));

    if (placeable) {
        // The bin holding the value under the cursor in the main image is drawn as a thick green
        // bar.
        const int kp = StatsMath::clampIndex(std::trunc((pointedValue - minValue) / binWidth), binCount);
        if (kp < histogram.size()) {
            p->setPen(QPen(QColor(0, 200, 0), 5));
            vLine(p, minValue + (kp + 0.5) * b, coord->toScreenY(histogram.at(kp)), coord->toScreenY(0));
        }
    }
}
