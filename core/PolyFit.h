#pragma once
#include <QList>

// Accumulating least-squares fit of a polynomial a0 + a1·x + … + a(n−1)·x^(n−1): keeps the
// power sums only, so points are added one at a time.
class PolyFit
{
  public:
    explicit PolyFit(int n = 2, bool solveEachPoint = false);
    void reset(int n);
    void addPoint(double x, double y);
    bool solve();
    double residual();
    double value(double x) const;

    int n;
    QList<double> a;
    QList<double> S; // Σx^k, k = 0 … 2n − 1
    QList<double> T; // Σy·x^k, k = 0 … n − 1
    double sumY2;
    int count;
    bool solveEachPoint;
    QList<double> residuals;
    double lastResidual;
};
