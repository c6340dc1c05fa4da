// Times the per-pixel path of a 2-D scan: normalising one spectrum (in place and as a fresh
// XafsSpectrum built from a Spectrum), and one energy-shift search.
#include "bench/BenchTiming.h"
#include "core/XafsSpectrum.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace
{
Spectrum edge(int n, double shift = 0)
{
    Spectrum s;
    const double step = 100.0 / (n - 1) * (n >= 500 ? 5 : 1); // 100 eV or 500 eV wide
    for (int i = 0; i < n; ++i) {
        const double e = 8950 + i * step;
        const double noise = 0.002 * std::sin(i * 12.9898);
        s.append(e, 0.2 - 1e-4 * (e - 8950) + 0.5 + std::atan((e - 9000 - shift) / 3) / M_PI + noise);
    }
    return s;
}

} // namespace

int main()
{
    double sink = 0;
    for (int n : {100, 500}) {
        const Spectrum s = edge(n);
        XafsSpectrum x(s, "bench", 1, 0, SuggestElm());
        const double inPlace = nsPerCall([&] {
            x.normalize(1);
            sink += x.midx;
        });
        const double fresh = nsPerCall([&] {
            const XafsSpectrum y(s, "bench", 1, 0, SuggestElm());
            sink += y.dMut;
        });
        std::printf("normalize %3d points: %8.3f us in place, %8.3f us as a new XafsSpectrum\n", n,
                    inPlace / 1000, fresh / 1000);
    }
    const XafsSpectrum ref(edge(100), "ref", 1, 0, SuggestElm());
    const XafsSpectrum moved(edge(100, 2.3), "moved", 1, 0, SuggestElm());
    const double shift = nsPerCall([&] { sink += moved.findEShift(ref, 10, 1, 0.01); });
    std::printf("findEShift 100 points (range 10, step 1, min 0.01): %8.3f us (shift %.3f)\n", shift / 1000,
                moved.findEShift(ref, 10, 1, 0.01));
    return sink == 12345.678 ? 1 : 0;
}
