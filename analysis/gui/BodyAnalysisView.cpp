#include "analysis/gui/Analyzer.h"
#include "calibration/gui/SumUpCtrl.h"
#include "core/NumberText.h"
#include "core/TextItems.h"
#include "mainwindow/Body.h"
#include "views/ImgDispA.h"
#include "views/XafsView.h"
#include <QDebug>

// The main window's side of the analysis panel: the result map in the image view, its
// values under the cursor, deglitching, the statistics of the map and the sum-up button.

void Body::setupAnalysisView()
{
    // Direct: the reply parameters are filled when the emission returns.
    connect(analyzer.get(), &Analyzer::askAnalyzeCond, this, &Body::askAnalyzeCond, Qt::DirectConnection);
    connect(analyzer.get(), &Analyzer::loadMap, this, &Body::loadMap, Qt::DirectConnection);
    connect(analyzer->xafsView(), &XafsView::saveScreenAs, this, &Body::saveScreenAs);
    connect(analyzer->xafsView(), &XafsView::savedXafsData, this, &Body::savedXafsData);
    connect(CheckVals, SIGNAL(clicked()), this, SLOT(showAnalyzedVals()));
    // The statistics follow a new area over the shown map.
    connect(dispA, &ImgDispA::newAreaSelected, this, [this] {
        if (ShowResAnalysis->isChecked() && !running2DA)
            showStatistics();
    });
}

void Body::setupDeGlitch()
{
    connect(DeGlitch, &QPushButton::clicked, this, &Body::deglitch);
}

void Body::setupSumUp()
{
    connect(analyzer.get(), &Analyzer::askSumUp, this, qOverload<>(&Body::doSumUp));
}

void Body::doSumUp()
{
    doSumUp(analyzer->SumUpC->ranges(), analyzer->mapSumUp);
}

void Body::setupResAnalysisImage()
{
    if (Analyzed2DRes *m = analyzer->currentMap())
        m->genImg();
}

double Body::resultMapValue(const Analyzed2DRes *m, int x, int y)
{
    if (!m || x < 0 || y < 0 || x >= m->cond.w || y >= m->cond.h)
        return 0;
    const double *a = m->showProcessed ? m->processed.get() : m->values.get();
    // A grid whose arrays were never made (or could not be) reads as 0.
    return a ? a[qint64(y) * m->cond.w + x] : 0.0;
}

void Body::deglitch()
{
    Analyzed2DRes *m = analyzer->currentMap();
    if (!m)
        return;
    m->deglitchFactor = NumberText::doubleOf(DeGlitchFactor->text());
    m->deglitchRatio = NumberText::doubleOf(DeGlitchRatio->text());
    m->selectProcImg(true);
    m->genImg();
    m->deglitch();
    update();
    dispA->update();
}

void Body::showAnalyzedVals()
{
    const Analyzed2DRes *m = analyzer->currentMap();
    if (!m)
        return;
    qDebug().noquote() << "vals of " + m->name;
    for (int i = 0; i < m->cond.h; ++i)
        for (int j = 0; j < m->cond.w; ++j) {
            const qint64 k = qint64(i) * m->cond.w + j;
            const double v = m->values ? m->values[k] : 0.0;
            const double p = m->processed ? m->processed[k] : 0.0;
            qDebug().noquote() << QString::asprintf("%4d %4d %15.6f %15.6f", j, i, v, p);
        }
}

void Body::showStatistics()
{
    Analyzed2DRes *m = analyzer->currentMap();
    if (!m)
        return;
    highlightMin = stats.selLow;
    highlightMax = stats.selHigh;
    AnalyzeCond c;
    makeAnalyzeCond(c);
    stats.calcStatistics(m, c);
}
