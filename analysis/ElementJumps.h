#pragma once
#include "core/XafsSpectrum.h"
#include <QList>
#include <QString>
#include <utility>

// What the element analysis reads of one element row, copied when a request is made.
struct ElemRowSettings {
    double eng = 0;         // Eng: expected edge energy E0 [eV]
    double prePostDE = 20;  // PrePostDE: d [eV]; μ⁺ is the mean over E0 + d … E0 + 2d,
                            // μ⁻ over E0 − 2d … E0 − d
    double roiStart = 7000; // ROIs: start of the region of interest [eV]
    double roiEnd = 7005;   // ROIe: its end [eV]
    double thDMut = 0.1;    // ThDMut: a jump not above it takes the background values
    bool noNeg = true;      // NoNeg: a negative ROI takes the background ROI and NROI
};

// The background values of the element analysis (the AElemsConds panel's BGVDMut, BGVDE,
// BGVROI and BGVNROI), taken by a row whose jump is too small to be trusted.
struct AElemsBackground {
    double bgvDMut = 0;
    double bgvDE = 0;
    double bgvROI = -1;
    double bgvNROI = -1;
};

// Result kinds of a row, the kinds of its seven maps.
enum ElemResultKind {
    ElemDMut0 = 0, // dmut = μ⁺ − μ⁻
    ElemDMutN,     // dmut over the target row's dmut
    ElemMuPlus,    // μ⁺
    ElemMuMinus,   // μ⁻
    ElemDE,        // half-height crossing − E0 [eV]
    ElemROI,       // mean of μ − μ⁻ over the region of interest
    ElemNROI,      // ROI / dmut
    ElemResultKinds
};

// The jumps of every element row on one spectrum (its raw absorption, not normalised).
struct ElemAnalysis {
    // elemRes[kind]: one entry per row in row order. Non-finite values come back as NaN.
    QList<double> elemRes[ElemResultKinds];
    // The raw dmut of every row, as computed, before any background value replaces it.
    QList<double> dmuts;

    // mainT is the index of the target row whose jump normalises the others; an index that
    // names no row normalises by 1, as a target jump of 0 does.
    static ElemAnalysis of(const XafsSpectrum &s, const QList<ElemRowSettings> &rows, int mainT,
                           const AElemsBackground &bg);
    // The same into r, whose lists keep their memory from call to call.
    static void of(const XafsSpectrum &s, const QList<ElemRowSettings> &rows, int mainT,
                   const AElemsBackground &bg, ElemAnalysis &r);
};

// One target element named in the element list.
struct ElementTarget {
    QString name; // "%1-%2": element and line, e.g. "Fe-K", "Pb-L3"
    int z = 0;    // atomic number
    int edge = 0; // edge index: 0 K, 1 LI, 2 LII, 3 LIII
};

// Target elements of a list such as "Fe, Cu Zn-K Pb-L3": commas count as blanks; a part is
// an element symbol (exact case) with an optional "-line" (K when absent). Parts that name no
// element, and parts starting with "-", are dropped.
QList<ElementTarget> parseElementTargets(const QString &text);

// Orders rows by atomic number ascending the way the panel always has: for each position the
// first row with the smallest z among the rest is swapped into it.
template <class T, class ZOf> void sortByAtomicNumber(QList<T> &rows, ZOf zOf)
{
    const int n = int(rows.size());
    for (int p = 0; p + 1 < n; ++p) {
        int best = p;
        for (int i = p + 1; i < n; ++i)
            if (zOf(rows[i]) < zOf(rows[best]))
                best = i;
        if (best != p)
            std::swap(rows[p], rows[best]);
    }
}
