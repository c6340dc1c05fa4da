// Times one call of each per-spectrum analysis on a 100-point spectrum, the cost a 2-D run
// pays per point on top of building and normalising the spectrum.
#include "analysis/EdgeShift.h"
#include "analysis/ElementJumps.h"
#include "analysis/FeatureValue.h"
#include "analysis/LcfFit.h"
#include "analysis/ResidualAbsorption.h"
#include "bench/BenchTiming.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace
{
// Builds synthetic absorption spectra from an arctangent step with an optional Gaussian white
// line, then times each analysis once per call through nsPerCall. Every result is added into sink,
// which is printed at the end, so each call's output is used. LCF, dEdge, RA and element rows all
// share the 100-point sample spectrum. Some lines are printed with a microsecond target and marked
// met or MISSED.
double edge(double e, double at, double whiteLine)
{
    return 0.5 + std::atan((e - at) / 3) / M_PI + whiteLine * std::exp(-std::pow((e - at - 8) / 5, 2));
}

// A raw absorption spectrum: sloped pre-edge, an edge of jump 0.8 and a little noise.
XafsSpectrum spectrum(int n, double from, double to, double at, double whiteLine, const QString &name)
{
    Spectrum s;
    for (int i = 0; i < n; ++i) {
        // Points run from `from` to `to` inclusive, so n must exceed 1. For n = 100 over 8950 to
        // 9050, the step is 100/99, about 1.01 eV.
        const double e = from + (to - from) * i / (n - 1);
        // The sin term adds a fixed ripple of at most 0.002. It is the same on every run.
        s.append(e, 0.3 - 1e-4 * (e - from) + 0.8 * edge(e, at, whiteLine) + 0.002 * std::sin(i * 12.9898));
    }
    return XafsSpectrum(s, name, 1, 0, SuggestElm());
}

void report(const char *what, double ns, double targetUs = 0)
{
    // A target of 0, the default, prints the time alone. Times arrive in ns and are shown in µs.
    if (targetUs > 0)
        std::printf("%-44s %8.3f us   (target < %g us: %s)\n", what, ns / 1000, targetUs,
                    ns / 1000 < targetUs ? "met" : "MISSED");
    else
        std::printf("%-44s %8.3f us\n", what, ns / 1000);
}
} // namespace

int main()
{
    double sink = 0;
    const XafsSpectrum s = spectrum(100, 8950, 9050, 9002, 0.3, "sample");
    // The references use 401 points over 8900 to 9100, a 0.5 eV step. They are wider than the
    // sample, so they cover the whole LCF range.
    const XafsSpectrum ref1 = spectrum(401, 8900, 9100, 9000, 0.0, "ref1");
    const XafsSpectrum ref2 = spectrum(401, 8900, 9100, 9004, 0.5, "ref2");
    // Only the first two snapshots are marked used. The two empty ones fill the remaining rows,
    // hence "two used rows" in the labels.
    const QList<LcfReferenceSnapshot> refs{LcfReferenceSnapshot::of(ref1, true, 0.5),
                                           LcfReferenceSnapshot::of(ref2, true, 0.5),
                                           LcfReferenceSnapshot::of(XafsSpectrum(), false, 0),
                                           LcfReferenceSnapshot::of(XafsSpectrum(), false, 0)};
    SuggestElm se;
    se.inUse = true;
    se.edgeEnergy = 9000;

    std::printf("One call on a %d-point spectrum:\n", s.size());
    LcfFit fit;
    LcfRequest req;
    req.sE0 = 8960;
    req.eE0 = 9040;
    req.makeFittedSpectrum = false;
    // The sample is cut to the LCF range once, outside the timing, to compare against fitting the
    // full spectrum.
    const XafsSpectrum limited = limitedSpectrum(s, req.sE0, req.eE0);
    req.variant = LcfVariant::Lcf;
    report("LCF, two used rows (full spectrum)", nsPerCall([&] { sink += fit.fit(s, refs, req).z; }), 10);
    report("LCF, two used rows (LCF range)", nsPerCall([&] { sink += fit.fit(limited, refs, req).z; }), 10);
    req.variant = LcfVariant::OldLcf;
    report("old LCF, two used rows", nsPerCall([&] { sink += fit.fit(s, refs, req).z; }), 10);
    req.variant = LcfVariant::Mlcf;
    report("MLCF, two used rows", nsPerCall([&] { sink += fit.fit(s, refs, req).z; }), 10);
    // Switches back to plain LCF so that only the cost of the fitted curve differs from the first
    // line.
    req.variant = LcfVariant::Lcf;
    req.makeFittedSpectrum = true;
    report("LCF with the fitted curve normalised", nsPerCall([&] { sink += fit.fit(s, refs, req).z; }));
    report("limitedSpectrum (cut and normalise)",
           nsPerCall([&] { sink += limitedSpectrum(s, 8960, 9040).dMut; }));

    DEdgeParams mid;
    report("dEdge mid-point (stored ratio)", nsPerCall([&] { sink += edgeShift(s, se, mid, ref1); }), 2);
    // Moves away from the default ratio in DEdgeParams.
    mid.midRatio = 0.45;
    report("dEdge mid-point (other ratio)", nsPerCall([&] { sink += edgeShift(s, se, mid, ref1); }), 2);
    DEdgeParams cw;
    cw.isMidPoint = false;
    cw.cwRangeEV = 10;
    cw.cwInitDEeV = 1;
    cw.cwMinDEeV = 0.01;
    const XafsSpectrum step = makeDEdgeStep(9000, 100, 1);
    report("dEdge comparison (file reference)", nsPerCall([&] { sink += edgeShift(s, se, cw, ref1); }));
    report("dEdge comparison (step reference)", nsPerCall([&] { sink += edgeShift(s, se, cw, step); }));

    report("RA", nsPerCall([&] { sink += ResidualAbsorption::of(s, 0.5, 9030).raRest; }), 2);
    report("FV", nsPerCall([&] { sink += FeatureValue::of(s, se, 1).E2; }));

    QList<ElemRowSettings> rows;
    // Three rows with edges at 8970, 9002 and 9030 eV. Each ROI lies 2 to 10 eV above its edge.
    for (double e0 : {8970.0, 9002.0, 9030.0}) {
        ElemRowSettings r;
        r.eng = e0;
        r.prePostDE = 8;
        r.roiStart = e0 + 2;
        r.roiEnd = e0 + 10;
        rows.append(r);
    }
    report("element analysis, three rows",
           nsPerCall([&] { sink += ElemAnalysis::of(s, rows, 1, AElemsBackground()).dmuts[0]; }));
    std::printf("(checksum %g)\n", sink);
    return 0;
}
