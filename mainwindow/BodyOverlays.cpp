/*
 * Paints the image view's marks over the frame and fills the cursor value fields as the mouse
 * moves. Each position in image pixels goes through dispA->coord to screen pixels or back, and
 * every converted double passes through screenInt before it becomes an int. Remembered positions
 * are stored only as "[label] x y" texts in PosSelect: savePos writes them, and draw and
 * rememberPos split them back with takeFirstItem. moveCurrentPoint is the path by which typed or
 * recalled positions change curX/curY, and it ends by redrawing the spectrum.
 */
#include "analysis/gui/Analyzer.h"
#include "core/NumberText.h"
#include "core/TextItems.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include "views/DrawText.h"
#include <QDebug>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <limits>

// Overlays of the image view, the cursor value fields and the remembered positions.

namespace
{
// Screen values come from doubles that a zoom or a stray field can make huge or NaN.
int screenInt(double v)
{
    // NaN and infinities become 0, because casting them to int is undefined behaviour.
    if (!std::isfinite(v))
        return 0;
    // Clamping to ±1e9 keeps the cast inside int's range of about ±2.1e9; for example, 5e12
    // becomes 1000000000.
    return int(qBound(-1.0e9, v, 1.0e9));
}

// Whole-number coordinate of a text, by truncation; 0 when it is not a number.
int truncatedOf(const QString &text)
{
    // The ±2e9 bound is inside int's range, so the cast only truncates toward zero: "12.9" gives
    // 12 and "-3.7" gives -3.
    return int(qBound(-2.0e9, NumberText::finiteOf(text), 2.0e9));
}
} // namespace

