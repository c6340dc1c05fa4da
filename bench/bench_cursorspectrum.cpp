// Times the cursor road over a 200-frame 1024 x 1024 stack with view-bin half sizes 10 x 10:
// building the spectrum at the point (I1 and I0 box sums, dark-frame term), normalising it,
// and the whole cursor update of the main window. Target: well under 2 ms, so the spectrum
// follows the mouse. Frames are made in memory; only the rows around the cursor hold data.
#include "bench/BenchFrames.h"
#include "core/Globals.h"
#include "core/XafsSpectrum.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int Size = 1024, Frames = 200, Cx = 512, Cy = 512, Half = 10;

TiffData *frame(double energy, bool i1)
{
    // An edge at 8980 eV: transmission drops by exp(-1) over it.
    const double mu = 0.3 + 0.5 + std::atan((energy - 8980) / 2) / M_PI;
    const auto v = quint16(i1 ? 40000 * std::exp(-mu) : 40000);
    TiffData *t =
        memoryFrame(Size, Size, [v](int, int r) { return std::abs(r - Cy) <= Half + 1 ? v : quint16(0); });
    t->energy = energy;
    return t;
}

template <typename F> double msPerCall(F &&f)
{
    using clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int batch = 0; batch < 20; ++batch) {
        const auto t0 = clock::now();
        for (int i = 0; i < 10; ++i)
            f();
        best = std::min(best, std::chrono::duration<double, std::milli>(clock::now() - t0).count() / 10);
    }
    return best;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initGlobals();
    Body b;
    // Frames arrive as from an idle loader; none is rendered on arrival.
    b.SelectI1Files->addSetup.ShowLatest->setChecked(false);
    b.SelectI0Files->addSetup.ShowLatest->setChecked(false);
    for (int k = 0; k < Frames; ++k) {
        const double e = 8900 + k;
        QMetaObject::invokeMethod(&b, "loadedI1", Qt::DirectConnection, Q_ARG(TiffData *, frame(e, true)),
                                  Q_ARG(int, k), Q_ARG(int, Frames), Q_ARG(int, 0));
        QMetaObject::invokeMethod(&b, "loadedI0", Qt::DirectConnection, Q_ARG(TiffData *, frame(e, false)),
                                  Q_ARG(int, k), Q_ARG(int, Frames), Q_ARG(int, 0));
    }
    if (b.i1Stack().size() != Frames || b.imageWidth() != Size) {
        std::printf("stack not built (%d frames)\n", int(b.i1Stack().size()));
        return 1;
    }
    b.vHWidth_->setText(QString::number(Half));
    b.vVWidth_->setText(QString::number(Half));
    b.UseI0->setChecked(true);

    Spectrum s;
    const double build = msPerCall([&] { s = b.xafsSpectrumAt(Cx, Cy, Half, Half); });
    const double norm = msPerCall([&] {
        XafsSpectrum xs(s, QStringLiteral("bench"), 1, 0, b.currentSuggestElm());
        if (xs.size() != Frames)
            std::printf("bad size\n");
    });
    const double cursor = msPerCall([&] { b.showXafsSpectrum(Cx, Cy); });
    std::printf("cursor spectrum, %d frames of %d x %d, half sizes %d x %d:\n", Frames, Size, Size, Half,
                Half);
    std::printf("  build (I1, I0 box sums):  %8.3f ms\n", build);
    std::printf("  normalise:                %8.3f ms\n", norm);
    std::printf("  whole cursor update:      %8.3f ms  (target < 2 ms)\n", cursor);
    return 0;
}
