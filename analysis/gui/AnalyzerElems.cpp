/*
 * newElems rebuilds the element rows from the names field, after telling the views to release the
 * old rows' maps, and rebuilds the target and show button groups with row indexes as ids.
 * calcCorrelation turns the used rows' measured and standard ratios into one cosine-similarity
 * value and sends it through setNewCorrelation. setCorrelation then shows that value, coloured by
 * which side of corTh it falls on. recalcCorMap does the same sum per pixel, using each row's map
 * 1, and fills the correlation map and the threshold map. The batch setters find rows by exact
 * name, or by name or index.
 */
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/FieldValues.h"
#include "core/NumberText.h"
#include "core/PeriodicTable.h"
#include "core/VictoreenTable.h"
#include "views/XafsView.h"
#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <cmath>

// The element rows of the element analysis, their button groups and the correlation of the
// rows' normalised jumps with their standard ratios.

namespace
{
// setCorrelation switches between these two styles only when the value crosses to the other side
// of corTh.
const char *const CorAboveStyle = "background-color: rgb(211, 255, 241);";
const char *const CorBelowStyle = "background-color: rgb(176, 192, 192);";

// Value of a map at a pixel; 0 outside its grid or without values.
double mapValue(const Analyzed2DRes *m, int x, int y)
{
    // A null map, a map without values or a pixel outside cond.w by cond.h gives 0, so such a row
    // adds nothing to dd or ds in recalcCorMap.
    if (!m || !m->values || x < 0 || y < 0 || x >= m->cond.w || y >= m->cond.h)
        return 0;
    // Row-major index; the qint64 cast keeps y*w from overflowing int on large grids.
    return m->values[qint64(y) * m->cond.w + x];
}
} // namespace

void Analyzer::setupElems()
{
    // corAbove starts false, so the first correlation above the threshold sets the above style,
    // while one below leaves the field's style as it is.
    corAbove = false;
    // Writes 0.999 into the field and runs recalcCorMap at once, over whatever grid mapElemsCor
    // holds now.
    setCorTh(0.999);
    connect(SetSTD, &QPushButton::clicked, this, &Analyzer::setElemsStd);
    connect(this, &Analyzer::setNewCorrelation, this, &Analyzer::setCorrelation);
    connect(CorTh, &QLineEdit::editingFinished, this, &Analyzer::newCorTh);
    connect(ReCalcCor, &QPushButton::clicked, this, &Analyzer::recalcCorMap);
    // The view gets a pointer to the list itself, so later rebuilds in newElems reach it without
    // another call; spectrumView must exist before this.
    spectrumView->setElemRows(&elemRows);
    connect(AElemNames, &QLineEdit::editingFinished, this, &Analyzer::newElems);
    elemDispGroup = new QButtonGroup(this);
    // This button order is the mode index that selectElemsDispMode uses (0 to 8); the two lists
    // must stay in step.
    for (QAbstractButton *b : {ShowElemsDMut0, ShowElemsDMutN, ShowElemsCorr, ShowElemsCorrTh,
                               ShowElemsMutPlus, ShowElemsMutMinus, ShowElemsDE, ShowElemsROI, ShowElemsNROI})
        elemDispGroup->addButton(b);
    ShowElemsDMut0->setChecked(true);
    connect(elemDispGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);
}

