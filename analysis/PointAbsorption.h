#pragma once
#include "core/Spectrum.h"
#include "imaging/RunningBoxSums.h"
#include "imaging/TiffData.h"
#include <QList>
#include <cmath>
#include <vector>

class AnalyzeCond;

// Absorption of transmitted counts t over incident counts i0 (ln(i0 / t), or t / i0 for
// fluorescence); 1.0 where it cannot be formed, so a spectrum never holds a non-finite value.
inline double absorption(double t, double i0, bool fluorescence)
{
    constexpr double StandIn = 1.0;
    const double mu = fluorescence ? t / i0 : t * i0 > 0 ? std::log(i0 / t) : StandIn;
    return std::isfinite(mu) ? mu : StandIn;
}

// Everything the absorption spectrum at a point reads of the stacks: the cursor path fills
// it from the main window, a 2-D run keeps one copy for its whole run, so both give the same
// values.
struct PointAbsorptionSource {
    QList<TiffData *> i1;
    QList<TiffData *> i0;
    int imgW = -1, imgH = -1;
    // Dark frame box sums are scaled from the dark exposure time to the I1 and I0 ones
    // (left as they are when the dark exposure time is not a positive number).
    const TiffData *dark = nullptr;
    double darkExp = 0, expI1 = 0, expI0 = 0;
    std::vector<double> i1DarkArea, i0DarkArea; // per-pixel dark-area values, empty when unset
    bool useI0 = false;
    bool fluorescence = false;
    // Per-frame I0 that replaces the I0 stack when loaded.
    std::vector<double> totalI0;
    bool totalI0Loaded = false;

    // Absorption spectrum at (x, y) summed over the box of half sizes hw, vw; raw, when
    // given, takes the I1 box sums. Empty outside the image or without I1 frames.
    Spectrum at(int x, int y, int hw, int vw, Spectrum *raw = nullptr) const;
    bool inImage(int x, int y) const { return !i1.isEmpty() && x >= 0 && y >= 0 && x < imgW && y < imgH; }
};

// The absorption spectra of evenly spaced points of one row after another, equal to
// PointAbsorptionSource::at at each point. The box sums come from running sums, so a point
// costs the same whatever the box; rows taken downwards in small steps are cheapest. The
// source and its frames must outlive this object and stay unchanged.
class ScanAbsorption
{
  public:
    // Points x = xFirst + k * xStep, k = 0 .. points - 1, with boxes of half sizes hw, vw.
    ScanAbsorption(const PointAbsorptionSource &src, int hw, int vw, int xFirst, int xStep, int points);
    // The points of a scan row over boxes of half sizes hw, vw.
    ScanAbsorption(const PointAbsorptionSource &src, const AnalyzeCond &cond, int hw, int vw);

    void setRow(int y);
    int points() const { return nPoints; }
    int x(int k) const { return xFirst + k * xStep; }
    // Point k of the current row: its absorption spectrum into sp, its I1 box sums into raw
    // when given (both replace what they held, keeping their capacity; empty outside the
    // image).
    void spectrum(int k, Spectrum &sp, Spectrum *raw = nullptr) const;
    // Point k's box sums only, one per I1 frame (what rawSpectrumAt gives).
    void rawSpectrum(int k, Spectrum &raw) const;

  private:
    const PointAbsorptionSource &src;
    int hw, vw, xFirst, xStep, nPoints;
    int y = 0;
    std::vector<RunningBoxSums> i1Box, i0Box;
    RunningBoxSums darkBox;
    std::vector<StackPick> i0Picks;               // per I1 frame, into the I0 stack
    std::vector<int> i0Slot;                      // I0 frame -> its column in i0Sums (-1: not needed)
    size_t i0Stride = 0;                          // I0 frames summed per point
    std::vector<double> i1Sums, i0Sums, darkSums; // point-major
};
