/*
 * Builds the save-configuration panel and keeps its option groups consistent: the TIFF options can
 * be edited only while TIFF is chosen, the text options only otherwise, and the two scale fields
 * are read and written as text.
 */
#include "calibration/gui/SaveDataCfg.h"
#include "core/NumberText.h"

SaveDataCfg::SaveDataCfg(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    // Grouping the radio buttons makes each pair exclusive, so only one separator and one layout
    // can be checked at a time.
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
    return NumberText::doubleOf(TiffScaleMin->text());
}
double SaveDataCfg::saveTiffScaleMax() const
{
    return NumberText::doubleOf(TiffScaleMax->text());
}

void SaveDataCfg::setSaveTiffScaleMin(double min)
{
    // 'g' with 6 significant digits writes 1234567 as 1.23457e+06.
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
