#include "analysis/AnalyzeCond.h"
#include "calibration/FourierTest.h"
#include "core/FFT.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QtTest>
#include <cmath>
#include <complex>

// The Fourier test: correlation of the first frame's block sums with one Fourier magnitude of
// each point's raw spectrum, per frame index.
class TestFourierTest : public QObject
{
    Q_OBJECT

    // |DFT term i| of v, straight from the definition.
    static double dftMagnitude(const QVector<double> &v, int i)
    {
        const int n = int(v.size());
        std::complex<double> s = 0;
        for (int j = 0; j < n; ++j)
            s += v[j] * std::polar(1.0, -2 * M_PI * double(i) * j / n);
        return std::abs(s);
    }

  private slots:
    // Two frames of 2 x 1: frame 0 = (1, 2), frame 1 = (3, 5). Point (0, 0): g = 1, spectrum
    // (1, 3), magnitudes (4, 2); point (1, 0): g = 2, spectrum (2, 5), magnitudes (7, 3).
    void byHand()
    {
        QList<TiffData *> f{TiffFixtures::u16Frame(2, 1, {1, 2}), TiffFixtures::u16Frame(2, 1, {3, 5})};
        AnalyzeCond c;
        c.set(2, 1, 0, 0, QRectF(0, 0, 2, 1), -1, -1);
        FFT fft;
        const QList<FourierTestRes> r = fourierTest(f, c, 2, 1, fft);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).i, 0);
        QCOMPARE(r.at(0).sgg, 5.0);
        QCOMPARE(r.at(0).shh, 65.0);
        QCOMPARE(r.at(0).sgh, 18.0);
        QCOMPARE(r.at(0).line(), QString("Res 0 5 65 18 0.99846")); // 18 / sqrt(325)
        QCOMPARE(r.at(1).line(), QString("Res 1 5 13 8 0.992278")); // 8 / sqrt(65)
        QCOMPARE(fft.size(), 2);
        qDeleteAll(f);
    }

    // A 4-frame stack over an area that reaches past the image: four results, each equal to a
    // pass per frame index over the points with the transform written out.
    void againstDirectFormula()
    {
        const int w = 5, h = 4, n = 4;
        QList<TiffData *> f;
        for (int k = 0; k < n; ++k) {
            QVector<quint16> v;
            for (int p = 0; p < w * h; ++p)
                v << quint16((p * 37 + k * k * 11 + k * p * 5) % 97);
            f << TiffFixtures::u16Frame(w, h, v);
        }
        AnalyzeCond c;
        c.set(w, h, 1, 0, QRectF(-1, 0, 9, 4), -1, -1);
        FFT fft;
        const QList<FourierTestRes> r = fourierTest(f, c, w, h, fft);
        QCOMPARE(r.size(), n);
        for (int i = 0; i < n; ++i) {
            double sgh = 0, sgg = 0, shh = 0;
            AnalyzeCond d = c;
            d.start();
            do {
                const double g = f.first()->boxSum(d.x, d.y, d.xw, d.yw);
                double hi = 0;
                if (d.x >= 0 && d.y >= 0 && d.x < w && d.y < h) {
                    QVector<double> s;
                    for (const TiffData *t : f)
                        s << t->boxSum(d.x, d.y, d.xw, d.yw);
                    hi = dftMagnitude(s, i);
                }
                sgh += g * hi;
                sgg += g * g;
                shh += hi * hi;
            } while (d.next());
            QCOMPARE(r.at(i).i, i);
            QCOMPARE(r.at(i).sgg, sgg);
            QVERIFY(std::abs(r.at(i).shh - shh) <= 1e-9 * shh);
            QVERIFY(std::abs(r.at(i).sgh - sgh) <= 1e-9 * std::abs(sgh));
        }
        qDeleteAll(f);
    }

    // A correlation with no spread has no value.
    void zeroSums()
    {
        QList<TiffData *> f{TiffFixtures::u16Frame(1, 1, {0})};
        AnalyzeCond c;
        c.set(1, 1, 0, 0, QRectF(0, 0, 1, 1), -1, -1);
        FFT fft;
        const QList<FourierTestRes> r = fourierTest(f, c, 1, 1, fft);
        QCOMPARE(r.size(), 1);
        QVERIFY(std::isnan(r.at(0).correlation()));
        QCOMPARE(r.at(0).line(), QString("Res 0 0 0 0 nan"));
        QVERIFY(fourierTest({}, c, 1, 1, fft).isEmpty());
        qDeleteAll(f);
    }
};

QTEST_GUILESS_MAIN(TestFourierTest)
#include "tst_fouriertest.moc"
