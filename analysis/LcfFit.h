#pragma once
#include "analysis/Finite.h"
#include "core/Spectrum.h"
#include "core/SuggestElm.h"
#include "core/XafsSpectrum.h"
#include <QList>
#include <vector>

// What a linear-combination fit reads of one reference row, copied when a request is made so
// that the fit never touches the row itself.
struct LcfReferenceSnapshot {
    // The row takes part in the fit: its file selector's use box is checked and a file was
    // given to the selector (also one that could not be read).
    bool use = false;
    // The row's energy correction dE [eV] (its DeltaE field; the reference's energy offset).
    double dE = 0;
    // Smallest and largest stored energy of the reference spectrum [eV], dE not applied.
    double minE = 1e300;
    double maxE = -1e300;
    // The reference's double-normalized-pre-base spectrum (μ − pre)/(post − pre).
    Spectrum normalized;
    // The reference's post-based normalised spectrum (μ − post)/(post − pre), read by MLCF.
    Spectrum postBased;
    // The fraction the row stored from the last fit outside a two-dimensional run; the fitted
    // spectrum of a run is built from it.
    double fraction = 0;

    // Snapshot of a row's reference spectrum; dE is the spectrum's energy offset in use.
    static LcfReferenceSnapshot of(const XafsSpectrum &ref, bool use, double fraction);
};

enum class LcfVariant {
    Lcf,    // normalised sample against normalised references, exit on a non-positive jump
    OldLcf, // the same without that exit
    Mlcf,   // raw absorption against constant, slope and post-based references
};

// MLCF when asked for, else the old fit when that flag is set, else LCF.
LcfVariant lcfVariant(bool isMLCF, bool lcfOld);

struct LcfRequest {
    LcfVariant variant = LcfVariant::Lcf;
    // Fit range [eV] (LCFRange1, LCFRange2).
    double sE0 = 0;
    double eE0 = 0;
    // Element suggestion with which the fitted spectrum is normalised.
    SuggestElm sElm;
    // Set during a two-dimensional run: the rows keep their stored fractions, and the fitted
    // spectrum (hence z) is built from those instead of the new ones.
    bool contAccess = false;
    // Normalise the fitted curve into LcfResult::fitted. The residual needs only the points,
    // so a run that never shows the curve can skip this cost.
    bool makeFittedSpectrum = true;
};

enum class LcfOutcome {
    NoSample,       // the sample has no point: nothing changes
    TooFewRows,     // fewer than two rows (used or not): nothing changes
    NoEdgeJump,     // LCF on a sample with dMut <= 0: zeros for every row, z untouched
    Singular,       // the normal system is (near) singular: no fit, NaN fractions and amounts
    NonPositiveSum, // MLCF whose coefficients sum to <= 0: no fit, NaN fractions
    Fitted,         // a fit was made: fractions, amounts, fitted spectrum and z
};

struct LcfResult {
    LcfOutcome outcome = LcfOutcome::NoSample;
    // A fit was made: z and the fitted spectrum are valid and the used rows take the new
    // fractions (outside a run). Otherwise a caller records "no value" for the point.
    bool fitMade() const { return outcome == LcfOutcome::Fitted; }
    // The worker's lists have been written: a fit, a no-fit with NaN entries, or the zeros of
    // NoEdgeJump. False only when nothing changes.
    bool listsWritten() const { return outcome != LcfOutcome::NoSample && outcome != LcfOutcome::TooFewRows; }

    // Indices (into the reference list) of the used rows, in row order.
    QList<int> usedRows;
    // One entry per used row (NoEdgeJump: one per row of the list): lcfFractions, lcfAmounts.
    QList<double> fractions;
    QList<double> amounts;
    // Residual of the fit; NaN when no fit was made.
    double z = kNoValue;
    // The fitted spectrum, named "anal-LCF" or "anal-MLCF", fit kind 1, energy shift 0; its
    // points always, its normalisation when the request asked for it. Empty without a fit.
    XafsSpectrum fitted;
};

// The three linear-combination fits of a sample spectrum against reference rows. Holds its
// work buffers, so one instance serves many points without allocating for them again; not
// for use by two threads at once.
class LcfFit
{
  public:
    LcfResult fit(const XafsSpectrum &s, const QList<LcfReferenceSnapshot> &refs, const LcfRequest &req);
    // The same into res, whose lists and fitted spectrum keep their memory from call to call.
    void fit(const XafsSpectrum &s, const QList<LcfReferenceSnapshot> &refs, const LcfRequest &req,
             LcfResult &res);

  private:
    bool solve(int d, int kept);

    struct Reader {
        const Spectrum *s = nullptr;
        const QPointF *p = nullptr;
        int n = 0;
        double off = 0;
        int lo = 0;
        bool walk = false;
        void reset(const Spectrum &sp);
        double at(double x); // the value Spectrum::valueAt gives
    };
    std::vector<Reader> readers;

    std::vector<double> aStore, lStore, uStore, bVec, yVec, xRaw, xVec, scale;
    std::vector<double *> aRows, lRows, uRows;
    std::vector<int> perm;
    std::vector<double> basis;    // basis vector of the current point
    std::vector<double> fitBasis; // N_k at every sample point (LCF reuses it as its basis)
};

// The sample sent to the fits: the points of s whose stored energy lies in [lcfRange1,
// lcfRange2] (the offset not applied), named "limited-S", fit kind 1, the energy shift of s
// and a suggestion not in use, normalised.
XafsSpectrum limitedSpectrum(const XafsSpectrum &s, double lcfRange1, double lcfRange2);
// The same into out, whose lists keep their capacity from one spectrum to the next.
void limitedSpectrum(const XafsSpectrum &s, double lcfRange1, double lcfRange2, XafsSpectrum &out);
