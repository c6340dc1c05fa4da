// Times whole 2-D runs from the start request to completion 116 over an in-memory stack of
// 100 frames of 512 x 512 with one point per pixel: mid-point dEdge without and with I0,
// LCF with two used reference rows, and the element analysis with three rows. Reports
// spectra per second, processor time per spectrum and the peak resident memory. Target:
// 200,000 spectra/s for dEdge. Then mid-point dEdge over 1024 x 1024 x 100 at scan step one
// pixel with the summing box half sizes 0, 3 and 10: the rate at each and its ratio to half
// size 0. Targets with 8 threads: at least 2 M spectra/s at half size 0, and 70 % of that
// rate at half size 10. "bench_2drun boxes" runs only these.
#include "analysis/gui/Analyzer.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace
{
constexpr int Size = 512, Frames = 100;

double muAt(double e, int x)
{
    return 0.3 + 0.5 + std::atan((e - 8950 - (x % 7)) / 2) / M_PI;
}

TiffData *frame(double energy, bool i1, int size = Size)
{
    auto *t = new TiffData;
    t->width = t->height = size;
    t->pixelType = RawU16;
    // The I1 counts depend on x + r only.
    std::vector<quint16> counts(size_t(2 * size));
    for (int k = 0; k < 2 * size; ++k)
        counts[size_t(k)] = quint16(std::lround(40000 * std::exp(-muAt(energy, k))));
    for (int r = 0; r < size; ++r) {
        auto *row = new quint16[size_t(size)];
        for (int x = 0; x < size; ++x)
            row[x] = i1 ? counts[size_t(x + r)] : quint16(40000 - (x % 13));
        t->rows.append(row);
    }
    return t;
}

void writeReference(const QString &name, double edge)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (int k = 0; k < Frames; ++k) {
        const double e = 8900 + k;
        f.write(QByteArray::number(e) + " " +
                QByteArray::number(0.3 + 0.5 + std::atan((e - edge) / 2) / M_PI) + "\n");
    }
}

double peakMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Processor time of the whole process [s]: on a shared machine the time per spectrum that
// the run itself took, whatever else ran.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double run(Body &b, const char *label, int size = Size, double *cpuPerSpectrum = nullptr)
{
    bool done = false;
    const double cpu0 = cpuSeconds();
    const QMetaObject::Connection c = QObject::connect(&b, &Body::finishBatchExec, [&](int) { done = true; });
    QElapsedTimer t;
    t.start();
    b.start2DAnalysis(QString());
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double s = t.nsecsElapsed() / 1e9;
    QObject::disconnect(c);
    const double rate = double(size) * size / s;
    const double cpuUs = (cpuSeconds() - cpu0) / (double(size) * size) * 1e6;
    if (cpuPerSpectrum)
        *cpuPerSpectrum = cpuUs;
    std::printf("  %-28s %8.3f s  %10.0f spectra/s  %5.2f us CPU/spectrum  peak %.0f MB\n", label, s, rate,
                cpuUs, peakMB());
    return rate;
}

void loadStack(Body &b, int size, bool withI0)
{
    b.SelectI1Files->addSetup.ShowLatest->setChecked(false);
    b.SelectI0Files->addSetup.ShowLatest->setChecked(false);
    for (int k = 0; k < Frames; ++k) {
        TiffData *i1 = frame(8900 + k, true, size);
        QMetaObject::invokeMethod(&b, "loadedI1", Qt::DirectConnection, Q_ARG(TiffData *, i1), Q_ARG(int, k),
                                  Q_ARG(int, Frames), Q_ARG(int, 0));
        i1->energy = 8900 + k;
        if (withI0) {
            TiffData *i0 = frame(8900 + k, false, size);
            QMetaObject::invokeMethod(&b, "loadedI0", Qt::DirectConnection, Q_ARG(TiffData *, i0),
                                      Q_ARG(int, k), Q_ARG(int, Frames), Q_ARG(int, 0));
            i0->energy = 8900 + k;
        }
    }
    b.dispA->areaSelected = true;
    b.dispA->selX = b.dispA->selY = 0;
    b.dispA->selW = b.dispA->selH = size;
    for (QLineEdit *f : {b.aHWidth_, b.aVWidth_, b.vHWidth_, b.vVWidth_})
        f->setText("0");
    b.SuggestingEeV->setText("8950");
}

// Mid-point dEdge at scan step one pixel with growing summing boxes.
void boxSizes()
{
    constexpr int Big = 1024;
    Body b;
    loadStack(b, Big, false);
    Analyzer *a = b.analysisPanel();
    // dEdge alone, whatever the panel kept from an earlier run.
    a->selectAnalysisMode(5);
    for (int sub = 1; sub < 5; ++sub)
        a->setSubMode(0, sub, false);
    a->DEdgeMidPoint->setChecked(true);
    b.UseI0->setChecked(false);
    std::printf("dEdge mid-point over %d x %d points, %d frames, step 1, %d threads:\n", Big, Big, Frames,
                QThread::idealThreadCount());
    run(b, "warm-up (half size 0)", Big);
    double rate0 = 0, cpu0 = 0;
    for (int half : {0, 3, 10}) {
        b.vHWidth_->setText(QString::number(half));
        b.vVWidth_->setText(QString::number(half));
        const QByteArray label = QStringLiteral("box half size %1").arg(half).toUtf8();
        double cpuUs = 0;
        const double rate = run(b, label.constData(), Big, &cpuUs);
        if (half == 0) {
            rate0 = rate;
            cpu0 = cpuUs;
        }
        // On a busy machine the ratio of the processor times is the steadier figure.
        std::printf("  %-28s %8.1f %% of the half-size-0 rate, %.1f %% by processor time\n", "",
                    rate0 > 0 ? 100 * rate / rate0 : 0.0, cpuUs > 0 ? 100 * cpu0 / cpuUs : 0.0);
    }
}

// The analyses over the small stack with I0.
void analyses()
{
    Body b;
    loadStack(b, Size, true);
    Analyzer *a = b.analysisPanel();
    std::printf("2-D runs over %d x %d points, %d frames, %d threads:\n", Size, Size, Frames,
                QThread::idealThreadCount());

    a->selectAnalysisMode(5);
    a->DEdgeMidPoint->setChecked(true);
    b.UseI0->setChecked(false);
    run(b, "dEdge mid-point, no I0");
    b.UseI0->setChecked(true);
    run(b, "dEdge mid-point, with I0");
    b.UseI0->setChecked(false);

    QTemporaryDir dir;
    writeReference(dir.filePath("r0.dat"), 8948);
    writeReference(dir.filePath("r1.dat"), 8955);
    a->setLCFStd(0, true, 0, dir.filePath("r0.dat"), "0");
    a->setLCFStd(1, true, 0, dir.filePath("r1.dat"), "0");
    a->setLCFRange(8920, 8990);
    a->setSubMode(0, 0, false);
    a->setSubMode(0, 1, true);
    run(b, "LCF, two used rows");

    a->setSubMode(0, 1, false);
    a->setTargetElements("Fe Co Ni");
    a->setSubMode(0, 2, true);
    run(b, "elements, three rows");
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initGlobals();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (argc > 1 && QByteArray(argv[1]) == "boxes") {
        boxSizes();
        return 0;
    }
    analyses();
    boxSizes();
    return 0;
}
