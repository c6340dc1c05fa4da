#include "analysis/gui/AElemsConds.h"
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/LCFReference.h"
#include "mainwindow/Body.h"

// The main window's steps for the analysis panel.

void Body::registerAnalyzerMetaTypes()
{
    qRegisterMetaType<QList<LCFReference *>>();
    qRegisterMetaType<QList<ElemCtrl *>>();
    qRegisterMetaType<AElemsConds *>("AElemsConds*");
}

void Body::setupAnalyzer()
{
    analyzer = std::make_unique<Analyzer>(nullptr);
    // Queued, so the window shrinks only after the layout has taken the new visibility.
    connect(analyzer.get(), &Analyzer::minimizeMe, analyzer.get(), &Analyzer::minimizeUi,
            Qt::QueuedConnection);
    connect(ShowAnalyzer, &QPushButton::clicked, analyzer.get(), &Analyzer::show);
    connect(this, &Body::currentPosition, analyzer->xafsView(), &XafsView::currentPosition);
    running2DA = false;
    connect(analyzer.get(), &Analyzer::changedSelection, this, &Body::selectedNewRef);
    connect(analyzer.get(), &Analyzer::mapsDropping, this, &Body::analyzerMapsDropping);
    setupAnalysisView();
    analyzer->xafsView()->show();
}

// Rows of the panel are about to go with their maps: no view may read them afterwards.
void Body::analyzerMapsDropping(const QList<Analyzed2DRes *> &maps)
{
    if (maps.contains(dispA->overLayer)) {
        dispA->overLayer = nullptr;
        dispA->update();
    }
    for (const Analyzed2DRes *m : maps)
        stats.forgetMap(m);
}
