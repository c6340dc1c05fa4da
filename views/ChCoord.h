#pragma once
#include <QObject>

// Linear mapping between data (real) coordinates and widget pixels (screen). The real area is
// mapped onto the working area, which lies inside the screen area. A reversed pair mirrors
// the axis. All fields are public: the plots read them directly.
class ChCoord : public QObject
{
    Q_OBJECT
  public:
    explicit ChCoord(QObject *parent = nullptr);

    double screenX0 = 0, screenX1 = 1, screenY0 = 0, screenY1 = 1;
    double workX0 = 0, workX1 = 1, workY0 = 0, workY1 = 1;
    double realX0 = 0, realX1 = 1, realY0 = 0, realY1 = 1;
    double innerScreenRatio = 0.1;
    double innerWorkRatio = 0.1;
    double marginX0 = 0.1;
    double marginX1 = 0.05;
    double marginY1 = 0.05;
    double marginY0 = 0.1;
    qint32 textRows = 20;
    qint32 textColumns = 25;
    double textFill = 0.85;

    void setScreenArea(double x0, double y0, double x1, double y1);
    void setWorkArea(double x0, double y0, double x1, double y1);
    void applyMargins();
    // An empty pair (x0 == x1) is widened symmetrically so that the mapping stays finite.
    void setRealArea(double x0, double y0, double x1, double y1);
    void setRealXRange(double x0, double x1);
    void setRealYRange(double y0, double y1);

    double toScreenX(double x) const;
    double toScreenY(double y) const;
    double toScreenLengthX(double d) const;
    double toScreenLengthY(double d) const;
    double toRealX(double s) const;
    double toRealY(double s) const;
    double toRealOffsetX(double s) const;
    double toRealOffsetY(double s) const;
    double toRealClampedX(double s) const;
    double toRealClampedY(double s) const;
    double toRealLengthX(double d) const;
    double toRealLengthY(double d) const;

    bool outsideInnerWorkX(double s) const;
    bool outsideInnerWorkY(double s) const;
    bool outsideInnerScreenX(double s) const;
    bool outsideInnerScreenY(double s) const;

    double pickTickStep(double step, int minPixels) const;
    // step 0 and first, last NaN when max <= min or a bound is not finite: no ticks.
    static void axisTicks(double min, double max, double &step, double &first, double &last);
    // Number of ticks first, first + step, ... up to last, counted with an integer so that a
    // step below the precision of the values cannot loop forever; 0 for a step that is not
    // positive and finite, at most maxTicks. Tick i lies at first + i * step.
    static int tickCount(double first, double last, double step, int maxTicks = 1000);
    // The pair widened when it is empty (x0 == x1); unchanged otherwise.
    static void widenEmptyRange(double &x0, double &x1);
};