void Analyzer::newElems()
{
    // A run writes into the rows' maps point by point: they must outlive it.
    if (running2D) {
        qDebug() << "Target elements are kept while a 2-D analysis runs:" << AElemNames->text();
        return;
    }
    // Every map of every old row is announced before any row is deleted, so no view still points
    // at them.
    QList<Analyzed2DRes *> dropped;
    for (ElemCtrl *e : elemRows)
        for (int k = 0; k < ElemCtrl::MapCount; ++k)
            dropped.append(e->map(k));
    if (!dropped.isEmpty())
        emit mapsDropping(dropped);

    // The old groups go through deleteLater and fresh groups replace them, so buttons of rows
    // about to be deleted never join the new groups.
    if (elemTargetGroup)
        elemTargetGroup->deleteLater();
    elemTargetGroup = new QButtonGroup(this);
    if (elemShowGroup)
        elemShowGroup->deleteLater();
    elemShowGroup = new QButtonGroup(this);
    // Rows leave the layout and are hidden at once; deletion waits for the event loop.
    for (ElemCtrl *e : elemRows) {
        AElemBaseLayout->removeWidget(e);
        e->hide();
        e->deleteLater();
    }
    connect(elemShowGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);
    elemRows.clear();

    QString names = AElemNames->text();
    // Commas count as spaces. Example: "Fe-K, Cu Zn-L3" splits into Fe-K, Cu and Zn-L3; Cu gets
    // line K, so the rows are named Fe-K, Cu-K and Zn-L3.
    names.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList parts = names.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString element = part;
        QString line = QStringLiteral("K");
        const int p = part.indexOf(QLatin1Char('-'));
        // A '-' at position 0 is not a separator: the whole part is then looked up as the symbol,
        // with line K.
        if (p > 0) {
            element = part.left(p);
            line = part.mid(p + 1);
        }
        const int z = atomicNumberOfSymbol(element);
        // A symbol that gives no positive atomic number is skipped without a message. Repeated
        // names make repeated rows.
        if (z <= 0)
            continue;
        // Created without a parent; addWidget below puts it into the panel.
        auto *row = new ElemCtrl(nullptr);
        row->setElement(z, edgeIndexOfName(line), QStringLiteral("%1-%2").arg(element, line));
        elemRows.append(row);
    }

    // Selection sort by ascending z. Example: Zn(30), Fe(26), Cu(29) becomes Fe, Zn, Cu after p 0,
    // then Fe, Cu, Zn after p 1.
    if (SortByANo->isChecked() && elemRows.size() >= 2) {
        for (int p = 0; p + 1 < elemRows.size(); ++p) {
            int best = p;
            for (int i = p + 1; i < elemRows.size(); ++i)
                if (elemRows[i]->z < elemRows[best]->z)
                    best = i;
            elemRows.swapItemsAt(p, best);
        }
    }

    // The grid row and both button-group ids equal the list index, which elemRowByNameOrIndex also
    // uses.
    for (int i = 0; i < elemRows.size(); ++i) {
        ElemCtrl *row = elemRows[i];
        AElemBaseLayout->addWidget(row, i, 0);
        elemTargetGroup->addButton(row->MainTarget, i);
        elemShowGroup->addButton(row->Show, i);
    }
    // The first row becomes both the target and the shown row, so currentMap has a row to pick.
    if (!elemRows.isEmpty()) {
        elemRows[0]->MainTarget->setChecked(true);
        elemRows[0]->Show->setChecked(true);
    }
}

void Analyzer::setElemsStd()
{
    // The current measured ratios become the standards, so calcCorrelation would then give 1 for
    // this spectrum; the maps are rebuilt against them.
    for (ElemCtrl *e : elemRows)
        e->setStdRatio(e->ratio);
    recalcCorMap();
}

void Analyzer::calcCorrelation()
{
    // Only rows with Use checked count. Example: ratios (1,2) and standards (2,4) give as 10, aa
    // 5, ss 20, so 10/sqrt(100) = 1. If aa or ss is 0, nothing is sent and the old correlation
    // stays.
    double aa = 0, ss = 0, as = 0;
    for (const ElemCtrl *e : elemRows) {
        if (!e->Use->isChecked())
            continue;
        aa += e->ratio * e->ratio;
        ss += e->stdRatio * e->stdRatio;
        as += e->ratio * e->stdRatio;
    }
    if (aa > 0 && ss > 0)
        emit setNewCorrelation(as / std::sqrt(aa * ss));
}

void Analyzer::recalcCorMap()
{
    // A copy, so that stepping through the blocks leaves the map's own cond untouched.
    AnalyzeCond c = mapElemsCor.cond;
    c.start();
    // With no rows in the range, progress reports 0 instead of dividing by zero.
    const int rows = c.y1 - c.y0;
    do {
        if (c.newRow)
            setProgress(rows > 0 ? double(c.y - c.y0) / rows * 100 : 0.0);
        // The sums start again at every block.
        double dd = 0, ds = 0, ss = 0;
        for (ElemCtrl *e : elemRows) {
            if (e->Use->isChecked()) {
                const double v = mapValue(e->map(1), c.x, c.y);
                const double s = e->stdRatio;
                dd += v * v;
                ds += v * s;
                ss += s * s;
            }
            // Every row writes the running value, so the maps' bounds see the partial sums too.
            const double cor = (ss > 0 && dd > 0) ? ds / std::sqrt(dd * ss) : 0.0;
            mapElemsCor.setData(c.x, c.y, c.xw, c.yw, cor);
            // Unlike the shown value, which needs cor strictly above corTh, an equal value is kept
            // here. Example: with corTh 0.999, cor 0.9985 stores 0.
            mapElemsCorTh.setData(c.x, c.y, c.xw, c.yw, cor >= corTh ? cor : 0.0);
        }
    } while (c.next());
    setProgress(100);
    mapElemsCor.genImg();
    mapElemsCorTh.genImg();
    // Both images are regenerated first, so a redraw after this signal sees the new maps.
    emit changedSelection();
}

