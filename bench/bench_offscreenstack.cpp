// Writes the input of an offscreen batch run: an I1 and an I0 stack of uniform 16-bit frames
// over an absorption edge (energy in each file name) and a batch that loads both stacks,
// builds the cursor spectrum, saves it and quits. bench/run_offscreen_200.sh times the run.
//
//   bench_offscreenstack <folder> [frames=200] [size=512]
#include "imaging/TiffWriter.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <folder> [frames] [size]\n", argv[0]);
        return 2;
    }
    const QString folder = args.at(1);
    const int frames = args.size() > 2 ? args.at(2).toInt() : 200;
    const int size = args.size() > 3 ? args.at(3).toInt() : 512;
    if (frames < 2 || frames > 20000 || size < 1 || size > 8192 || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "bad frames, size or folder\n");
        return 2;
    }
    const double e0 = 8900, step = 1, edge = 8979, jump = 1, pre = 0.3, i0 = 40000;

    QElapsedTimer t;
    t.start();
    const QDir dir(folder);
    TiffWriter writer;
    for (int k = 0; k < frames; ++k) {
        const double e = e0 + k * step;
        const double mu = pre + jump * (0.5 + std::atan(e - edge) / M_PI);
        const QString tag = QString("%1_%2.tif")
                                .arg(int(e), 5, 10, QChar('0'))
                                .arg(qRound((e - std::floor(e)) * 10000), 4, 10, QChar('0'));
        if (!writer.writeUniformTiff(dir.filePath("i1_" + tag), size, size,
                                     quint16(qRound(i0 * std::exp(-mu)))) ||
            !writer.writeUniformTiff(dir.filePath("i0_" + tag), size, size, quint16(i0))) {
            std::fprintf(stderr, "cannot write frame %d\n", k);
            return 1;
        }
    }
    QFile bat(dir.filePath("run.bat"));
    if (!bat.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream(&bat) << "Use_I0 1\n"
                      << "load_I1_files_of_pattern NEW $DataRoot$/ i1_*.tif\n"
                      << "load_I0_files_of_pattern NEW $DataRoot$/ i0_*.tif\n"
                      << "move_position " << size / 2 << " " << size / 2 << "\n"
                      << "save_spectra $DataRoot$/bench.dat\n"
                      << "quit\n";
    std::printf("wrote %d + %d frames of %d x %d in %.2f s; edge at %.1f eV\n", frames, frames, size, size,
                t.elapsed() / 1000.0, edge);
    return 0;
}
