#pragma once
#include "ui_AElemsConds.h"
#include <QFrame>

// Background values of the element analysis: what a target element's results become when
// its jump is too small to be trusted. The values live in the fields only.
class AElemsConds : public QFrame, public Ui_AElemsConds
{
    Q_OBJECT
  public:
    explicit AElemsConds(QWidget *parent = nullptr);

    double bgvDMut() const;
    double bgvDE() const;
    double bgvROI() const;
    double bgvNROI() const;

    void setBGVDMut(double v);
    void setBGVDMutR(double v);
    void setBGVDE(double v);
    void setBGVROI(double v);
    void setBGVNROI(double v);
};
