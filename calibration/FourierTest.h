#pragma once
#include <QList>
#include <QString>

class AnalyzeCond;
class FFT;
class TiffData;

// Correlation over the scan points of the first frame's block sum g with the magnitude h of
// Fourier term i of the point's raw spectrum (one block sum per frame).
struct FourierTestRes {
    int i = 0;
    double sgg = 0;
    double shh = 0;
    double sgh = 0;

    // Sgh / sqrt(|Sgg Shh|); NaN when either sum is 0.
    double correlation() const;
    // "Res i Sgg Shh Sgh correlation".
    QString line() const;
};

// One result per frame index. Each point's spectrum and transform are made once and serve
// every index; the sums run over the points in scan order, as a pass per index would.
// Points outside the width x height image have an empty spectrum (every h is 0).
QList<FourierTestRes> fourierTest(const QList<TiffData *> &frames, const AnalyzeCond &cond, int width,
                                  int height, FFT &fft);