// Called through the view's drawImage2 signal. It draws the cursor box, the crosshair, the
// selection band, both dark areas, the highlighted map points and then the remembered positions.
void Body::draw(QPainter *p)
{
    const ChCoord &c = dispA->coord;
    auto rect = [&c](double x, double y, double w, double h) {
        return QRect(screenInt(c.toScreenX(x)), screenInt(c.toScreenY(y)), screenInt(c.toScreenLengthX(w)),
                     screenInt(c.toScreenLengthY(h)));
    };
    auto point = [&c](double x, double y) {
        return QPoint(screenInt(c.toScreenX(x)), screenInt(c.toScreenY(y)));
    };
    // The bin half-widths are taken as absolute values, so the box is 2W+1 pixels wide around the
    // cursor; W = 2 covers curX-2 to curX+2.
    const int W = std::abs(viewBinW()), H = std::abs(viewBinH());

    p->setPen(QPen(QColor(255, 0, 0), 2));
    p->drawRect(rect(double(curX) - W, double(curY) - H, 2.0 * W + 1, 2.0 * H + 1));

    p->setPen(QPen(QColor(192, 192, 0), 1));
    p->drawLine(point(curX, 0), point(curX, imgH));
    p->drawLine(point(0, curY), point(imgW, curY));

    if (dispA->areaSelected || dispA->selecting) {
        p->setPen(QColor(192, 192, 255));
        p->drawRect(rect(dispA->selX, dispA->selY, dispA->selW, dispA->selH));
        // The corners are shown as whole pixels: with selX 10 and selW 20, the right edge reads
        // 30.
        BoxSize->setText(QString::asprintf("(% 4d, % 4d)-(% 4d, % 4d)", screenInt(dispA->selX),
                                           screenInt(dispA->selY), screenInt(dispA->selX + dispA->selW),
                                           screenInt(dispA->selY + dispA->selH)));
    }
    if (i0DarkAreaSet) {
        p->setPen(QColor(192, 255, 192));
        p->drawRect(rect(i0DarkArea.x(), i0DarkArea.y(), i0DarkArea.width(), i0DarkArea.height()));
    }
    if (i1DarkAreaSet) {
        p->setPen(QColor(255, 192, 192));
        p->drawRect(rect(i1DarkArea.x(), i1DarkArea.y(), i1DarkArea.width(), i1DarkArea.height()));
    }
    CBar->update();
    // The statistics are never refreshed from here: their refresh repaints the image, so
    // doing it in a paint would never stop painting.
    if (highlightOn && stats.ShowOverImage->isChecked()) {
        if (const Analyzed2DRes *m = analyzer->currentMap()) {
            p->setPen(QColor(255, 200, 200));
            AnalyzeCond sc;
            makeAnalyzeCond(sc);
            const int vw = viewBinW(), vh = viewBinH();
            // A grid with zero width or height is skipped, because the do/while would otherwise
            // visit one point after start().
            if (sc.w > 0 && sc.h > 0) {
                sc.start();
                do {
                    const double v = resultMapValue(m, sc.x, sc.y);
                    // Both ends are inclusive, so a value equal to highlightMin or highlightMax is
                    // boxed.
                    if (highlightMin <= v && v <= highlightMax)
                        p->drawRect(rect(double(sc.x) - vw, double(sc.y) - vh, 2.0 * vw, 2.0 * vh));
                } while (sc.next());
            }
        }
    }

    p->setPen(QColor(200, 128, 0));
    // In XOR mode the labels and boxes take their colour from the image beneath them.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    DrawText text;
    for (int i = 0; i < PosSelect->count(); ++i) {
        QString tag, xs, ys;
        // The three takeFirstItem calls split off the label, x and y in turn.
        QString rest = takeFirstItem(PosSelect->itemText(i), tag);
        rest = takeFirstItem(rest, xs);
        takeFirstItem(rest, ys);
        const int x = NumberText::intOfTrimmed(xs), y = NumberText::intOfTrimmed(ys);
        p->drawRect(rect(double(x) - W, double(y) - H, 2.0 * W + 1, 2.0 * H + 1));
        // The label box is 2000 px wide and centred on the mark's x, 15 px high, and offset from
        // the mark's y by the box half-height H in screen units.
        QRectF box(screenInt(c.toScreenX(x)) - 1000,
                   screenInt(c.toScreenY(y)) + screenInt(c.toScreenLengthY(H)), 2000, 15);
        text.drawTextInRect(p, box, QFont(), Qt::AlignCenter, 1, tag, 15.0);
    }
}

void Body::onMouseMovedInDispA()
{
    const double xr = dispA->coord.toRealX(dispA->mouse.pos.x());
    const double yr = dispA->coord.toRealY(dispA->mouse.pos.y());
    const int x = screenInt(xr), y = screenInt(yr);

    // The row profile is binned 1 wide along the row and viewBinH across it. It is normalised by
    // I0 only while the data view is shown.
    HCross->profile = rowProfile(y, 1, viewBinH(), ShowData->isChecked());
    HCross->cursor = x;
    HCross->update();
    VCross->profile = columnProfile(x, 1, viewBinW(), ShowData->isChecked());
    // The column profile runs upward from the bottom row: so does its cursor.
    VCross->cursor = imgH - y;
    VCross->update();

    // In result-analysis mode, Value shows the map value and Value2 the fitted surface. The fit is
    // evaluated only inside the map's w×h grid and reads 0 outside it.
    if (ShowResAnalysis->isChecked()) {
        if (const Analyzed2DRes *m = analyzer->currentMap()) {
            Value->setText(addThousandsSeparators(QString::number(resultMapValue(m, x, y), 'f', 4)));
            // Moving the cursor to 0 keeps the start of a long number in view.
            Value->setCursorPosition(0);
            const bool inside = x >= 0 && y >= 0 && x < m->cond.w && y < m->cond.h;
            const double fit = inside ? m->surfaceFit.value(double(x), double(y)) : 0.0;
            Value2->setText(addThousandsSeparators(QString::number(fit, 'f', 4)));
        }
    } else if (const TiffData *f = displayedFrame()) {
        Value->setText(addThousandsSeparators(QString::number(f->value(x, y), 'g', 4)));
    }
    if (darkFrame)
        DarkValue->setText(addThousandsSeparators(QString::number(darkFrame->value(x, y), 'g', 6)));
}

