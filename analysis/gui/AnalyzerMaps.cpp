/*
 * currentMap decides which result map the main window shows by applying its rules in order, each
 * later match replacing the earlier one. Map1 and Map2 are filled either from a file picked in
 * their dialog, loaded by whoever receives loadMap, or by copying the map shown now. processMaps
 * combines them block by block into mapProcessed, over the grid that a receiver of askAnalyzeCond
 * fills in.
 */
#include "analysis/AnalyzeCond.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/LCFReference.h"
#include "calibration/EMPHeader.h"
#include <QButtonGroup>
#include <QDebug>

// Which result map the main window shows, and the map-processing section: Map1 and Map2,
// loaded or captured, combined block by block into "Processed Map".

void Analyzer::setupMapProcessing()
{
    // The dialogs open without blocking; a chosen file goes to selectMapFile together with the
    // matching map and name field.
    connect(SelMap1, &QPushButton::clicked, &map1Dialog, &QWidget::show);
    connect(SelMap2, &QPushButton::clicked, &map2Dialog, &QWidget::show);
    connect(&map1Dialog, &QFileDialog::fileSelected, this,
            [this](const QString &f) { selectMapFile(f, map1, Map1Name); });
    connect(&map2Dialog, &QFileDialog::fileSelected, this,
            [this](const QString &f) { selectMapFile(f, map2, Map2Name); });
    connect(CaptureAsMap1, &QPushButton::clicked, this, &Analyzer::captureAsMap1);
    connect(CaptureAsMap2, &QPushButton::clicked, this, &Analyzer::captureAsMap2);
    connect(AskProcessMaps, &QPushButton::clicked, this, &Analyzer::processMaps);
}

void Analyzer::selectMapFile(const QString &fname, Analyzed2DRes &map, QLineEdit *nameField)
{
    if (fname.isEmpty())
        return;
    EMPHeader h;
    // The name field changes only if a receiver marks h valid during the emit; with no receiver
    // the field keeps its old text.
    h.valid = false;
    emit loadMap(fname, map, h);
    if (h.valid)
        nameField->setText(fname);
}

int Analyzer::lcfMapKind() const
{
    // With DMut checked the kind is 0, with Ratio checked it is 1, and with neither it is also 0.
    if (SelDMut->isChecked())
        return 0;
    return SelRatio->isChecked() ? 1 : 0;
}

Analyzed2DRes *Analyzer::lcfRefMap(int refNo, int mapNo)
{
    if (refNo < 0 || refNo >= lcfRefs.size())
        return nullptr;
    LCFReference *r = lcfRefs[refNo];
    // A map number out of range falls back to map 0 instead of failing.
    if (mapNo < 0 || mapNo >= LCFReference::MapCount)
        mapNo = 0;
    return r->map(mapNo);
}

// Later rules replace earlier ones; map processing as the main mode wins over all.
Analyzed2DRes *Analyzer::currentMap()
{
    Analyzed2DRes *m = nullptr;
    // Only ids within the reference rows pick an LCF map; any other id leaves m null at this step.
    const int id = refShowGroup->checkedId();
    if (id >= 0 && id < lcfRefs.size())
        m = lcfRefMap(id, lcfMapKind());
    if (ShowZ->isChecked())
        m = &mapZansa;
    if (ShowDEdge->isChecked())
        m = &mapDEdge;
    // DMut, Rest and Ratio take over only once their image is made; Z and DEdge take over whenever
    // their radio is checked.
    if (ShowDMuT->isChecked() && mapDMut.imageMade)
        m = &mapDMut;
    if (ShowRest->isChecked() && mapRest.imageMade)
        m = &mapRest;
    if (ShowRatio->isChecked() && mapRati.imageMade)
        m = &mapRati;
    if (ShowResElemsA->isChecked() && !elemRows.isEmpty()) {
        // The shown row is the first one with Show checked, else the first row.
        ElemCtrl *e = elemRows.first();
        for (ElemCtrl *row : elemRows)
            if (row->Show->isChecked()) {
                e = row;
                break;
            }
        if (ShowElemsDMut0->isChecked())
            m = e->map(0);
        else if (ShowElemsDMutN->isChecked())
            m = e->map(1);
        else if (ShowElemsCorr->isChecked())
            m = &mapElemsCor;
        else if (ShowElemsCorrTh->isChecked())
            m = &mapElemsCorTh;
        else if (ShowElemsMutPlus->isChecked())
            m = e->map(2);
        else if (ShowElemsMutMinus->isChecked())
            m = e->map(3);
        else if (ShowElemsDE->isChecked())
            m = e->map(4);
        else if (ShowElemsROI->isChecked())
            m = e->map(5);
        else if (ShowElemsNROI->isChecked())
            m = e->map(6);
    }
    if (SelZZImgProc1_SumUp->isChecked())
        m = &mapSumUp;
    // If none of the three radios is checked, m keeps what the earlier rules chose.
    if (SelZZImgProc2_ProcMaps->isChecked()) {
        if (ShowMap1->isChecked())
            m = &map1;
        else if (ShowMap2->isChecked())
            m = &map2;
        else if (ShowProcessedMap->isChecked())
            m = &mapProcessed;
    }
    return m;
}

void Analyzer::captureInto(Analyzed2DRes &map, QLineEdit *nameField)
{
    Analyzed2DRes *src = currentMap();
    // A null source or the map itself leaves the map untouched; the field still shows map.name
    // afterwards.
    if (src && src != &map)
        map.copyFrom(src);
    nameField->setText(map.name);
}

void Analyzer::captureAsMap1()
{
    captureInto(map1, Map1Name);
}

void Analyzer::captureAsMap2()
{
    captureInto(map2, Map2Name);
}

void Analyzer::processMaps()
{
    // Both maps need a made image, or nothing at all happens.
    if (!map1.imageMade || !map2.imageMade)
        return;
    AnalyzeCond c;
    // c is filled by a receiver during the emit; if c comes back with no width or height, the loop
    // is skipped and genImg still runs.
    emit askAnalyzeCond(c);
    enum { Sub, Div, Mask } op = Sub;
    if (ProcTypeSub->isChecked())
        op = Sub;
    else if (ProcTypeDiv->isChecked())
        op = Div;
    else if (ProcTypeMask->isChecked())
        op = Mask;
    mapProcessed.setAnalyzeCond(c);
    if (c.w > 0 && c.h > 0) {
        c.start();
        do {
            const double m1 = map1.blockSum(c.x, c.y, c.xw, c.yw);
            const double m2 = map2.blockSum(c.x, c.y, c.xw, c.yw);
            // Example with m1 6 and m2 3: Sub gives 3, Div gives 2 and Mask gives 6. With m2 0,
            // Div gives 1 and Mask gives 0.
            double v = m1 - m2;
            if (op == Div)
                v = (m2 == 0) ? 1.0 : m1 / m2;
            else if (op == Mask)
                v = m2 > 0 ? m1 : 0.0;
            mapProcessed.setData(c.x, c.y, c.xw, c.yw, v);
            // The stored value is read back only for the debug line, and only when values exist
            // and the block lies inside the image.
            const bool inside = mapProcessed.values && c.inImage();
            const double stored = inside ? mapProcessed.values[qint64(c.y) * c.w + c.x] : 0.0;
            qDebug() << c.x << c.y << v << stored << c.xw << c.yw << mapProcessed.cond.w
                     << mapProcessed.cond.h;
        } while (c.next());
    }
    mapProcessed.genImg();
}
