// Times a calibration run over a 512 x 512 stack of 200 frames in blocks of 3 x 3 pixels
// (29241 points), for both calibration types: the cost of one point's work (spectrum,
// normalisation, shift) called directly, the whole run through the window's queued
// point-by-point events, and the cost of one queued step alone (the event overhead).
// Times are CPU time of the GUI thread, so a busy machine does not inflate them. Frames are
// made in memory; the edge moves by a known shift over a 3 x 3 grid of regions.
#include "bench/BenchFrames.h"
#include "calibration/CalibRun.h"
#include "calibration/gui/CalibCtrl.h"
#include "core/Globals.h"
#include "core/XafsSpectrum.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace
{
constexpr int Size = 512, Frames = 200, Regions = 3;
constexpr double Edge = 8980, Start = 8900;

double mu(double e, double shift)
{
    return 0.3 + 0.5 + std::atan((e - Edge - shift) / 2) / M_PI;
}
double regionShift(int rx, int ry)
{
    return 2.0 * rx + ry;
}

TiffData *frame(double energy)
{
    quint16 v[Regions][Regions];
    for (int ry = 0; ry < Regions; ++ry)
        for (int rx = 0; rx < Regions; ++rx)
            v[ry][rx] = quint16(40000 * std::exp(-mu(energy, regionShift(rx, ry))));
    const int span = (Size + Regions - 1) / Regions;
    TiffData *t = memoryFrame(Size, Size, [&v, span](int c, int r) { return v[r / span][c / span]; });
    t->energy = energy;
    return t;
}

double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// One queued call that queues the next, as the run does between its points.
double queuedStepSeconds(QApplication &app, int steps)
{
    QObject target;
    int left = steps;
    std::function<void()> step = [&] {
        if (--left > 0)
            QMetaObject::invokeMethod(&target, step, Qt::QueuedConnection);
    };
    const double t0 = cpuSeconds();
    QMetaObject::invokeMethod(&target, step, Qt::QueuedConnection);
    while (left > 0)
        app.processEvents();
    return (cpuSeconds() - t0) / steps;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initGlobals();
    QTemporaryDir dir;
    const QString stdFile = dir.filePath("std.dat");
    {
        QFile f(stdFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            return 1;
        for (int k = 0; k < Frames; ++k)
            f.write(QByteArray::number(Start + k) + " " + QByteArray::number(mu(Start + k, 0), 'g', 12) +
                    "\n");
    }

    Body b;
    b.SelectI1Files->addSetup.ShowLatest->setChecked(false);
    for (int k = 0; k < Frames; ++k)
        QMetaObject::invokeMethod(&b, "loadedI1", Qt::DirectConnection, Q_ARG(TiffData *, frame(Start + k)),
                                  Q_ARG(int, k), Q_ARG(int, Frames), Q_ARG(int, 0));
    // Frames arrived outside a load: the panel's energy rule numbered them; give them theirs.
    for (int k = 0; k < Frames; ++k)
        b.i1Stack().at(k)->energy = Start + k;
    if (b.i1Stack().size() != Frames || b.imageWidth() != Size) {
        std::printf("stack not built (%d frames)\n", int(b.i1Stack().size()));
        return 1;
    }
    CalibCtrl *calib = b.calibrationPanel();
    calib->loadStd(stdFile);
    b.aHWidth_->setText("1");
    b.aVWidth_->setText("1");
    b.vHWidth_->setText("1");
    b.vVWidth_->setText("1");
    b.dispA->setSelectedArea(0, 0, Size, Size);
    std::printf("calibration run, %d frames of %d x %d, blocks 3 x 3 (CPU time of the GUI thread):\n", Frames,
                Size, Size);
    const double overhead = queuedStepSeconds(app, 100000) * 1e6;

    for (bool innerP : {false, true}) {
        calib->CalibTypeInnerP->setChecked(innerP);
        // One point's work, called directly over a sample of points.
        const XafsSpectrum &standard = b.calibStandard();
        const SuggestElm se = b.currentSuggestElm();
        int n = 0;
        double check = 0;
        double t0 = cpuSeconds();
        for (int y = 1; y < Size; y += 24)
            for (int x = 1; x < Size; x += 24, ++n) {
                const XafsSpectrum xs(b.xafsSpectrumAt(x, y, 1, 1), QStringLiteral("bench"), 1, 0, se);
                check += CalibRun::shiftOf(xs, standard, innerP, calib->initialERange(), calib->eStep(),
                                           calib->minEStep());
            }
        const double direct = (cpuSeconds() - t0) / n * 1e6;

        t0 = cpuSeconds();
        b.execCalibration();
        while (b.calibrating())
            app.processEvents();
        const double run = cpuSeconds() - t0;
        const int measured = int(b.energyShiftMap().cond.pointsPerRow()) * b.energyShiftMap().cond.rows();
        const double perPoint = run / measured * 1e6;
        std::printf("  %-13s point work %8.1f us; whole run of %d points %6.2f s = %8.1f us per point "
                    "(mean shift %s eV of regions shifted 2 rx + ry; sample %.3f)\n",
                    innerP ? "inner product" : "dMidx", direct, measured, run, perPoint,
                    qPrintable(calib->DEAvr->text()), check / n);
    }
    std::printf("  event overhead (one queued step): %.2f us per point\n", overhead);
    return 0;
}
