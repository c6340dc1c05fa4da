/*
 * Checks LinAlg's dense n × n routines. These are a Gaussian solve that leaves its matrix
 * untouched, LU decomposition with a row permutation, singular input, identity, multiply, NaN
 * detection, row elimination and the printVector text. Matrices come from newMatrix and must be
 * freed with deleteMatrix of the same size, and Mat ties that pair to a scope.
 */
#include "core/LinAlg.h"
#include <QtTest>
#include <cstdio>
#include <unistd.h>

// Owns a matrix made by LinAlg for the length of a test.
struct Mat {
    int n;
    double **m;
    // Fills the matrix row by row from the list, with missing entries set to zero, so Mat(3, {})
    // is a zero matrix.
    Mat(int size, std::initializer_list<double> v) : n(size), m(LinAlg::newMatrix(size))
    {
        auto it = v.begin();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                m[i][j] = it != v.end() ? *it++ : 0.0;
    }
    // Frees with the same size used to allocate.
    ~Mat() { LinAlg::deleteMatrix(n, m); }
};

class TestLinAlg : public QObject
{
    Q_OBJECT
  private slots:
    void solveInPlace_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<double>>("a");
        QTest::addColumn<QList<double>>("b");
        QTest::addColumn<QList<double>>("x");
        // 2x + y = 3 and x + 3y = 5 give x = 0.8 and y = 1.4.
        QTest::newRow("2x2") << 2 << QList<double>{2, 1, 1, 3} << QList<double>{3, 5}
                             << QList<double>{0.8, 1.4};
        // The zero at [0][0] forces a row swap before any division.
        QTest::newRow("swap") << 2 << QList<double>{0, 1, 1, 0} << QList<double>{2, 3} << QList<double>{3, 2};
        // x = (1, -2, 3): b = A·x by hand
        QTest::newRow("3x3 pivoting") << 3 << QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 10}
                                      << QList<double>{6, 12, 21} << QList<double>{1, -2, 3};
        // Every diagonal entry is zero. With x = (1, −1, 3, 2), the rows give 0, 6, 7 and 7.
        QTest::newRow("4x4 zero diagonal")
            << 4 << QList<double>{0, 2, 0, 1, 3, 0, 1, 0, 0, 1, 0, 4, 1, 0, 2, 0} << QList<double>{0, 6, 7, 7}
            << QList<double>{1, -1, 3, 2};
    }
    void solveInPlace()
    {
        QFETCH(int, n);
        QFETCH(QList<double>, a);
        QFETCH(QList<double>, b);
        QFETCH(QList<double>, x);
        double **m = LinAlg::newMatrix(n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                m[i][j] = a[i * n + j];
        // The solution replaces b in place, which is why b is compared with x afterwards.
        QVERIFY(LinAlg::solveInPlace(n, m, b.data()));
        for (int i = 0; i < n; ++i) {
            QVERIFY2(std::fabs(b[i] - x[i]) < 1e-12, qPrintable(QString::number(i)));
            for (int j = 0; j < n; ++j)
                QCOMPARE(m[i][j], a[i * n + j]); // input untouched
        }
        LinAlg::deleteMatrix(n, m);
    }

    void pivotRecordsRowsAndFactorsA()
    {
        Mat a(3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
        Mat l(3, {}), u(3, {}), lu(3, {});
        int perm[3];
        QVERIFY(LinAlg::luDecompose(3, a.m, l.m, u.m, perm));
        QCOMPARE(perm[0], 2); // largest |a[i][0]| is in row 2
        // logical rows: L·U equals A with its rows in the permuted order
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double s = 0;
                for (int k = 0; k < 3; ++k)
                    s += l.m[perm[i]][k] * u.m[perm[k]][j];
                QVERIFY(std::fabs(s - a.m[perm[i]][j]) < 1e-12);
            }
    }

    void tiesKeepFirstPivot()
    {
        // Both entries of the first column have magnitude 2, and the tie keeps row 0 as the pivot.
        Mat a(2, {-2, 1, 2, 5});
        Mat l(2, {}), u(2, {});
        int perm[2];
        QVERIFY(LinAlg::luDecompose(2, a.m, l.m, u.m, perm));
        QCOMPARE(perm[0], 0);
        QCOMPARE(perm[1], 1);
    }

    void singular()
    {
        // The second row is twice the first, so the determinant is zero.
        Mat a(2, {1, 2, 2, 4});
        Mat l(2, {}), u(2, {});
        int perm[2];
        QVERIFY(!LinAlg::luDecompose(2, a.m, l.m, u.m, perm));
        double b[2] = {7, 9};
        QVERIFY(!LinAlg::solveInPlace(2, a.m, b));
        // A failed solve leaves b as it was.
        QCOMPARE(b[0], 7.0);
        QCOMPARE(b[1], 9.0);
        // An all-zero matrix must also be refused, whatever its size.
        Mat z(3, {});
        double bz[3] = {1, 2, 3};
        QVERIFY(!LinAlg::solveInPlace(3, z.m, bz));
        QCOMPARE(bz[2], 3.0);
    }

    void multiplyIdentity()
    {
        Mat i(3, {}), b(3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), c(3, {});
        LinAlg::setIdentity(3, i.m);
        LinAlg::multiply(3, i.m, b.m, c.m);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                QCOMPARE(c.m[r][k], b.m[r][k]);
        double v[3] = {1, 0, -1}, out[3];
        LinAlg::multiplyVector(3, b.m, v, out);
        // Row 0 gives 1·1 + 3·(−1) = −2, and row 2 gives 7 − 9 = −2.
        QCOMPARE(out[0], -2.0);
        QCOMPARE(out[2], -2.0);
        QVERIFY(!LinAlg::hasNaN(3, b.m));
        b.m[1][2] = std::nan("");
        QVERIFY(LinAlg::hasNaN(3, b.m));
    }

    void eliminatePicksLargestDiagonalFirst()
    {
        // Row 1 (diagonal 3) goes first and is then left alone; row 0 is reduced by it.
        Mat a(2, {2, 1, 1, 3}), b(2, {});
        LinAlg::setIdentity(2, b.m);
        LinAlg::eliminate(2, a.m, b.m);
        // Row 1 is divided by 3, giving [1/3, 1] in a and [0, 1/3] in b. Row 0 then subtracts row
        // 1, giving [5/3, 0] and [1, −1/3]. Scaling by 3/5 gives [1, 0] and [0.6, −0.2].
        const double ea[4] = {1, 0, 1.0 / 3, 1}, eb[4] = {0.6, -0.2, 0, 1.0 / 3};
        for (int k = 0; k < 4; ++k) {
            QVERIFY(std::fabs(a.m[k / 2][k % 2] - ea[k]) < 1e-12);
            QVERIFY(std::fabs(b.m[k / 2][k % 2] - eb[k]) < 1e-12);
        }
    }

    void printVectorFormat()
    {
        // Capture standard output through a temporary file.
        QTemporaryFile tmp;
        QVERIFY(tmp.open());
        // Buffered output written earlier is flushed first so it does not end up in the capture
        // file.
        std::fflush(stdout);
        // The original stdout descriptor is kept so dup2 can put it back after the capture.
        const int saved = dup(fileno(stdout));
        QVERIFY(freopen(tmp.fileName().toLocal8Bit().constData(), "w", stdout));
        const double v[2] = {1, 2.5};
        LinAlg::printVector("v", 2, v);
        std::fflush(stdout);
        dup2(saved, fileno(stdout));
        close(saved);
        QFile f(tmp.fileName());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The expected layout is a "# name = " line, the values each followed by a space on a "# "
        // line, then a closing "# " line.
        QCOMPARE(f.readAll(), QByteArray("# v = \n# 1 2.5 \n# \n"));
    }
};

QTEST_GUILESS_MAIN(TestLinAlg)
#include "tst_linalg.moc"
