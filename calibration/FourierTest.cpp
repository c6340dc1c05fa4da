/*
 * For every scan point of the condition, gathers one block sum per frame into a spectrum of length
 * n and transforms it once with the shared FFT. It then adds, for every frequency index i, the
 * sums of g squared, h_i squared and g times h_i, where g is the first frame's sum and h_i is the
 * magnitude of term i. The running box sums supply a whole row of point sums per frame whenever
 * the condition enters a new row, and each point reads its spectrum from that buffer. correlation
 * turns the three sums into one normalised coefficient.
 */
#include "calibration/FourierTest.h"
#include "analysis/AnalyzeCond.h"
#include "core/FFT.h"
#include "imaging/RunningBoxSums.h"
#include "imaging/TiffData.h"
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <vector>

double FourierTestRes::correlation() const
{
    const double d = std::sqrt(std::abs(sgg * shh));
    return d > 0 ? sgh / d : std::nan("");
}

QString FourierTestRes::line() const
{
    return QStringLiteral("Res %1 %2 %3 %4 %5")
        .arg(i)
        .arg(QString::number(sgg, 'g', 6), QString::number(shh, 'g', 6), QString::number(sgh, 'g', 6),
             QString::number(correlation(), 'g', 6));
}

QList<FourierTestRes> fourierTest(const QList<TiffData *> &frames, const AnalyzeCond &cond, int width,
                                  int height, FFT &fft)
{
    const int n = int(frames.size());
    QList<FourierTestRes> res;
    if (n == 0 || !frames.first())
        return res;
    // If no transform of length n can be set up, the size differs from n and the function returns
    // an empty result, logging why.
    fft.setSize(n);
    if (fft.size() != n) {
        qDebug() << "Fourier test: no transform of length" << n;
        return res;
    }
    res.resize(n);
    for (int i = 0; i < n; ++i)
        res[i].i = i;
    AnalyzeCond c = cond;
    c.start();
    // The box sums of every frame come a row at a time from running sums; point-major.
    const int np = c.pointsPerRow(), xFirst = c.x0 + c.xw;
    std::vector<RunningBoxSums> boxes(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        boxes[size_t(j)].setFrame(frames.at(j), c.xw, c.yw, xFirst, c.xStep, np,
                                  j > 0 ? &boxes[size_t(j) - 1] : nullptr);
    std::vector<double> sums(size_t(n) * size_t(np), 0.0);
    do {
        if (c.newRow)
            for (int j = 0; j < n; ++j) {
                boxes[size_t(j)].setRow(c.y);
                // With stride n, frame j's sum for point k lands at sums[k * n + j], so each
                // point's n values sit side by side as one spectrum.
                boxes[size_t(j)].sums(sums.data() + j, n);
            }
        // Point index from x: with x0 + xw = 10 and xStep 4, x = 18 gives k = 2. The max(1, ...)
        // keeps a zero step from dividing by zero.
        const qint64 k = (qint64(c.x) - xFirst) / std::max(1, c.xStep);
        const double *spectrum = sums.data() + size_t(k) * size_t(n);
        // g is frame 0's block sum at this point, read before the transform runs.
        const double g = spectrum[0];
        const double *h = nullptr;
        if (c.x >= 0 && c.y >= 0 && c.x < width && c.y < height) {
            fft.forwardReal(spectrum);
            h = fft.magnitudes();
        }
        // Points outside the image still add g squared to every sgg, but add 0 to shh and sgh.
        for (int i = 0; i < n; ++i) {
            const double hi = h ? h[i] : 0.0;
            res[i].sgh += g * hi;
            res[i].sgg += g * g;
            res[i].shh += hi * hi;
        }
    } while (c.next());
    return res;
}
