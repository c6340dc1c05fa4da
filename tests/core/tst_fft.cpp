/*
 * Checks the FFT wrapper against transforms worked by hand. setSize makes or drops the buffers;
 * forward() or forwardReal() then fills the input and runs the transform, and magnitudes() reads
 * the result. backward() runs the inverse on a complex array and leaves it unscaled.
 */
#include "core/FFT.h"
#include "core/Spectrum.h"
#include <QtTest>
#include <cmath>

class TestFFT : public QObject
{
    Q_OBJECT
  private slots:
    void constantInput()
    {
        FFT f;
        f.setSize(8);
        Spectrum s;
        for (int i = 0; i < 8; ++i)
            s.append(9000 + i, 1.0);
        f.forward(s);
        const double *m = f.magnitudes();
        QVERIFY(m);
        QVERIFY(std::fabs(m[0] - 8) < 1e-12);
        for (int i = 1; i < 8; ++i)
            QVERIFY(std::fabs(m[i]) < 1e-12);
    }

    void cosineAndRoundTrip()
    {
        FFT f;
        f.setSize(16);
        double v[16];
        for (int i = 0; i < 16; ++i)
            v[i] = std::cos(2 * M_PI * 3 * i / 16);
        f.forwardReal(v);
        const double *m = f.magnitudes();
        for (int i = 0; i < 16; ++i)
            QVERIFY(std::fabs(m[i] - ((i == 3 || i == 13) ? 8.0 : 0.0)) < 1e-9);
        f.backward(f.forwardOutput());
        for (int i = 0; i < 16; ++i) {
            QVERIFY(std::fabs(f.backwardOutput()[i][0] - 16 * v[i]) < 1e-9); // unnormalised
            QVERIFY(std::fabs(f.backwardOutput()[i][1]) < 1e-9);
        }
    }

    void padsAndCuts_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("shorter: zero padded") << 2;
        QTest::newRow("longer: cut") << 10;
    }
    void padsAndCuts()
    {
        QFETCH(int, points);
        FFT f;
        f.setSize(4);
        QList<QPointF> p;
        for (int i = 0; i < points; ++i)
            p << QPointF(i, 1.0);
        f.forward(p);
        // Two points give a DC of 2 and the rest is zero-padded; ten points are cut to the first
        // 4, which gives 4.
        const double sum = qMin(points, 4);
        QVERIFY(std::fabs(f.magnitudes()[0] - sum) < 1e-12);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.forwardInput()[i][0], i < points ? 1.0 : 0.0);
    }

    void sizeChanges()
    {
        FFT f;
        QCOMPARE(f.size(), 0);
        QVERIFY(!f.magnitudes());
        f.forward(Spectrum()); // no buffers: nothing happens
        f.forwardReal(nullptr);
        f.setSize(4);
        const double v[4] = {1, 2, 3, 4};
        f.forwardReal(v);
        const double *m = f.magnitudes();
        f.setSize(4); // same size keeps buffers and contents
        QCOMPARE(f.magnitudes(), m);
        QCOMPARE(f.forwardInput()[3][0], 4.0);
        // Zero and negative sizes both drop the buffers, after which forwardReal does nothing.
        for (int n : {0, -3}) {
            f.setSize(n);
            QCOMPARE(f.size(), 0);
            QVERIFY(!f.magnitudes());
            f.forwardReal(v);
        }
        f.setSize(5);
        QCOMPARE(f.size(), 5);
        // A size that is not a power of two is accepted, and new magnitudes start at zero.
        QCOMPARE(f.magnitudes()[4], 0.0);
    }
};

QTEST_GUILESS_MAIN(TestFFT)
#include "tst_fft.moc"
