/*
 * Fits a polynomial through the normal equations. addPoint accumulates power sums, solve fills the
 * matrix S[i+j] and right side T and solves them, and residual derives the RMS error from the sums
 * alone.
 */
#include "core/PolyFit.h"
#include "core/LinAlg.h"
#include <cmath>

PolyFit::PolyFit(int nc, bool each) : solveEachPoint(each)
{
    reset(nc);
}

void PolyFit::reset(int nc)
{
    // An n below 1 becomes 1, a constant fit.
    n = nc > 0 ? nc : 1;
    a = QList<double>(n, 0.0);
    S = QList<double>(2 * n, 0.0);
    T = QList<double>(n, 0.0);
    sumY2 = 0;
    count = 0;
    residuals.clear();
    lastResidual = 0;
}

void PolyFit::addPoint(double x, double y)
{
    double p = 1;
    for (int k = 0; k < 2 * n; ++k) {
        S[k] += p;
        if (k < n)
            T[k] += y * p;
        p *= x;
    }
    sumY2 += y * y;
    ++count;
    if (solveEachPoint)
        residuals.append(solve() ? residual() : -1.0);
}

bool PolyFit::solve()
{
    double **q = LinAlg::newMatrix(n);
    double *b = LinAlg::newVector(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            q[i][j] = S[i + j];
        b[i] = T[i];
    }
    const bool ok = LinAlg::solveInPlace(n, q, b);
    if (ok)
        for (int i = 0; i < n; ++i)
            a[i] = b[i];
    LinAlg::deleteSystem(n, q, b);
    return ok;
}

double PolyFit::residual()
{
    double r = sumY2;
    for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < n; ++j)
            s += a[j] * S[i + j];
        // Adds a_i(Σ_j a_j·S[i+j] − 2T[i]), so r = Σy² − 2a·T + aᵀSa = Σ(y − f(x))².
        r += a[i] * (s - 2 * T[i]);
    }
    lastResidual = count > 0 && r > 0 ? std::sqrt(r / count) : 0.0;
    return lastResidual;
}

double PolyFit::value(double x) const
{
    double v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v * x + a[i];
    return v;
}
