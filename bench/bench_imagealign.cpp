// Frame alignment at 1024 x 1024: the edge image, its binary image and the drawing of the
// comparison (target under 100 ms together), and the automatic shift search over a drift of
// 10 pixels (target under 250 ms). Also times the panel's whole path for one shown frame.
#include "bench/BenchFrames.h"
#include "calibration/ImageAlign.h"
#include "calibration/gui/ImgProc.h"
#include "core/ColorMaps.h"
#include "imaging/TiffData.h"
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace ImageAlign;

namespace
{
constexpr int N = 1024;

// A blob on a dark background (a bright border would add edges that never move) whose content
// is displaced by (-dx, -dy), so (dx, dy) lines it up.
TiffData *frame(int dx, int dy)
{
    return memoryFrame(N, N, [dx, dy](int x, int y) {
        const double u = x + dx - 480.0, v = y + dy - 530.0;
        const double g = std::exp(-(u * u + v * v) / (2 * 90.0 * 90.0));
        return quint16(std::lround(20000 * g));
    });
}

ProcImage binaryOf(const TiffData &f)
{
    const ProcImage e = edgeImage(f);
    return binaryImage(e, thresholdOfSlider(100, e.minimum, e.maximum));
}

// Best and mean time of f in ms.
double timeBest(int rounds, const std::function<void()> &f, double *mean)
{
    double best = 1e18, total = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        const double ms = t.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        total += ms;
    }
    *mean = total / rounds;
    return best;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeColorTables();
    const int rounds = 10;
    double mean = 0;
    std::unique_ptr<TiffData> f0(frame(0, 0));
    const ProcImage ref = binaryOf(*f0);

    ProcImage e, b;
    QImage cmp, plain;
    double best = timeBest(
        rounds, [&] { e = edgeImage(*f0); }, &mean);
    std::printf("edge image %dx%d: best %.1f ms, mean %.1f ms\n", N, N, best, mean);
    double total = best;
    best = timeBest(
        rounds, [&] { b = binaryImage(e, thresholdOfSlider(100, e.minimum, e.maximum)); }, &mean);
    std::printf("binary image: best %.1f ms, mean %.1f ms\n", best, mean);
    total += best;
    Overlap sums;
    best = timeBest(
        rounds,
        [&] {
            cmp = comparisonImage(ref, b, Shift{3, -2}, &sums);
        },
        &mean);
    std::printf("comparison drawing with its score: best %.1f ms, mean %.1f ms\n", best, mean);
    total += best;
    std::printf("edge + binary + comparison drawing: %.1f ms (target < 100 ms)\n", total);
    ColorWindow hot;
    hot.format = QImage::Format_RGB888;
    best = timeBest(
        rounds, [&] { plain = valueImage(b, hot); }, &mean);
    std::printf("plain drawing through the colour table: best %.1f ms, mean %.1f ms\n", best, mean);

    for (const QPoint drift : {QPoint(10, 10), QPoint(10, 0), QPoint(-10, 7)}) {
        std::unique_ptr<TiffData> f1(frame(drift.x(), drift.y()));
        const ProcImage bin = binaryOf(*f1);
        Shift found;
        int evaluations = 0;
        best = timeBest(
            rounds,
            [&] {
                found = searchShift(ref, bin, Shift{0, 0}, &evaluations);
            },
            &mean);
        std::printf(
            "search from (0, 0) over a drift (%d, %d): found (%lld, %lld) after %d scores, best %.1f ms, "
            "mean %.1f ms (target < 250 ms)\n",
            drift.x(), drift.y(), (long long)found.x, (long long)found.y, evaluations, best, mean);
    }

    // The panel as a frame is shown: edge image, binary image and the comparison drawing with
    // the automatic search, done twice (as a new threshold and as a new frame).
    ImgProc p;
    p.EdgeDetect->setChecked(true);
    p.setData(f0.get());
    p.SetRef->click();
    std::unique_ptr<TiffData> f1(frame(10, 10));
    best = timeBest(
        rounds,
        [&] {
            p.ShiftX->setText("0");
            p.ShiftY->setText("0");
            p.setData(f1.get());
        },
        &mean);
    std::printf("panel, frame shown with the automatic search: shift (%s, %s), best %.1f ms, mean %.1f ms\n",
                qPrintable(p.ShiftX->text()), qPrintable(p.ShiftY->text()), best, mean);
    p.AAutoShift->setChecked(false);
    best = timeBest(
        rounds, [&] { p.setData(f1.get()); }, &mean);
    std::printf("panel, frame shown without the search: best %.1f ms, mean %.1f ms\n", best, mean);
    return 0;
}
