/*
 * Computes absorption spectra at image points from box sums over a stack of I1 frames, an optional
 * I0 stack and an optional dark frame. A single point goes through PointAbsorptionSource::at,
 * which asks each frame for its box sum directly. A scan row goes through ScanAbsorption: its
 * constructor sets up running box sums for every frame it needs, setRow fills point-major sum
 * buffers for one row, and spectrum or rawSpectrum reads point k from those buffers. Both paths
 * hand their sums to fillSpectrum, so dark subtraction and absorption are formed the same way.
 * setRow must come before spectrum for that row.
 */
#include "analysis/PointAbsorption.h"
#include "analysis/AnalyzeCond.h"
#include <algorithm>
#include <cmath>

namespace
{
// The number of pixels in a box of half sizes hw, vw, with negative half sizes counted like
// positive ones; hw 2, vw 1 give 5 * 3 = 15.
double pixelCount(int hw, int vw)
{
    return (2.0 * std::abs(double(hw)) + 1.0) * (2.0 * std::abs(double(vw)) + 1.0);
}

// The spectrum of one point from its box sums: sum1(i) of I1 frame i, i0Value(i) the I0
// stack's box value at the energy of frame i, darkSum that of the dark frame (0 without).
// sp and raw are overwritten in place, so a buffer kept by the caller is not reallocated.
template <class Sum1, class I0Value>
void fillSpectrum(const PointAbsorptionSource &s, double n, double darkSum, Sum1 sum1, I0Value i0Value,
                  Spectrum &sp, Spectrum *raw)
{
    // Without a dark frame both offsets stay 0. With one, the dark box sum is scaled by the
    // exposure ratio only when darkExp is finite and positive; darkSum 100, darkExp 2 and expI1 4
    // give dI1 = 200.
    double dI1 = 0, dI0 = 0;
    if (s.dark) {
        dI1 = dI0 = darkSum;
        if (std::isfinite(s.darkExp) && s.darkExp > 0) {
            dI1 = darkSum / s.darkExp * s.expI1;
            dI0 = darkSum / s.darkExp * s.expI0;
        }
    }
    const int nF = int(s.i1.size());
    // The dark-area vectors may be shorter than the I1 stack; a frame past the end of i1DarkArea
    // gets no per-pixel dark addition.
    const int nI1Vals = int(s.i1DarkArea.size());
    const int nI0Vals = int(s.i0DarkArea.size());
    QPointF *p = sp.resizePoints(nF);
    QPointF *q = raw ? raw->resizePoints(nF) : nullptr;
    SpectrumBounds spBounds, rawBounds;
    for (int i = 0; i < nF; ++i) {
        const double e = s.i1.at(i)->energy;
        double D1 = dI1, D0 = dI0;
        // A per-pixel dark-area value times the pixel count n gives the box's total for that
        // frame.
        if (i < nI1Vals)
            D1 += s.i1DarkArea[i] * n;
        // A shorter I0 stack has no value of its own for the later frames: its last one.
        if (nI0Vals > 0)
            D0 += s.i0DarkArea[std::min(i, nI0Vals - 1)] * n;
        const double sum = sum1(i);
        if (q) {
            q[i] = QPointF(e, sum);
            rawBounds.include(e, sum);
        }
        // Transmitted counts for the frame after its dark part is taken off.
        const double t = sum - D1;
        // Without an I0 stack or a loaded total I0, the pixel count stands in as the incident
        // value.
        double I0 = n;
        if (s.useI0 && !s.totalI0Loaded)
            I0 = i0Value(i) - D0;
        // A loaded total I0 overrides the stack. A frame beyond its end gets 0, which absorption
        // turns into 1.0.
        if (s.totalI0Loaded)
            I0 = i < int(s.totalI0.size()) ? s.totalI0[i] : 0.0;
        const double mu = absorption(t, I0, s.fluorescence);
        p[i] = QPointF(e, mu);
        spBounds.include(e, mu);
    }
    sp.setBounds(spBounds);
    if (raw)
        raw->setBounds(rawBounds);
}
} // namespace

// Returns an empty spectrum when the point is outside the image or there are no I1 frames.
// Otherwise each frame's box sum is taken, and the I0 value is read from the I0 stack at each I1
// frame's energy.
Spectrum PointAbsorptionSource::at(int x, int y, int hw, int vw, Spectrum *raw) const
{
    Spectrum sp;
    if (!inImage(x, y))
        return sp;
    fillSpectrum(
        *this, pixelCount(hw, vw), dark ? dark->boxSum(x, y, hw, vw) : 0.0,
        [&](int i) { return i1.at(i)->boxSum(x, y, hw, vw); },
        [&](int i) { return stackValueAtEnergy(i0, i1.at(i)->energy, x, y, hw, vw); }, sp, raw);
    return sp;
}

