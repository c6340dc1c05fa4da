/*
 * Solves the quadratic surface fit from the running sums that add accumulates. Each sum is a
 * product of two of the basis terms x², y², xy, x, y and 1, or of one of them with z.
 * normalEquations lays the sums out as the 6×6 least-squares system in coefficient order c0..c5,
 * and solve or solveLU solves it. Coefficients change only when the solve succeeds, and clear
 * resets sums and coefficients together.
 */
#include "core/SurfaceFit2D.h"
#include "core/LinAlg.h"

void SurfaceFit2D::clear()
{
    c0 = c1 = c2 = c3 = c4 = c5 = 0;
    sx4 = sx3y = sx2y2 = sxy3 = sy4 = sx3 = sx2y = sxy2 = sy3 = sx2 = sxy = sy2 = sx = sy = n = 0;
    sx2z = sy2z = sxyz = sxz = syz = sz = 0;
}

void SurfaceFit2D::add(double x, double y, double z)
{
    const double x2 = x * x, y2 = y * y, xy = x * y;
    sx4 += x2 * x2;
    sx3y += x2 * xy;
    sx2y2 += x2 * y2;
    sxy3 += xy * y2;
    sy4 += y2 * y2;
    sx3 += x2 * x;
    sx2y += x2 * y;
    sxy2 += x * y2;
    sy3 += y2 * y;
    sx2 += x2;
    sxy += xy;
    sy2 += y2;
    sx += x;
    sy += y;
    n += 1;
    sx2z += x2 * z;
    sy2z += y2 * z;
    sxyz += xy * z;
    sxz += x * z;
    syz += y * z;
    sz += z;
}

void SurfaceFit2D::normalEquations(double **m, double *r) const
{
    // Row i holds the sums of basis term i times each term, then times z; row 0, for x², reads
    // Σx⁴, Σx²y², Σx³y, Σx³, Σx²y, Σx², Σx²z.
    const double rows[6][7] = {
        {sx4, sx2y2, sx3y, sx3, sx2y, sx2, sx2z},   {sx2y2, sy4, sxy3, sxy2, sy3, sy2, sy2z},
        {sx3y, sxy3, sx2y2, sx2y, sxy2, sxy, sxyz}, {sx3, sxy2, sx2y, sx2, sxy, sx, sxz},
        {sx2y, sy3, sxy2, sxy, sy2, sy, syz},       {sx2, sy2, sxy, sx, sy, n, sz}};
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j)
            m[i][j] = rows[i][j];
        r[i] = rows[i][6];
    }
}

bool SurfaceFit2D::solve()
{
    SmallSystem<6> a;
    double r[6];
    normalEquations(a.m, r);
    // On failure c0..c5 keep their previous values.
    if (!LinAlg::solveInPlace(6, a.m, r))
        return false;
    c0 = r[0];
    c1 = r[1];
    c2 = r[2];
    c3 = r[3];
    c4 = r[4];
    c5 = r[5];
    return true;
}

bool SurfaceFit2D::solveLU()
{
    SmallSystem<6> a, l, u;
    double r[6], y[6], x[6];
    int perm[6];
    normalEquations(a.m, r);
    if (!LinAlg::luDecompose(6, a.m, l.m, u.m, perm) || !LinAlg::forwardSubstitute(6, l.m, r, y, perm) ||
        !LinAlg::backSubstitute(6, u.m, y, x, perm))
        return false;
    // The solution is read through perm, the same indexing the LU solves in VictLine use.
    c0 = x[perm[0]];
    c1 = x[perm[1]];
    c2 = x[perm[2]];
    c3 = x[perm[3]];
    c4 = x[perm[4]];
    c5 = x[perm[5]];
    return true;
}
