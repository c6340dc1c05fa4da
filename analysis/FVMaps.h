#pragma once
#include "analysis/FVStatistics.h"
#include <QImage>
#include <QString>

// Pictures of the feature values of a run: x is dM (left to right), y is E2 - E1 (larger
// values higher), both spread over the series' own range onto a square image.
namespace FVMaps
{

// The dM (x) and E2 - E1 (y) ranges mapped onto the image.
struct Range {
    explicit Range(const FVStatistics &st);
    double x0, x1, y0, y1;
};

// Cut (truncated) coordinates of point i for an image of side s; false when a coordinate
// is not finite or lies far outside (more than 4s away), where no kernel of a bounded
// half-width reaches the image.
bool cutOf(const FVStatistics &st, const Range &r, int i, int s, int &x, int &y);

// Cell of point i in an image of side s; false when the point lies outside the image or a
// coordinate is not finite (e.g. an empty range).
bool cellOf(const FVStatistics &st, const Range &r, int i, int s, int &x, int &y);

// Number of points: the length of the dM series.
int pointCount(const FVStatistics &st);

// Transparent white, one opaque blue pixel per point.
QImage scatter(const FVStatistics &st, int n);

// Density grid of side m: every point adds b^((i*i + j*j) / (h*h)) at offset (i, j),
// |i|, |j| <= h. A half-width below 1 or a border value that is not positive and finite
// keeps only the centre (the limit b -> 0). Returns the largest value in max.
QList<double> density(const FVStatistics &st, int m, int h, double b, double &max);

// Red where empty, towards yellow with density; full yellow from max * c on. Cells whose
// level is not a number (no density at all) stay transparent.
QImage histogram(const FVStatistics &st, int m, int h, double b, double c);

// Written whole or not at all.
bool save(const QImage &img, const QString &path);

} // namespace FVMaps
