/*
 * Square-matrix helpers on arrays of row pointers, plus two solvers. solve runs luDecompose, then
 * forwardSubstitute and backSubstitute. Rows are never moved but reached through perm, so L, U,
 * the right side and the solution all sit at physical row perm[i] for logical row i. solveInPlace
 * reads the answer back in logical order. eliminate is a separate in-place elimination on two
 * matrices that takes its pivots from the diagonal.
 */
#include "core/LinAlg.h"
#include <cmath>
#include <cstdio>
#include <vector>

double **LinAlg::newMatrix(int n)
{
    // n <= 0 gives one null row pointer, so the result can still be passed to deleteMatrix.
    if (n <= 0)
        return new double *[1]();
    double **m = new double *[n];
    for (int i = 0; i < n; ++i)
        m[i] = new double[n];
    return m;
}

double *LinAlg::newVector(int n)
{
    // Returns at least one element, so a pointer comes back even for n <= 0; the contents are not
    // initialised.
    return new double[n > 0 ? n : 1];
}
int *LinAlg::newIntVector(int n)
{
    return new int[n > 0 ? n : 1];
}

void LinAlg::newSystem(int n, double **&matrix, double *&vector)
{
    matrix = newMatrix(n);
    vector = newVector(n);
}

void LinAlg::deleteMatrix(int n, double **m)
{
    // n must match the size the matrix was made with; for one made with n <= 0 only the pointer
    // array is freed.
    if (!m)
        return;
    for (int i = 0; i < n; ++i)
        delete[] m[i];
    delete[] m;
}

void LinAlg::deleteVector(double *v)
{
    delete[] v;
}
void LinAlg::deleteIntVector(int *v)
{
    delete[] v;
}

void LinAlg::deleteSystem(int n, double **matrix, double *vector)
{
    deleteMatrix(n, matrix);
    deleteVector(vector);
}

void LinAlg::zeroMatrix(int n, double **m)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = 0.0;
}

void LinAlg::zeroVector(int n, double *v)
{
    for (int i = 0; i < n; ++i)
        v[i] = 0.0;
}

void LinAlg::zeroIntVector(int n, int *v)
{
    for (int i = 0; i < n; ++i)
        v[i] = 0;
}

void LinAlg::setIdentity(int n, double **m)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

void LinAlg::copyMatrix(int n, double *const *src, double **dst)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            dst[i][j] = src[i][j];
}

void LinAlg::copyVector(int n, const double *src, double *dst)
{
    for (int i = 0; i < n; ++i)
        dst[i] = src[i];
}

void LinAlg::multiply(int n, double *const *a, double *const *b, double **c)
{
    // c must be a different matrix from a and b, since its entries are written while those are
    // still being read.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k)
                s += a[i][k] * b[k][j];
            c[i][j] = s;
        }
}

void LinAlg::multiplyVector(int n, double *const *a, const double *v, double *out)
{
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j)
            s += a[i][j] * v[j];
        out[i] = s;
    }
}

bool LinAlg::hasNaN(int n, double *const *m)
{
    // Only NaN is reported; infinities are not.
    for (int i = 0; i < n; ++i)
        if (vectorHasNaN(n, m[i]))
            return true;
    return false;
}

bool LinAlg::vectorHasNaN(int n, const double *v)
{
    for (int i = 0; i < n; ++i)
        if (std::isnan(v[i]))
            return true;
    return false;
}

void LinAlg::printMatrix(const char *name, int n, double *const *m)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            std::printf("%g ", m[i][j]);
        std::printf("\n# ");
    }
    std::printf("\n");
}

// Printed row i is row perm[i] of m, which is the matrix in logical order after luDecompose.
void LinAlg::printPermutedMatrix(const char *name, int n, double *const *m, const int *perm)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            std::printf("%g ", m[perm[i]][j]);
        std::printf("\n# ");
    }
    std::printf("\n");
}

void LinAlg::printVector(const char *name, int n, const double *v)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i)
        std::printf("%g ", v[i]);
    std::printf("\n# \n");
}

void LinAlg::printIntVector(const char *name, int n, const int *v)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i)
        std::printf("%d ", v[i]);
    std::printf("\n# \n");
}

void LinAlg::printPermutedVector(const char *name, int n, const double *v, const int *perm)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i)
        std::printf("%g ", v[perm[i]]);
    std::printf("\n# \n");
}