// xStep is raised to at least 1 and the point count to at least 0. Every I1 frame gets its own
// running box sums. setFrame receives the previous frame's box, and each I0 box receives the first
// I1 box.
ScanAbsorption::ScanAbsorption(const PointAbsorptionSource &s, int aHw, int aVw, int aXFirst, int aXStep,
                               int points)
    : src(s), hw(aHw), vw(aVw), xFirst(aXFirst), xStep(std::max(1, aXStep)), nPoints(std::max(0, points))
{
    // Point-major: a point's spectrum reads its frames' sums one after another.
    const int nF = int(src.i1.size());
    i1Box.resize(size_t(nF));
    for (int i = 0; i < nF; ++i)
        i1Box[size_t(i)].setFrame(src.i1.at(i), hw, vw, xFirst, xStep, nPoints,
                                  i > 0 ? &i1Box[size_t(i) - 1] : nullptr);
    // Point-major layout: frame i of point k sits at k * nF + i.
    i1Sums.assign(size_t(nF) * size_t(nPoints), 0.0);
    if (src.dark) {
        darkBox.setFrame(src.dark, hw, vw, xFirst, xStep, nPoints);
        darkSums.assign(size_t(nPoints), 0.0);
    }
    // Only the I0 frames some I1 energy is interpolated from are summed.
    if (src.useI0 && !src.totalI0Loaded) {
        // Maps each I0 frame to its column in i0Sums. Only frames named by some pick get a column,
        // numbered in order of first use; picks (0,1) then (1,2) give slots 0, 1 and 2. A pick
        // side of -1 takes no slot.
        i0Slot.assign(size_t(src.i0.size()), -1);
        int used = 0;
        for (int i = 0; i < nF; ++i) {
            const StackPick p = stackPick(src.i0, src.i1.at(i)->energy);
            i0Picks.push_back(p);
            for (int k : {p.lo, p.hi})
                if (k >= 0 && i0Slot[size_t(k)] < 0)
                    i0Slot[size_t(k)] = used++;
        }
        i0Box.resize(size_t(used));
        for (int k = 0; k < int(i0Slot.size()); ++k)
            if (i0Slot[size_t(k)] >= 0)
                i0Box[size_t(i0Slot[size_t(k)])].setFrame(src.i0.at(k), hw, vw, xFirst, xStep, nPoints,
                                                          i1Box.empty() ? nullptr : &i1Box[0]);
        // Point k's I0 sums start at k * used.
        i0Sums.assign(size_t(used) * size_t(nPoints), 0.0);
        i0Stride = size_t(used);
    }
}

// The row's first point is at x0 + xw, stepping by xStep.
ScanAbsorption::ScanAbsorption(const PointAbsorptionSource &s, const AnalyzeCond &cond, int aHw, int aVw)
    : ScanAbsorption(s, aHw, aVw, cond.x0 + cond.xw, cond.xStep, cond.pointsPerRow())
{
}

// Each box writes its nPoints sums into column i of the point-major buffer, with the frame count
// as stride. y is stored because spectrum checks it against the image.
void ScanAbsorption::setRow(int row)
{
    y = row;
    for (size_t i = 0; i < i1Box.size(); ++i) {
        i1Box[i].setRow(row);
        i1Box[i].sums(i1Sums.data() + i, std::ptrdiff_t(i1Box.size()));
    }
    for (size_t i = 0; i < i0Box.size(); ++i) {
        i0Box[i].setRow(row);
        i0Box[i].sums(i0Sums.data() + i, std::ptrdiff_t(i0Stride));
    }
    if (src.dark) {
        darkBox.setRow(row);
        darkBox.sums(darkSums.data(), 1);
    }
}

// An index out of range or a point outside the image clears sp and raw. A pick side of -1, or a
// null I0 frame, reads as 0 before the pick combines its two sums at the I1 energy.
void ScanAbsorption::spectrum(int k, Spectrum &sp, Spectrum *raw) const
{
    if (k < 0 || k >= nPoints || !src.inImage(x(k), y)) {
        sp.clearPoints();
        if (raw)
            raw->clearPoints();
        return;
    }
    const double *s1 = i1Sums.data() + size_t(k) * i1Box.size();
    const double *s0 = i0Sums.data() + size_t(k) * i0Stride;
    auto i0Sum = [&](int frame) { return frame >= 0 && src.i0.at(frame) ? s0[i0Slot[size_t(frame)]] : 0.0; };
    fillSpectrum(
        src, pixelCount(hw, vw), src.dark ? darkSums[size_t(k)] : 0.0, [&](int i) { return s1[i]; },
        [&](int i) {
            const StackPick &p = i0Picks[size_t(i)];
            return p.value(src.i1.at(i)->energy, i0Sum(p.lo), i0Sum(p.hi));
        },
        sp, raw);
}

// Copies point k's I1 sums as they are, with no dark subtraction and no I0.
void ScanAbsorption::rawSpectrum(int k, Spectrum &raw) const
{
    if (k < 0 || k >= nPoints || !src.inImage(x(k), y)) {
        raw.clearPoints();
        return;
    }
    const size_t nF = i1Box.size();
    const double *s1 = i1Sums.data() + size_t(k) * nF;
    QPointF *q = raw.resizePoints(int(nF));
    SpectrumBounds b;
    for (size_t i = 0; i < nF; ++i) {
        const double e = src.i1.at(int(i))->energy, v = s1[i];
        q[i] = QPointF(e, v);
        b.include(e, v);
    }
    raw.setBounds(b);
}
