#pragma once
#include <QList>
#include <QString>

class AnalyzeCond;
class Analyzed2DRes;
class TiffData;

// Image numbers from <= j < to, as indices into the I1 frame list.
struct SumUpRange {
    int from = 0;
    int to = 0;
};

// How often each of frameCount frames is summed: once per range that holds it. Ranges are
// clamped to the frames that exist, so any range costs at most frameCount steps.
QList<int> sumUpWeights(const QList<SumUpRange> &ranges, int frameCount);

// Sum of the block sums of the frames over the ranges at (x, y), half sizes xw, yw.
double sumUpAt(const QList<TiffData *> &frames, const QList<SumUpRange> &ranges, int x, int y, int xw,
               int yw);

// Clears map, gives it cond and fills every scan point of cond with its sum, then renders it.
// A debug line opens every scan row with y and the map's current bounds.
void sumUpMap(const QList<TiffData *> &frames, const QList<SumUpRange> &ranges, const AnalyzeCond &cond,
              Analyzed2DRes &map);

// The rendered image of the map as a PNG; false, with a debug line, when nothing was written.
bool saveMapImage(Analyzed2DRes &map, const QString &fname);
