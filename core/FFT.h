#pragma once
#include <QList>
#include <QPointF>
#include <fftw3.h>
#include <vector>

class Spectrum;

// Buffers and plans of a one-dimensional complex FFT of one length, reused while the length
// stays the same. GUI thread only: FFTW planning is not thread-safe.
class FFT
{
  public:
    FFT() = default;
    ~FFT() { release(); }
    FFT(const FFT &) = delete;
    FFT &operator=(const FFT &) = delete;

    void release();
    void setSize(int n);
    int size() const { return n; }

    void forward(const QList<QPointF> &points);
    void forward(const Spectrum &s);
    void forwardReal(const double *v);
    const double *magnitudes();
    void backward(const fftw_complex *c);

    const fftw_complex *forwardInput() const { return forwardIn; }
    const fftw_complex *forwardOutput() const { return forwardOut; }
    const fftw_complex *backwardOutput() const { return backwardOut; }

  private:
    int n = 0;
    fftw_complex *forwardIn = nullptr;
    fftw_complex *forwardOut = nullptr;
    fftw_complex *backwardIn = nullptr;
    fftw_complex *backwardOut = nullptr;
    fftw_plan forwardPlan = nullptr;
    fftw_plan backwardPlan = nullptr;
    std::vector<double> magnitudeBuffer;
};