void LinAlg::eliminate(int n, double **a, double **b)
{
    if (n <= 0)
        return;
    // open marks the rows not yet used as pivot rows; each step closes exactly one.
    std::vector<char> open(size_t(n), 1);
    for (int step = 0; step < n; ++step) {
        int j = -1;
        double best = -1.0;
        // The pivot is the open row with the largest diagonal magnitude; no rows are swapped.
        for (int r = 0; r < n; ++r) {
            if (!open[size_t(r)])
                continue;
            const double m = std::fabs(a[r][r]);
            if (m > best) { // a NaN never wins
                best = m;
                j = r;
            }
        }
        // When every open diagonal entry is NaN, the first open row is taken.
        if (j < 0)
            for (int r = 0; r < n && j < 0; ++r)
                if (open[size_t(r)])
                    j = r;
        open[size_t(j)] = 0;
        const double p = a[j][j];
        // A zero pivot leaves its row closed and unscaled, and no other row changes in this step.
        if (p == 0.0)
            continue;
        for (int c = 0; c < n; ++c) {
            a[j][c] /= p;
            b[j][c] /= p;
        }
        // Only rows that are still open are reduced; closed rows keep their column j entries.
        for (int k = 0; k < n; ++k) {
            if (!open[size_t(k)])
                continue;
            const double f = a[k][j];
            for (int c = 0; c < n; ++c) {
                a[k][c] -= f * a[j][c];
                b[k][c] -= f * b[j][c];
            }
        }
    }
}

bool LinAlg::luDecompose(int n, double *const *a, double **l, double **u, int *perm)
{
    bool ok = true;
    // l starts as a copy of a and is reduced in place; a is only read.
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
        for (int j = 0; j < n; ++j)
            l[i][j] = a[i][j];
    }
    for (int k = 0; k < n; ++k) {
        int m = k;
        // Partial pivoting: among the rows not yet placed, the one with the largest magnitude in
        // column k is chosen, and its index is swapped into perm[k].
        double best = std::fabs(l[perm[k]][k]);
        for (int c = k + 1; c < n; ++c) {
            const double v = std::fabs(l[perm[c]][k]);
            if (v > best) { // ties keep the first row
                best = v;
                m = c;
            }
        }
        const int t = perm[k];
        perm[k] = perm[m];
        perm[m] = t;
        const double *pr = l[perm[k]];
        const double p = pr[k];
        // A zero pivot marks the matrix as singular, but the loop goes on so that perm is still
        // complete.
        if (p == 0.0) {
            ok = false;
            continue;
        }
        for (int f = k + 1; f < n; ++f) {
            double *r = l[perm[f]];
            // The multiplier is stored in place of the entry it eliminates, below the diagonal in
            // logical order.
            const double q = r[k] / p;
            r[k] = q;
            for (int h = k + 1; h < n; ++h)
                r[h] -= q * pr[h];
        }
    }
    // Splits the reduced rows: columns left of the logical diagonal stay in l, the rest move to u,
    // and l gets a unit diagonal. Example: a = [[1,2],[3,4]] gives perm = [1,0], logical U rows
    // [3,4] and [0,2/3], and logical L rows [1,0] and [1/3,1].
    for (int li = 0; li < n; ++li) {
        const int s = perm[li];
        for (int m = 0; m < n; ++m) {
            if (m < li) {
                u[s][m] = 0.0;
            } else {
                u[s][m] = l[s][m];
                l[s][m] = 0.0;
            }
        }
        l[s][li] = 1.0;
    }
    return ok;
}

bool LinAlg::forwardSubstitute(int n, double *const *l, const double *b, double *y, const int *perm)
{
    bool ok = true;
    // b is read by physical row as well: y[perm[i]] holds the value for logical row i.
    for (int i = 0; i < n; ++i)
        y[i] = b[i];
    for (int i = 0; i < n - 1; ++i) {
        const double p = l[perm[i]][i];
        if (p == 0.0) {
            ok = false;
            continue;
        }
        const double yi = y[perm[i]] /= p;
        for (int j = i + 1; j < n; ++j)
            y[perm[j]] -= yi * l[perm[j]][i];
    }
    return ok;
}

bool LinAlg::backSubstitute(int n, double *const *u, const double *y, double *x, const int *perm)
{
    bool ok = true;
    for (int i = 0; i < n; ++i)
        x[i] = y[i];
    for (int i = n - 1; i >= 0; --i) {
        const double p = u[perm[i]][i];
        if (p == 0.0) {
            ok = false;
            continue;
        }
        // The unknown of column i ends up in x[perm[i]].
        const double xi = x[perm[i]] /= p;
        for (int j = i - 1; j >= 0; --j)
            x[perm[j]] -= xi * u[perm[j]][i];
    }
    return ok;
}

bool LinAlg::solve(int n, double *const *a, const double *b, double *x, int *perm)
{
    if (n <= 0)
        return false;
    double **l = newMatrix(n);
    double **u = newMatrix(n);
    double *w = newVector(n);
    // On a zero pivot, x is left untouched and false is returned; perm is still filled.
    bool ok = luDecompose(n, a, l, u, perm);
    if (ok) {
        forwardSubstitute(n, l, b, w, perm);
        backSubstitute(n, u, w, x, perm);
    }
    deleteVector(w);
    deleteMatrix(n, u);
    deleteMatrix(n, l);
    return ok;
}

bool LinAlg::solveInPlace(int n, double *const *a, double *b)
{
    if (n <= 0)
        return false;
    double *x = newVector(n);
    int *perm = newIntVector(n);
    const bool ok = solve(n, a, b, x, perm);
    if (ok)
        for (int i = 0; i < n; ++i)
            b[i] = x[perm[i]];
    deleteIntVector(perm);
    deleteVector(x);
    return ok;
}
