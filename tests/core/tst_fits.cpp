/*
 * Checks two least-squares fits. One is a six-coefficient quadratic surface in x and y, solved
 * through solve() or solveLU(). The other is a one-dimensional polynomial fit with its residual.
 * Exact samples are fed in so each fit must recover known coefficients. The empty-surface test
 * shows that clear() resets the point count and the sums, and that a failed solve leaves the old
 * coefficients in place.
 */
#include "core/PolyFit.h"
#include "core/SurfaceFit2D.h"
#include <QtTest>
#include <cmath>

class TestFits : public QObject
{
    Q_OBJECT
  private slots:
    void surfaceRecoversCoefficients_data()
    {
        // Each row sends the same samples through one of the two solving routes, and both must
        // give the same six coefficients.
        QTest::addColumn<bool>("throughLU");
        QTest::newRow("solveInPlace") << false;
        QTest::newRow("LU steps") << true;
    }
    void surfaceRecoversCoefficients()
    {
        QFETCH(bool, throughLU);
        SurfaceFit2D f;
        // z = 2x² + 3y² − xy + 4x − 5y + 6 on the 3 × 3 grid
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                f.add(x, y, 2 * x * x + 3 * y * y - x * y + 4 * x - 5 * y + 6);
        QVERIFY(throughLU ? f.solveLU() : f.solve());
        // The order c0…c5 matches the terms x², y², xy, x, y and the constant, as listed in e.
        const double c[6] = {f.c0, f.c1, f.c2, f.c3, f.c4, f.c5};
        const double e[6] = {2, 3, -1, 4, -5, 6};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::fabs(c[i] - e[i]) < 1e-9, qPrintable(QString::number(i)));
    }

    void surfaceOnMapCoordinates()
    {
        // A tilted map over pixel coordinates of a larger image, as the maps feed it.
        SurfaceFit2D f;
        // The grid is 14 × 15 points with x near 100 and y near 200, so the sums of fourth powers
        // are large compared with the coefficients being fitted.
        for (int x = 100; x < 140; x += 3)
            for (int y = 200; y < 230; y += 2)
                f.add(x, y, 0.001 * x * x - 0.002 * x * y + 0.5 * y + 3);
        QVERIFY(f.solve());
        // At (120, 210) the expected value is 14.4 − 50.4 + 105 + 3 = 72.
        QVERIFY(std::fabs(f.value(120, 210) - (0.001 * 14400 - 0.002 * 120 * 210 + 105 + 3)) < 1e-6);
    }

    void emptySurfaceKeepsCoefficients()
    {
        SurfaceFit2D f;
        f.add(1, 2, 3);
        f.solve();
        f.clear();
        QCOMPARE(f.n, 0.0);
        QCOMPARE(f.sx4, 0.0);
        QCOMPARE(f.sz, 0.0);
        // c0 is set as a marker so the checks below can show that failed solves do not overwrite
        // it.
        f.c0 = 7;
        QVERIFY(!f.solve());
        QVERIFY(!f.solveLU());
        QCOMPARE(f.c0, 7.0);
        // A single point cannot fix six coefficients, so the system stays singular.
        f.add(1, 1, 1); // one point: still singular
        QVERIFY(!f.solve());
        QCOMPARE(f.c0, 7.0);
    }

    void polyFit_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<QPointF>>("pts");
        QTest::addColumn<QList<double>>("coeffs");
        QTest::addColumn<double>("residual");
        QTest::newRow("line") << 2 << QList<QPointF>{{0, 1}, {1, 3}, {2, 5}} << QList<double>{1, 2} << 0.0;
        QTest::newRow("parabola") << 3 << QList<QPointF>{{-1, 6}, {0, 1}, {1, -2}, {2, -3}}
                                  << QList<double>{1, -4, 1} << 0.0;
        // Mean of 0 and 2 with residual √((1 + 1) / 2) = 1
        QTest::newRow("constant") << 1 << QList<QPointF>{{5, 0}, {6, 2}} << QList<double>{1} << 1.0;
    }
    void polyFit()
    {
        QFETCH(int, n);
        QFETCH(QList<QPointF>, pts);
        QFETCH(QList<double>, coeffs);
        QFETCH(double, residual);
        PolyFit p(n);
        for (const QPointF &q : pts)
            p.addPoint(q.x(), q.y());
        QVERIFY(p.solve());
        for (int i = 0; i < n; ++i)
            QVERIFY(std::fabs(p.a[i] - coeffs[i]) < 1e-9);
        QVERIFY(std::fabs(p.residual() - residual) < 1e-6);
        // After residual() has been called, lastResidual must hold the same value.
        QCOMPARE(p.lastResidual, p.residual());
    }

    void polyFitEachPoint()
    {
        // The second argument makes each addPoint record a residual in residuals, with −1 while
        // the fit is still singular.
        PolyFit p(2, true);
        p.addPoint(0, 1); // one point: singular
        p.addPoint(1, 3);
        p.addPoint(3, 5);
        QCOMPARE(p.residuals.size(), 3);
        QCOMPARE(p.residuals[0], -1.0);
        // Two points fix a line exactly, so the second residual is zero.
        QVERIFY(std::fabs(p.residuals[1]) < 1e-9);
        // The third point lies off the line through the first two, so the least-squares residual
        // is above zero.
        QVERIFY(p.residuals[2] > 0);
    }
};

QTEST_GUILESS_MAIN(TestFits)
#include "tst_fits.moc"
