/*
 * Builds spectra at image points for the cursor and for other callers. pointAbsorptionSource
 * gathers the stacks, the dark frame, the dark-area means, the exposure times and the total I0
 * into one PointAbsorptionSource, whose at() yields the absorption spectrum. xafsSpectrumAt,
 * xafsSpectrumInRect and spectraAt all go through it. showXafsSpectrum reads curX/curY, the energy
 * shift and the element suggestion, passes the result to the spectrum view and the analyzer, fills
 * the fields and emits currentPosition.
 */
#include "analysis/PointAbsorption.h"
#include "analysis/gui/Analyzer.h"
#include "core/PeriodicTable.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "views/XafsView.h"
#include <QDebug>
#include <cmath>
#include <limits>

// Spectra at a point of the stacks: the absorption spectrum with dark, dark-area and I0
// terms, the raw box sums, the image profiles, and the cursor spectrum with its fields.

namespace
{
int clampToInt(qint64 v)
{
    // This saturates, so 3000000000 becomes 2147483647.
    return int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max())));
}

} // namespace

Spectrum Body::xafsSpectrumAt(int x, int y, int hw, int vw)
{
    // A null raw pointer means the box sums are not collected.
    return spectraAt(x, y, hw, vw, nullptr);
}

PointAbsorptionSource Body::pointAbsorptionSource()
{
    // The dark-area lists are topped up first, so frames loaded after an area was set have
    // entries; only indices past each list's end are appended.
    if (i1DarkAreaSet)
        updateI1DarkArea();
    if (i0DarkAreaSet)
        updateI0DarkArea();
    PointAbsorptionSource src;
    src.i1 = i1Frames;
    src.i0 = i0Frames;
    src.imgW = imgW;
    src.imgH = imgH;
    src.dark = darkFrame.get();
    // Exposure times are passed only with a dark frame, since they serve only to scale its counts.
    if (darkFrame) {
        src.darkExp = darkExpTime();
        src.expI1 = SelectI1Files->expTimeMS();
        src.expI0 = SelectI0Files->expTimeMS();
    }
    if (i1DarkAreaSet)
        src.i1DarkArea.assign(i1DarkAreaVals.begin(), i1DarkAreaVals.end());
    if (i0DarkAreaSet)
        src.i0DarkArea.assign(i0DarkAreaVals.begin(), i0DarkAreaVals.end());
    src.useI0 = UseI0->isChecked();
    src.fluorescence = FluoType->isChecked();
    // The total I0 comes only from the I1 stack's total-I0 file, and only its i0Spectrum y column
    // is used.
    src.totalI0Loaded = totalI0ofI1.size() > 0;
    for (int i = 0; i < totalI0ofI1.i0Spectrum.size(); ++i)
        src.totalI0.push_back(totalI0ofI1.i0Spectrum.y(i));
    return src;
}

// The cursor needs the raw box sums as well: they are taken in the same pass.
Spectrum Body::spectraAt(int x, int y, int hw, int vw, Spectrum *raw)
{
    // A new source is built on each call, so changed check boxes or dark settings apply at once.
    return pointAbsorptionSource().at(x, y, hw, vw, raw);
}

Spectrum Body::xafsSpectrumInRect(int x0, int y0, int x1, int y1)
{
    // In 64 bits: corners far apart must not overflow; C++ division truncates toward zero.
    const qint64 cx = (qint64(x0) + x1) / 2, cy = (qint64(y0) + y1) / 2;
    // For x0=10, x1=20 this gives cx 15 and hw 11/2 = 5. Reversed, with x0=20 and x1=10, cx is 15
    // and (-9)/2 = -4, so abs gives 4.
    const qint64 hw = std::abs((qint64(x1) - x0 + 1) / 2), vw = std::abs((qint64(y1) - y0 + 1) / 2);
    return xafsSpectrumAt(clampToInt(cx), clampToInt(cy), clampToInt(hw), clampToInt(vw));
}

Spectrum Body::rawSpectrumAt(int x, int y, int hw, int vw) const
{
    Spectrum sp;
    // No I1 frame, or a point outside the image, gives an empty spectrum; otherwise there is one
    // point per I1 frame at its energy.
    if (i1Frames.isEmpty() || x < 0 || y < 0 || x >= imgW || y >= imgH)
        return sp;
    sp.points.reserve(i1Frames.size());
    for (const TiffData *f : i1Frames)
        sp.append(f->energy, f->boxSum(x, y, hw, vw));
    return sp;
}

double Body::normalisedProfileValue(double v, const TiffData *f, int x, int y, int hw, int vw) const
{
    // I0 is taken from the I0 stack at the I1 frame's energy with the same box. The fluorescence
    // box chooses how absorption combines the two values.
    const double i0 = stackValueAtEnergy(i0Frames, f->energy, x, y, hw, vw);
    return absorption(v, i0, FluoType->isChecked());
}

// The frame of the profiles: of the I1 stack when normalising, else of the I0 stack, at the
// index of the displayed stack's selector.
static const TiffData *profileFrame(const QList<TiffData *> &stack, int k)
{
    // An index outside the stack gives null, and the profile callers then return an empty
    // spectrum.
    return (k >= 0 && k < int(stack.size())) ? stack.at(k) : nullptr;
}