void Analyzer::setCorTh(double th)
{
    // The field and corTh are set together, then the maps are redone, so a typed or a scripted
    // threshold both rebuild the threshold map.
    CorTh->setText(FieldValues::text(th));
    corTh = th;
    recalcCorMap();
}

void Analyzer::newCorTh()
{
    setCorTh(FieldValues::number(CorTh));
}

void Analyzer::setCorrelation(double cor)
{
    // The value is stored even when corBusy is set; only the field update is skipped for a call
    // made while another is in progress.
    correlation = cor;
    if (corBusy)
        return;
    corBusy = true;
    ElemsCorrelation->setText(FieldValues::text(cor));
    const bool above = cor > corTh;
    if (above != corAbove) {
        ElemsCorrelation->setStyleSheet(QString::fromLatin1(above ? CorAboveStyle : CorBelowStyle));
        corAbove = above;
    }
    corBusy = false;
}

ElemCtrl *Analyzer::elemRowByNameOrIndex(const QString &nameOrIndex) const
{
    for (ElemCtrl *e : elemRows)
        if (e->Name->text() == nameOrIndex)
            return e;
    // The exact name is tried before the index, so a row whose name matches the text wins over the
    // row at that index.
    const int i = NumberText::intOf(nameOrIndex);
    return (i >= 0 && i < elemRows.size()) ? elemRows[i] : nullptr;
}

void Analyzer::selectElemsTarget(const QString &nameOrIndex)
{
    if (ElemCtrl *e = elemRowByNameOrIndex(nameOrIndex)) {
        e->MainTarget->setChecked(true);
        emit changedSelection();
    }
}

void Analyzer::selectElemsShow(const QString &nameOrIndex)
{
    // Unlike selectElemsTarget, this emits changedSelection even when no row matches.
    if (ElemCtrl *e = elemRowByNameOrIndex(nameOrIndex))
        e->Show->setChecked(true);
    emit changedSelection();
}

void Analyzer::setElemsDE(double dE)
{
    for (ElemCtrl *e : elemRows)
        e->setPrePostDE(dE);
}

void Analyzer::selectElemsDispMode(int mode)
{
    const QList<QAbstractButton *> modes = {ShowElemsDMut0,  ShowElemsDMutN,   ShowElemsCorr,
                                            ShowElemsCorrTh, ShowElemsMutPlus, ShowElemsMutMinus,
                                            ShowElemsDE,     ShowElemsROI,     ShowElemsNROI};
    // A mode outside 0 to 8 leaves the checked button as it is, but the view is still asked to
    // redraw.
    if (mode >= 0 && mode < modes.size())
        modes[mode]->setChecked(true);
    emit changedSelection();
}

void Analyzer::setSortByANo(bool f)
{
    // Only sets the box; the rows are re-sorted at the next newElems.
    SortByANo->setChecked(f);
}

void Analyzer::setElemUse(const QString &nameOrIndex, bool use)
{
    if (ElemCtrl *e = elemRowByNameOrIndex(nameOrIndex))
        e->Use->setChecked(use);
}

void Analyzer::setElemROI(const QString &name, double start, double end)
{
    // Matches by name only, and every row with that name changes.
    for (ElemCtrl *e : elemRows)
        if (e->Name->text() == name) {
            e->setRoiStart(start);
            e->setRoiEnd(end);
        }
}

void Analyzer::setElemThDMut(const QString &name, double th)
{
    for (ElemCtrl *e : elemRows)
        if (e->Name->text() == name)
            e->setThDMut(th);
}

void Analyzer::setElemNoNeg(const QString &name, bool f)
{
    for (ElemCtrl *e : elemRows)
        if (e->Name->text() == name)
            e->NoNeg->setChecked(f);
}
