#pragma once
#include <QRect>
#include <QRectF>

// Row-by-row scan of a rectangular image area in blocks of (2 xw + 1) x (2 yw + 1) pixels.
// A scan stands on its first point after set() or start(); callers use the point and call
// next() until it returns false.
class AnalyzeCond
{
  public:
    int w = 0, h = 0;
    int xw = 0, yw = 0;
    int x0 = 0, x1 = 0;
    int xStep = 1;
    int y0 = 0, y1 = 0;
    int yStep = 1;
    int x = 0, y = 0;
    bool newRow = true;
    QRectF area;
    QRect rect;

    void reset();
    // A negative step means one block per point. Negative half sizes are taken as 0 so that
    // every scan ends.
    void set(int w, int h, int xw, int yw, QRectF area, int xStep, int yStep);
    void start();
    bool next();
    // Writes v into the block around the current point of a w x h array, clipped to it.
    void fillBlock(double *array, double v) const;

    bool inImage() const { return x >= 0 && x < w && y >= 0 && y < h; }
    int pointsPerRow() const;
    int rows() const;
};
