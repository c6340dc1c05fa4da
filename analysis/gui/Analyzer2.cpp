#include "analysis/gui/Analyzer2.h"
#include <QDebug>
#include <cmath>

namespace
{
double finiteOf(const QLineEdit *e)
{
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}
} // namespace

Analyzer2::Analyzer2(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    connect(CollectQInfo, &QPushButton::clicked, this, &Analyzer2::startCollectQInfo);
    connect(DarkCheck, &QPushButton::clicked, this, &Analyzer2::askedDarkCheck);
    connect(UseErrPMask, &QCheckBox::toggled, this, &Analyzer2::useErrPMaskToggled);
}

double Analyzer2::darkTh() const
{
    return finiteOf(DarkTh);
}

double Analyzer2::histgMax() const
{
    return finiteOf(HistgMax);
}

int Analyzer2::histgBins() const
{
    bool ok = false;
    const int v = HistgBins->text().toInt(&ok, 10);
    return ok ? v : 0;
}

void Analyzer2::doCollectQInfo(const AnalyzeCond &)
{
    qDebug() << "do collect Q Info";
}
