#pragma once
#include "calibration/SumUp.h"
#include "ui_SumUpCtrl.h"
#include <QFrame>
#include <QList>

// The ranges of image numbers that the sum-up adds, in the order of the combo box items.
class SumUpCtrl : public QFrame, public Ui_SumUpCtrl
{
    Q_OBJECT
  public:
    explicit SumUpCtrl(QWidget *parent = nullptr);

    const QList<SumUpRange> &ranges() const { return sumUps; }
    // The fields as base-10 ints; 0 when a field holds none.
    int sumUpFrom() const;
    int sumUpTo() const;
    static QString rangeLabel(const SumUpRange &r);

  public slots:
    void add();
    void del();

  private:
    QList<SumUpRange> sumUps;
};
