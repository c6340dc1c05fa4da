#pragma once
#include "analysis/AnalyzeCond.h"
#include "ui_Stats.h"
#include <QFrame>
#include <QList>
#include <QPen>

class Analyzed2DRes;
class ChCoord;
class MouseC;
class QPainter;

// Histogram and statistics of a result map over the analysis area, with two range
// markers dragged over the histogram; the main window highlights the marked range.
class Stats : public QFrame, public Ui_Stats
{
    Q_OBJECT
  public:
    explicit Stats(QWidget *parent = nullptr);

    // Statistics and histogram of map over scan (taken from its current point). The
    // panel keeps the map pointer for pointedAt; null does nothing.
    void calcStatistics(Analyzed2DRes *map, AnalyzeCond scan);
    void calcSelectedRange();
    int bins() const;
    double minLimit() const;
    double maxLimit() const;
    void setRange(double a, double b);

    // Results, read by the main window (selLow, selHigh) and the tests.
    double pointedValue = 0;
    int binCount = 100;
    double binWidth = 0.01;
    QList<int> histogram;
    int peak = 1;
    int count = 0;
    double minValue = 0, maxValue = 0;
    double mean = 0, variance = 0, sigma = 0;
    double lowMarker = 1e300, highMarker = -1e300;
    int selCount = 0;
    double selLow = 0, selHigh = 0;
    double selMean = 0, selVariance = 0, selSigma = 0;

  signals:
    void rangeSelected();

  public slots:
    void pointedAt(double rx, double ry);
    void setBins(int bins) { Bins->setText(QString::number(bins)); }
    void setOverImage(bool f) { ShowOverImage->setChecked(f); }
    void setCalcInSelectedRegion(bool f) { ShowStatsInSelectedArea->setChecked(f); }
    // A map about to be deleted is no longer read.
    void forgetMap(const Analyzed2DRes *m)
    {
        if (map == m)
            map = nullptr;
    }

  private slots:
    void draw(QPainter *p);
    void mouseMoved();
    void mousePressed();
    void mouseReleased();
    void toggledShowOverImage(bool f);

  private:
    double valueAt(int x, int y) const;
    void vLine(QPainter *p, double v, double fromY, double toY) const;

    ChCoord *coord = nullptr;
    MouseC *mouse = nullptr;
    QPen selPen;
    Analyzed2DRes *map = nullptr;
    AnalyzeCond area;
    double *grabbed = nullptr;
};
