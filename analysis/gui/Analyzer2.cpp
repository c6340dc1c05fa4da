/*
 * Builds the dark-check and error-point-mask panel from its form and re-emits its two buttons and
 * the mask box as the panel's own signals; the threshold, histogram maximum and bin count are read
 * from their text fields.
 */
#include "analysis/gui/Analyzer2.h"
#include "core/NumberText.h"
#include <QDebug>

Analyzer2::Analyzer2(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    connect(CollectQInfo, &QPushButton::clicked, this, &Analyzer2::startCollectQInfo);
    connect(DarkCheck, &QPushButton::clicked, this, &Analyzer2::askedDarkCheck);
    connect(UseErrPMask, &QCheckBox::toggled, this, &Analyzer2::useErrPMaskToggled);
}

double Analyzer2::darkTh() const
{
    return NumberText::finiteOf(DarkTh->text());
}

double Analyzer2::histgMax() const
{
    return NumberText::finiteOf(HistgMax->text());
}

int Analyzer2::histgBins() const
{
    return NumberText::intOf(HistgBins->text());
}

void Analyzer2::doCollectQInfo(const AnalyzeCond &)
{
    qDebug() << "do collect Q Info";
}