Spectrum Body::rowProfile(int y, int hw, int vw, bool normalise) const
{
    Spectrum sp;
    const TiffData *f =
        profileFrame(normalise ? i1Frames : i0Frames, displayedPanel()->Selected->currentIndex());
    if (!f || y < 0 || y >= imgH || imgW <= 0)
        return sp;
    sp.points.reserve(imgW);
    for (int c = 0; c < imgW; ++c) {
        double v = f->boxSum(c, y, hw, vw);
        if (normalise)
            v = normalisedProfileValue(v, f, c, y, hw, vw);
        sp.append(c, v);
    }
    return sp;
}

Spectrum Body::columnProfile(int x, int hw, int vw, bool normalise) const
{
    Spectrum sp;
    const TiffData *f =
        profileFrame(normalise ? i1Frames : i0Frames, displayedPanel()->Selected->currentIndex());
    if (!f || x < 0 || x >= imgW || imgH <= 0)
        return sp;
    sp.points.reserve(imgH);
    for (int r = 0; r < imgH; ++r) {
        double v = f->boxSum(x, r, hw, vw);
        if (normalise)
            v = normalisedProfileValue(v, f, x, r, hw, vw);
        // With imgH 100, row 0 is plotted at 100 and row 99 at 1.
        sp.append(imgH - r, v);
    }
    return sp;
}

double Body::energyShiftAt(int x, int y) const
{
    // The cursor pixel is moved into map coordinates in 64 bits: with frameOrgX 100, mapOrgX 90
    // and x 5, ix is 15.
    const qint64 ix = qint64(frameOrgX) + x - mapOrgX;
    const qint64 iy = qint64(frameOrgY) + y - mapOrgY;
    const int w = eShiftMap.cond.w, h = eShiftMap.cond.h;
    // A point outside the map has no shift.
    if (ix < 0 || iy < 0 || ix >= w || iy >= h)
        return 0;
    // The fitted surface is used only when it is chosen and eShiftFitUsable holds. Otherwise the
    // map is read row-major as ix + iy·w, and reads 0 when it holds no values.
    if (QuadSurfFittedEShift->isChecked() && eShiftFitUsable())
        return eShiftMap.surfaceFit.value(double(ix), double(iy));
    return eShiftMap.values ? eShiftMap.values[ix + iy * w] : 0.0;
}

SuggestElm Body::currentSuggestElm() const
{
    SuggestElm se;
    se.inUse = UseSuggestElm->isChecked();
    se.atomicNumber = atomicNumberOfSymbol(SuggestingElm->text());
    se.edgeIndex = SuggestingEdge->currentIndex();
    se.edgeEnergy = suggestingEeV();
    se.lowerOffset = dPreE();
    se.upperOffset = dPostS();
    se.jumpFactor = thJumpSigma();
    return se;
}

void Body::showXafsSpectrum(double x, double y)
{
    // A non-finite position is ignored, and the cursor keeps its old place.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        qDebug() << "showXafsSpectrum: position is not a number" << x << y;
        return;
    }
    // Clamping before the cast keeps it in int's range; the cast truncates toward zero.
    curX = int(qBound(-2.0e9, x, 2.0e9));
    curY = int(qBound(-2.0e9, y, 2.0e9));
    showXafsSpectrum();
}

void Body::showXafsSpectrum()
{
    // A call made while one is running returns at once. No early return follows the flag, so it is
    // always cleared at the end.
    if (running2DA || inShowXafsSpectrum)
        return;
    inShowXafsSpectrum = true;

    const TiffData *shown = displayedFrame();
    // -1 marks that no frame is shown.
    spectrumView->imageEnergy = shown ? shown->energy : -1;
    spectrumView->update();

    const double s = energyShiftAt(curX, curY);
    const SuggestElm se = currentSuggestElm();
    const int hw = viewBinW(), vw = viewBinH();
    Spectrum raw;
    const XafsSpectrum xs(spectraAt(curX, curY, hw, vw, &raw), QStringLiteral("body-show"), backgroundKind(),
                          s, se);
    // The view returns the shift from the standard, which is shown in EShiftFromStd.
    const double dE = spectrumView->setXafsSpectrum(xs);
    // The panel analyses the cursor spectrum too (showXafsSpectrum is not run during a 2-D run).
    analyzer->analyzeAndShowSpectrum(xs, se);

    DMut->setText(QString::number(xs.dMut, 'g', 4));
    DMut->setCursorPosition(0);
    SigmaPre->setText(QString::number(xs.pre.rms, 'g', 4));
    SigmaPre->setCursorPosition(0);
    SigmaPost->setText(QString::number(xs.post.rms, 'g', 4));
    SigmaPost->setCursorPosition(0);
    PosX->setText(QString::asprintf("% 4d", curX));
    PosY->setText(QString::asprintf("% 4d", curY));
    EShiftOnTbl->setText(QString::asprintf("%6.3f", s));
    EShiftFromStd->setText(QString::asprintf("%5.2f", dE));

    // These are the raw box sums collected in the same spectraAt pass.
    spectrumView->setRawSpectrum(raw);
    emit currentPosition(curX, curY, hw, vw);
    inShowXafsSpectrum = false;
}
