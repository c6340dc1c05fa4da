/*
 * Wraps one pair of FFTW plans over four fftw_malloc buffers of a single length. setSize builds
 * them. forward and forwardReal fill the forward input and run its plan, and magnitudes reads the
 * forward output. backward copies a spectrum in and runs the inverse plan. n is set only after all
 * buffers and both plans exist, and every transform checks n, so any failure leaves an empty
 * object whose transforms do nothing.
 */
#include "core/FFT.h"
#include "core/Spectrum.h"
#include <QDebug>
#include <cmath>
#include <cstring>

void FFT::release()
{
    if (forwardPlan)
        fftw_destroy_plan(forwardPlan);
    if (backwardPlan)
        fftw_destroy_plan(backwardPlan);
    // Every pointer goes back to null, so release can run again, as setSize and the destructor do.
    forwardPlan = backwardPlan = nullptr;
    fftw_free(forwardIn);
    fftw_free(forwardOut);
    fftw_free(backwardIn);
    fftw_free(backwardOut);
    forwardIn = forwardOut = backwardIn = backwardOut = nullptr;
    magnitudeBuffer = {};
    n = 0;
}

void FFT::setSize(int size)
{
    // For the same length, plans and buffers and their contents are kept.
    if (size == n)
        return;
    release();
    if (size <= 0)
        return; // nothing to plan: stays empty, and every transform is a no-op
    const size_t bytes = sizeof(fftw_complex) * size_t(size);
    forwardIn = static_cast<fftw_complex *>(fftw_malloc(bytes));
    forwardOut = static_cast<fftw_complex *>(fftw_malloc(bytes));
    backwardIn = static_cast<fftw_complex *>(fftw_malloc(bytes));
    backwardOut = static_cast<fftw_complex *>(fftw_malloc(bytes));
    if (!forwardIn || !forwardOut || !backwardIn || !backwardOut) {
        qDebug() << "FFT: no memory for length" << size;
        release();
        return;
    }
    // FFTW_ESTIMATE leaves the buffers alone; start them defined.
    std::memset(forwardIn, 0, bytes);
    std::memset(forwardOut, 0, bytes);
    std::memset(backwardIn, 0, bytes);
    std::memset(backwardOut, 0, bytes);
    magnitudeBuffer.assign(size_t(size), 0.0);
    forwardPlan = fftw_plan_dft_1d(size, forwardIn, forwardOut, FFTW_FORWARD, FFTW_ESTIMATE);
    backwardPlan = fftw_plan_dft_1d(size, backwardIn, backwardOut, FFTW_BACKWARD, FFTW_ESTIMATE);
    if (!forwardPlan || !backwardPlan) {
        qDebug() << "FFT: no plan for length" << size;
        release();
        return;
    }
    n = size;
}

void FFT::forward(const QList<QPointF> &points)
{
    if (n <= 0)
        return;
    // Points beyond n are ignored and missing ones read as zero: with n = 8 and 5 points, inputs 5
    // to 7 are 0. Only the y values are used.
    const int m = int(qMin<qsizetype>(points.size(), n));
    for (int i = 0; i < n; ++i) {
        forwardIn[i][0] = i < m ? points[i].y() : 0.0;
        forwardIn[i][1] = 0.0;
    }
    fftw_execute(forwardPlan);
}

void FFT::forward(const Spectrum &s)
{
    forward(s.points);
}

void FFT::forwardReal(const double *v)
{
    if (n <= 0 || !v)
        return;
    // v must hold at least n values.
    for (int i = 0; i < n; ++i) {
        forwardIn[i][0] = v[i];
        forwardIn[i][1] = 0.0;
    }
    fftw_execute(forwardPlan);
}

const double *FFT::magnitudes()
{
    if (n <= 0)
        return nullptr;
    for (int i = 0; i < n; ++i)
        magnitudeBuffer[i] = std::hypot(forwardOut[i][0], forwardOut[i][1]);
    return magnitudeBuffer.data();
}

void FFT::backward(const fftw_complex *c)
{
    if (n <= 0 || !c)
        return;
    for (int i = 0; i < n; ++i) {
        backwardIn[i][0] = c[i][0];
        backwardIn[i][1] = c[i][1];
    }
    // FFTW's inverse transform is unnormalised, so forward and then backward returns n times the
    // input.
    fftw_execute(backwardPlan);
}
