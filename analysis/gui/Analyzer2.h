#pragma once
#include "analysis/AnalyzeCond.h"
#include "ui_Analyzer2.h"
#include <QFrame>

// Controls of the dark check of the I1 stack and the switch of the error-point mask; the
// main window does the work.
class Analyzer2 : public QFrame, public Ui_Analyzer2
{
    Q_OBJECT
  public:
    explicit Analyzer2(QWidget *parent = nullptr);

    // In use only while the box is checked and enabled: a mask whose file could not be read
    // is off even though the box still shows its check.
    bool useErrPMask() const { return UseErrPMask->isChecked() && UseErrPMask->isEnabled(); }
    // Field values; 0 when a field holds no finite number (or no int for the bins).
    double darkTh() const;
    double histgMax() const;
    int histgBins() const;

  signals:
    void startCollectQInfo();
    void askedDarkCheck();
    void useErrPMaskToggled(bool f);

  public slots:
    void doCollectQInfo(const AnalyzeCond &ac);
    void setUseErrPMaskEnabled(bool f) { UseErrPMask->setEnabled(f); }
    void setUseErrPMaskChecked(bool f) { UseErrPMask->setChecked(f); }
    void setErrPMaskFileName(const QString &fname) { ErrPMaskFileName->setText(fname); }
};
