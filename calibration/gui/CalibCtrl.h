#pragma once
#include "core/XafsSpectrum.h"
#include "ui_CalibCtrl.h"
#include <QButtonGroup>
#include <QFrame>
#include <memory>

class EShiftMapDialog;

// The energy-calibration panel: the standard spectrum, the crystal, the calibration type
// with its search ranges and the background kinds. It shows the run's progress and
// statistics and the last map file; the main window runs the calibration and the map files
// through its signals and accessors.
class CalibCtrl : public QFrame, public Ui_CalibCtrl
{
    Q_OBJECT
  public:
    explicit CalibCtrl(QWidget *parent = nullptr);
    ~CalibCtrl() override;

    // The standard read last; null until a file was chosen, empty when it could not be read.
    const XafsSpectrum *standard() const { return stdSpectrum.get(); }
    EShiftMapDialog *saveDialog() const { return saveMapDialog.get(); }
    EShiftMapDialog *loadDialog() const { return loadMapDialog.get(); }

    void setWidth(int v) { Width->setText(QString::number(v)); }
    void setHeight(int v) { Height->setText(QString::number(v)); }
    void setXOffset(int v) { XOffset->setText(QString::number(v)); }
    void setYOffset(int v) { YOffset->setText(QString::number(v)); }
    void setDEMin(double v) { DEMin->setText(QString::number(v, 'g', 6)); }
    void setDEMax(double v) { DEMax->setText(QString::number(v, 'g', 6)); }
    void setDEAvr(double v) { DEAvr->setText(QString::number(v, 'g', 6)); }
    void setDESigma(double v) { DESigma->setText(QString::number(v, 'g', 6)); }
    int xOffset() const;
    int yOffset() const;
    double initialERange() const;
    double eStep() const;
    double minEStep() const;
    double crystalSpacing() const;
    double edgeEV() const;
    // Fit kind of a background choice: 0 Victoreen, 1 straight line.
    int stdBackgroundKind() const { return StdBGVictreen->isChecked() ? 0 : 1; }
    int targetBackgroundKind() const { return TargetBGVictreen->isChecked() ? 0 : 1; }

  signals:
    void newStdFileLoaded();
    void execCalibration();
    void saveEMap(const QString &fname);
    void loadEMap(const QString &fname);
    void clearMap();

  public slots:
    void loadStd(const QString &fname);
    void setEdgeEV(const QString &eV) { EdgeEeV->setText(eV); }
    void loadEShiftMap(const QString &fname) { emit loadEMap(fname); }
    void progress(double p);

  private slots:
    void newFile(const QString &fname);
    void stdBGToggled(bool f);

  private:
    std::unique_ptr<XafsSpectrum> stdSpectrum;
    std::unique_ptr<EShiftMapDialog> saveMapDialog, loadMapDialog;
    QButtonGroup typeGroup;
};
