#pragma once
#include "calibration/ProcImage.h"
#include "core/ColorWindow.h"
#include <QImage>
#include <QString>
#include <QtGlobal>

class TiffData;

// Pixel work of the frame alignment: the edge image of a frame, its binary image, the overlap
// score of a binary image moved by a trial shift against a reference, the hill-climbing search
// of the best shift and the pictures the alignment panel shows. Shifts are 64-bit so no trial
// shift can overflow.
namespace ImageAlign
{

// Trial shift: the binary image's pixel (k - x, j - y) is laid over the reference's (k, j).
struct Shift {
    qint64 x = 0;
    qint64 y = 0;
};

// The three sums of the normalised scalar product over the overlapping pixels.
struct Overlap {
    double rc = 0; // sum of reference * binary
    double rr = 0; // sum of reference^2
    double cc = 0; // sum of binary^2
    // rc / sqrt(rr * cc), 0 when there is nothing to normalise by.
    double score() const;
};

// max(|Gx|, |Gy|) of the 3 x 3 difference kernels over the frame's own pixels: its alignment
// shift is not applied, so the shift found for a frame is absolute. Neighbours outside the
// frame count 0.
ProcImage edgeImage(const TiffData &frame);
// 1 where edge > threshold (strictly), else 0; a threshold that is not a number sets nothing.
ProcImage binaryImage(const ProcImage &edge, double threshold);

// Sums over the reference's pixels whose source in bin lies inside bin.
Overlap overlap(const ProcImage &ref, const ProcImage &bin, Shift s);
inline double score(const ProcImage &ref, const ProcImage &bin, Shift s)
{
    return overlap(ref, bin, s).score();
}

// Hill climbing over the eight neighbours of the current shift in the order (1, 1), (1, 0),
// (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1); a neighbour must score strictly more
// than the best so far, which starts at the score of start itself. evaluations, when given,
// receives the number of distinct shifts scored.
Shift searchShift(const ProcImage &ref, const ProcImage &bin, Shift start, int *evaluations = nullptr);

// Comparison picture of the reference's size: blue where the source lies outside bin, else
// red = 255 * reference, green = 255 * moved binary. sums, when given, receives the overlap.
QImage comparisonImage(const ProcImage &ref, const ProcImage &bin, Shift s, Overlap *sums = nullptr);
// The image through a colour table: the colour of (v - minimum) / (maximum - minimum).
QImage valueImage(const ProcImage &img, const ColorWindow &window);

// Threshold at slider position pos (0 .. 999) between the edge image's extremes.
double thresholdOfSlider(int pos, double minEdge, double maxEdge);
// Slider position of a threshold, 0 .. 999; 0 for a zero range and for anything that is not
// a number, so nothing unbounded reaches the integer conversion.
int sliderOfThreshold(double threshold, double minEdge, double maxEdge);
// Six significant digits cut to six characters.
QString scoreText(double score);

} // namespace ImageAlign
