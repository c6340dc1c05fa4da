#pragma once

// Small dense linear algebra on n x n matrices stored as n row pointers. A decomposition
// never moves rows: it records the row order in a permutation, and every matrix and vector
// it produces or reads is indexed by storage row (the unknown i sits at index perm[i]).
// Stateless; construct one on the stack and call its operations.
class LinAlg
{
  public:
    static double **newMatrix(int n);
    static double *newVector(int n);
    static int *newIntVector(int n);
    static void newSystem(int n, double **&matrix, double *&vector);
    static void deleteMatrix(int n, double **m);
    static void deleteVector(double *v);
    static void deleteIntVector(int *v);
    static void deleteSystem(int n, double **matrix, double *vector);

    static void zeroMatrix(int n, double **m);
    static void zeroVector(int n, double *v);
    static void zeroIntVector(int n, int *v);
    static void setIdentity(int n, double **m);
    static void copyMatrix(int n, double *const *src, double **dst);
    static void copyVector(int n, const double *src, double *dst);
    static void multiply(int n, double *const *a, double *const *b, double **c);
    static void multiplyVector(int n, double *const *a, const double *v, double *out);
    static bool hasNaN(int n, double *const *m);
    static bool vectorHasNaN(int n, const double *v);

    static void printMatrix(const char *name, int n, double *const *m);
    static void printPermutedMatrix(const char *name, int n, double *const *m, const int *perm);
    static void printVector(const char *name, int n, const double *v);
    static void printIntVector(const char *name, int n, const int *v);
    static void printPermutedVector(const char *name, int n, const double *v, const int *perm);

    static void eliminate(int n, double **a, double **b);
    static bool luDecompose(int n, double *const *a, double **l, double **u, int *perm);
    static bool forwardSubstitute(int n, double *const *l, const double *b, double *y, const int *perm);
    static bool backSubstitute(int n, double *const *u, const double *y, double *x, const int *perm);
    static bool solve(int n, double *const *a, const double *b, double *x, int *perm);
    static bool solveInPlace(int n, double *const *a, double *b);
};

// Stack storage for the small systems of the fits: no heap traffic on the per-pixel path.
template <int N> struct SmallSystem {
    double rows[N][N];
    double *m[N];
    SmallSystem()
    {
        for (int i = 0; i < N; ++i)
            m[i] = rows[i];
    }
};
