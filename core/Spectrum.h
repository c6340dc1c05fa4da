#pragma once
#include <QList>
#include <QPointF>

// Linear interpolation through (x0, y0) and (x1, y1); the mean of the two values when the
// abscissae coincide, so a duplicated energy never divides by zero.
double interpolate(double x, double x0, double y0, double x1, double y1);

// Bounds of points as Spectrum::includeInBounds takes them one by one (a NaN never becomes a
// bound), gathered apart so that a loop writing the points keeps them in registers.
struct SpectrumBounds {
    double minX = 1e300, minY = 1e300;
    double maxX = -1e300, maxY = -1e300;
    void include(double px, double py)
    {
        if (px < minX)
            minX = px;
        if (py < minY)
            minY = py;
        if (px > maxX)
            maxX = px;
        if (py > maxY)
            maxY = py;
    }
};

// A curve of (energy, value) points with running bounds, an optional smoothed copy of the
// values and an energy offset. Plain value type: copied wherever it travels.
class Spectrum
{
  public:
    Spectrum();

    void append(double x, double y);
    void resetBounds();
    void clearPoints();
    // Takes a copy of point data shared with another spectrum. For a copy handed to another
    // thread: the sharing of Qt's lists is checked with a relaxed load, so a buffer that the
    // other thread has just let go of would be rewritten here in place without being
    // ordered after its reads.
    void detachData()
    {
        points.detach();
        smoothed.detach();
    }

    int size() const { return int(points.size()); }
    // Energy of point i as every reader sees it: the stored x less the offset in use.
    double x(int i) const { return points[i].x() - activeOffset(); }
    double y(int i) const { return points[i].y(); }
    double activeOffset() const { return offsetInUse ? offset : 0.0; }
    void setEnergyOffset(double eV, bool inUse = true)
    {
        offset = eV;
        offsetInUse = inUse;
    }

    // Sizes the point list to n for a caller that writes every point and then sets the bounds
    // with includeInBounds, as n appends would; keeps the capacity.
    QPointF *resizePoints(int n)
    {
        points.resize(n);
        resetBounds();
        return points.data();
    }
    // Strict tests: a NaN never becomes a bound.
    void includeInBounds(double px, double py)
    {
        SpectrumBounds b = bounds();
        b.include(px, py);
        setBounds(b);
    }
    SpectrumBounds bounds() const { return {minX, minY, maxX, maxY}; }
    void setBounds(const SpectrumBounds &b)
    {
        minX = b.minX;
        minY = b.minY;
        maxX = b.maxX;
        maxY = b.maxY;
    }

    double valueAt(double x) const;
    double smoothedValueAt(double x) const;
    void smooth(int n);
    // True while smoothed holds one value per point.
    bool hasSmoothed() const { return smoothed.size() == points.size(); }

    bool shown;
    QList<QPointF> points;
    double minX, minY;
    double maxX, maxY;
    QList<double> smoothed;
    bool offsetInUse;
    double offset;

  private:
    template <typename YOf> double lookup(double x, YOf yOf) const;
};
