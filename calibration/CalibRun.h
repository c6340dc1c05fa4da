#pragma once
#include <QPoint>
#include <QString>
#include <QVector>
#include <functional>

class XafsSpectrum;

// What a calibration run keeps besides the map: the points it measured with the running
// minimum, maximum and sum of their shifts.
class CalibRun
{
  public:
    CalibRun() { reset(); }
    void reset();
    void add(int x, int y, double shift);

    int count() const { return int(pts.size()); }
    double minimum() const { return minShift; }
    double maximum() const { return maxShift; }
    double average() const { return count() > 0 ? sum / count() : 0.0; }
    const QVector<QPoint> &points() const { return pts; }
    // √(Σ (h(x, y) − average)² / count) over the measured points; 0 without points.
    double sigma(const std::function<double(int x, int y)> &h) const;

    // A standard the shifts can refer to: enough points at strictly increasing energies and
    // a finite edge. why tells the reason.
    static bool standardUsable(const XafsSpectrum &std, QString *why);
    // Shift of sp against std [eV]: by the normalised inner product over the search range,
    // or the difference of the edge energies.
    static double shiftOf(const XafsSpectrum &sp, const XafsSpectrum &std, bool innerProduct, double range,
                          double step, double minStep);

  private:
    QVector<QPoint> pts;
    double minShift = 1e300, maxShift = -1e300, sum = 0;
};
