#include "calibration/gui/SaveDataCfg.h"

namespace
{
double numberOf(const QLineEdit *e)
{
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok ? v : 0.0;
}
} // namespace

SaveDataCfg::SaveDataCfg(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    separators.addButton(DataCommaSeparated);
    separators.addButton(DataSpaceSeparated);
    layouts.addButton(DataXYVal);
    layouts.addButton(DataValValVal);
    DataCommaSeparated->setChecked(true);
    DataXYVal->setChecked(true);
    toggledSaveAs(SaveAsTiff->isChecked());
    connect(SaveAsTiff, &QRadioButton::toggled, this, &SaveDataCfg::toggledSaveAs);
}

double SaveDataCfg::saveTiffScaleMin() const
{
    return numberOf(TiffScaleMin);
}
double SaveDataCfg::saveTiffScaleMax() const
{
    return numberOf(TiffScaleMax);
}

void SaveDataCfg::setSaveTiffScaleMin(double min)
{
    TiffScaleMin->setText(QString::number(min, 'g', 6));
}
void SaveDataCfg::setSaveTiffScaleMax(double max)
{
    TiffScaleMax->setText(QString::number(max, 'g', 6));
}

void SaveDataCfg::toggledSaveAs(bool f)
{
    TiffCfg->setEnabled(f);
    TextCfg->setEnabled(!f);
}
