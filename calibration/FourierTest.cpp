#include "calibration/FourierTest.h"
#include "analysis/AnalyzeCond.h"
#include "core/FFT.h"
#include "imaging/TiffData.h"
#include <QDebug>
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
    fft.setSize(n);
    if (fft.size() != n) {
        qDebug() << "Fourier test: no transform of length" << n;
        return res;
    }
    res.resize(n);
    for (int i = 0; i < n; ++i)
        res[i].i = i;
    std::vector<double> spectrum(size_t(n), 0.0);
    AnalyzeCond c = cond;
    c.start();
    do {
        const double g = frames.first()->boxSum(c.x, c.y, c.xw, c.yw);
        const double *h = nullptr;
        if (c.x >= 0 && c.y >= 0 && c.x < width && c.y < height) {
            for (int j = 0; j < n; ++j)
                spectrum[size_t(j)] = frames.at(j) ? frames.at(j)->boxSum(c.x, c.y, c.xw, c.yw) : 0.0;
            fft.forwardReal(spectrum.data());
            h = fft.magnitudes();
        }
        for (int i = 0; i < n; ++i) {
            const double hi = h ? h[i] : 0.0;
            res[i].sgh += g * hi;
            res[i].sgg += g * g;
            res[i].shh += hi * hi;
        }
    } while (c.next());
    return res;
}
