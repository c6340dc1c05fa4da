#pragma once
#include <QList>
#include <functional>
#include <optional>

class AnalyzeCond;
class Analyzed2DRes;

// Running sums of the correlation between the normalised jumps v of the element rows in use
// and their standard ratios s: Σv·s / √(Σv² · Σs²).
class CorrelationSums
{
  public:
    void add(double v, double s)
    {
        dd += v * v;
        ds += v * s;
        ss += s * s;
    }
    // Defined once some used value and some standard ratio are non-zero.
    bool defined() const { return dd > 0 && ss > 0; }
    // The correlation, or 0 while it is not defined (as the maps take it).
    double value() const;

    double dd = 0, ds = 0, ss = 0;
};

// What the correlation reads of one element row.
struct ElemCorrelationRow {
    bool use = true;     // the row's Use box: only used rows take part
    double ratio = 1;    // its last normalised jump (Ratio)
    double stdRatio = 1; // its standard ratio (StdRatio)
};

// Correlation of the current results with the standard ratios; empty when not defined (no
// used row, or all used ratios or all standard ratios 0), so the previous value can stay.
std::optional<double> elemsCorrelation(const QList<ElemCorrelationRow> &rows);

// c when it reaches the threshold, else 0: the thresholded correlation map's value.
inline double thresholdedCorrelation(double c, double corTh)
{
    return c >= corTh ? c : 0.0;
}

// Progress of a scan at its current row, (y − y0)/(y1 − y0)·100, in floating point; 0 for a
// grid without height.
double scanProgress(const AnalyzeCond &c);

// One element row as the correlation maps read it.
struct CorMapRow {
    bool use = true;                     // the row's Use box
    const Analyzed2DRes *nMap = nullptr; // its map of normalised jumps (kind 1)
    double stdRatio = 1;                 // its standard ratio
};

// Recomputes the correlation map and the thresholded one over the grid of cor: at every
// point, after every row (used or not), both maps take the correlation of the rows so far
// (so their bounds see the partial values, the last row's value stays). A row's value is 0
// where its map has no value. progress() is called at the start of every grid row and with
// 100 at the end; rendering is the caller's. With no row nothing is written.
void recalcCorrelationMaps(const QList<CorMapRow> &rows, double corTh, Analyzed2DRes &cor,
                           Analyzed2DRes &corThMap, const std::function<void(double)> &progress);
