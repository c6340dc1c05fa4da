#pragma once
#include "analysis/FVStatistics.h"
#include "ui_FVView.h"
#include <QFrame>
#include <QImage>

class QPainter;

// Window showing the feature values of the last run: a scatter of (dM, E2 - E1) over a
// smoothed histogram of their density. Each refresh also writes both as PNG files into the
// working folder.
class FVView : public QFrame, public Ui_FVView
{
    Q_OBJECT
  public:
    explicit FVView(QWidget *parent = nullptr);

    void setStatistics(const FVStatistics *st) { stats = st; }
    int kernelHalfWidth() const;
    double borderValue() const;
    double colorRange() const;

  public slots:
    void updateMap();
    void updateVMap();
    void updateVHMap();
    void draw(QPainter *p);

  private:
    const FVStatistics *stats = nullptr;
    FVStatistics none; // shown while no statistics are set
    const int n = 512;
    const int m = 512;
    QImage vMap;
    QImage vHMap;
};