void Body::onMousePressedInDispA()
{
    const MouseC &m = dispA->mouse;
    qDebug() << "pressed" << screenInt(dispA->coord.toRealX(m.pos.x()))
             << screenInt(dispA->coord.toRealY(m.pos.y())) << MouseC::mouseMode(m.button, m.modifiers)
             << MouseC::mouseMode(m.pressButton, m.pressModifiers);
}

void Body::selAreaFull()
{
    dispA->selX = 0;
    dispA->selY = 0;
    dispA->selW = imgW - 1;
    dispA->selH = imgH - 1;
    dispA->areaSelected = true;
    dispA->update();
}

// Each coordinate is taken only inside the first I1 frame, each by itself.
bool Body::moveCurrentPoint(const QString &xs, const QString &ys, bool asDouble)
{
    // With no I1 frame there is no size to check against, so curX, curY and the spectrum stay as
    // they are.
    if (i1Frames.isEmpty())
        return false;
    // asDouble truncates real text typed in PosX/PosY ("12.7" gives 12); recalled items are read
    // as integers.
    const int x = asDouble ? truncatedOf(xs) : NumberText::intOfTrimmed(xs);
    const int y = asDouble ? truncatedOf(ys) : NumberText::intOfTrimmed(ys);
    const TiffData *first = i1Frames.first();
    // For example, x = 700 on a 512-wide frame leaves curX unchanged while curY may still move.
    if (x >= 0 && x < first->width)
        curX = x;
    if (y >= 0 && y < first->height)
        curY = y;
    showXafsSpectrum();
    return true;
}

void Body::newCurPos()
{
    moveCurrentPoint(PosX->text(), PosY->text(), true);
}

void Body::savePos()
{
    // This is the format that draw and rememberPos split apart. The label is then advanced for the
    // next save.
    PosSelect->addItem(QStringLiteral("[%1] %2 %3").arg(PosLbl->text(), PosX->text(), PosY->text()));
    updatePosLbl();
}

void Body::updatePosLbl()
{
    // This captures the trailing digits, so "P07" gives "07" and the prefix is "P".
    static const QRegularExpression trailingDigits(QStringLiteral("\\D*(\\d+)$"));
    const QString t = PosLbl->text();
    const QRegularExpressionMatch m = trailingDigits.match(t);
    if (!m.hasMatch()) {
        // A label with no trailing digits gets "01": "P" becomes "P01".
        PosLbl->setText(t + QStringLiteral("01"));
        return;
    }
    const QString digits = m.captured(1);
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok, 10);
    // The width of the old digits is kept: "P07" becomes "P08" and "P99" becomes "P100". A number
    // above INT_MAX restarts at 1 padded to that width, so "X9999999999" becomes "X0000000001".
    const qint64 n = (ok && v <= std::numeric_limits<int>::max()) ? v + 1 : 1;
    PosLbl->setText(t.left(m.capturedStart(1)) +
                    QString::number(n).rightJustified(digits.size(), QLatin1Char('0')));
}

void Body::rememberPos()
{
    QString tag, xs, ys;
    QString rest = takeFirstItem(PosSelect->currentText(), tag);
    rest = takeFirstItem(rest, xs);
    takeFirstItem(rest, ys);
    // The stored numbers are read as integers, with no truncation step.
    moveCurrentPoint(xs, ys, false);
}

void Body::deletePos()
{
    // -1 means no item is selected, so nothing is removed.
    if (PosSelect->currentIndex() < 0)
        return;
    PosSelect->removeItem(PosSelect->currentIndex());
    // Both repaints are needed so that the removed mark disappears from the view.
    update();
    dispA->update();
}
