#pragma once
#include "core/Spectrum.h"
#include <QList>
#include <vector>

class TiffData;

// Absorption of transmitted counts t over incident counts i0 (ln(i0 / t), or t / i0 for
// fluorescence); 1.0 where it cannot be formed, so a spectrum never holds a non-finite value.
double absorption(double t, double i0, bool fluorescence);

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
};
