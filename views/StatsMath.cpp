/*
 * Plain arithmetic for the statistics panel: running moments, clamped bin indices, the bin count
 * read from text, marker pulling and the moments of a bin range.
 */
#include "views/StatsMath.h"
#include "core/NumberText.h"
#include <cmath>

namespace StatsMath
{

void Moments::add(double v)
{
    ++n;
    if (v < minimum)
        minimum = v;
    if (v > maximum)
        maximum = v;
    s1 += v;
    s2 += v * v;
}

double Moments::mean() const
{
    // Example: values 1, 2, 3 give s1 6, s2 14, mean 2 and variance 14 / 3 - 4, about 0.667; a
    // single value gives itself, and none gives 0.
    return s1 / (n >= 2 ? n : 1);
}

double Moments::variance() const
{
    const double m = mean();
    const double v = s2 / (n >= 2 ? n : 1) - m * m;
    return v > 0 ? v : 0; // also catches NaN
}

double Moments::sigma() const
{
    return std::sqrt(variance());
}

int clampIndex(double q, int count)
{
    if (count <= 1 || !(q > 0)) // NaN lands here too
        return 0;
    // With count 100, q 100.0 gives 99 and q 42 gives 42.
    if (q >= count - 1)
        return count - 1;
    return int(q);
}

int binIndex(double v, double minValue, double binWidth, int binCount)
{
    return clampIndex(std::floor((v - minValue) / binWidth), binCount);
}

int parseBins(const QString &text)
{
    const int b = NumberText::intOf(text);
    if (b <= 0)
        return 100;
    if (b > MaxBins) {
        qWarning("Stats: %d bins is more than %d, using 100", b, MaxBins);
        return 100;
    }
    return b;
}

void pullMarkers(double &low, double &high, double minValue, double maxValue)
{
    // A low marker above the range, or a high marker below it, resets both to the whole range;
    // otherwise each marker is only cut to its own end.
    if (low > maxValue) {
        low = minValue;
        high = maxValue;
    } else if (minValue > low) {
        low = minValue;
    }
    if (minValue > high) {
        low = minValue;
        high = maxValue;
    } else if (high > maxValue) {
        high = maxValue;
    }
}

RangeMoments rangeMoments(const QList<int> &histogram, double minValue, double binWidth, double low,
                          double high)
{
    RangeMoments r;
    double t1 = 0, t2 = 0;
    for (int i = 0; i < histogram.size(); ++i) {
        const double e = i * binWidth + minValue;
        // Example: minValue 0, binWidth 1 and the range 2..3.5 count bins 2 and 3.
        if (low <= e && e <= high) {
            const double c = histogram.at(i);
            r.count += histogram.at(i);
            t1 += c * e;
            t2 += c * e * e;
        }
    }
    const double d = r.count >= 2 ? r.count : 1;
    r.mean = t1 / d;
    const double v = t2 / d - r.mean * r.mean;
    r.variance = v > 0 ? v : 0;
    r.sigma = std::sqrt(r.variance);
    return r;
}

} // namespace StatsMath
