#pragma once
#include "ui_SaveDataCfg.h"
#include <QButtonGroup>
#include <QFrame>

// The save-configuration window: TIFF or text for saved result maps, and the options of
// each. It keeps no state of its own; the savers read its widgets when they run.
class SaveDataCfg : public QFrame, public Ui_SaveDataCfg
{
    Q_OBJECT
  public:
    explicit SaveDataCfg(QWidget *parent = nullptr);

    // The scale fields as numbers, 0 when a field holds none.
    double saveTiffScaleMin() const;
    double saveTiffScaleMax() const;

  public slots:
    void setSaveAsTiff() { SaveAsTiff->setChecked(true); }
    void setSaveAsText() { SaveAsTextData->setChecked(true); }
    void setSaveTiffScaleFixed(bool f) { TiffFixedScale->setChecked(f); }
    void setSaveTiffScaleMin(double min);
    void setSaveTiffScaleMax(double max);
    void setSaveTiffAsAnalyzed(bool f) { TiffAsAnalyzed->setChecked(f); }
    void setSaveTextAsCSV() { DataCommaSeparated->setChecked(true); }
    void setSaveTextAsSSV() { DataSpaceSeparated->setChecked(true); }
    void setSaveTextAsXYVal() { DataXYVal->setChecked(true); }
    void setSaveTextAsValValVal() { DataValValVal->setChecked(true); }

  private slots:
    void toggledSaveAs(bool f);

  private:
    QButtonGroup separators;
    QButtonGroup layouts;
};
