#pragma once
#include <QList>
#include <QString>

// Widget-free arithmetic of the statistics panel: moments of the counted map
// values, histogram bin indices and the moments of a marked bin range.
namespace StatsMath
{

// Largest bin count accepted from the form; more bins than pixels cannot be
// drawn and a huge count would exhaust memory.
constexpr int MaxBins = 100000;

// Running sums of the counted values.
struct Moments {
    int n = 0;
    double minimum = 1e300;
    double maximum = -1e300;
    double s1 = 0;
    double s2 = 0;

    void add(double v);
    // Population form: divisor n, or 1 below two values.
    double mean() const;
    // Never negative and never NaN.
    double variance() const;
    double sigma() const;
};

// Index of a bin from an already floored or truncated quotient, clamped in
// floating point so that NaN, infinities and huge values never reach an int.
int clampIndex(double q, int count);

// Histogram bin of value v: floor((v - minValue) / binWidth) clamped into
// [0, binCount - 1]; a quotient that is not a number gives bin 0.
int binIndex(double v, double minValue, double binWidth, int binCount);

// Bin count from the text of the form: 100 when not a positive integer (or
// beyond MaxBins).
int parseBins(const QString &text);

// Pulls the two range markers into [minValue, maxValue]; the start values
// 1e300 / -1e300 land on the whole range.
void pullMarkers(double &low, double &high, double minValue, double maxValue);

// Statistics of the bins whose lower edge lies in [low, high], each bin
// standing at its lower edge.
struct RangeMoments {
    int count = 0;
    double mean = 0;
    double variance = 0;
    double sigma = 0;
};
RangeMoments rangeMoments(const QList<int> &histogram, double minValue, double binWidth, double low,
                          double high);

} // namespace StatsMath
