#pragma once

// Accumulating least-squares fit of z = c0·x² + c1·y² + c2·x·y + c3·x + c4·y + c5: only the
// running sums are kept, so points are added one at a time.
struct SurfaceFit2D {
    SurfaceFit2D() { clear(); }
    void clear();
    void add(double x, double y, double z);
    bool solve();
    bool solveLU();
    double value(double x, double y) const
    {
        return c0 * x * x + c1 * y * y + c2 * x * y + c3 * x + c4 * y + c5;
    }

    double c0, c1, c2, c3, c4, c5;
    double sx4, sx3y, sx2y2, sxy3, sy4, sx3, sx2y, sxy2, sy3, sx2, sxy, sy2, sx, sy, n;
    double sx2z, sy2z, sxyz, sxz, syz, sz;

  private:
    void normalEquations(double **m, double *r) const;
};
