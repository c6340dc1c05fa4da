#include "analysis/FVMaps.h"
#include "core/SafeSave.h"
#include <QBuffer>
#include <QDebug>
#include <algorithm>
#include <cmath>

namespace FVMaps
{

int pointCount(const FVStatistics &st)
{
    return int(st.dM.values.size());
}

namespace
{
// The series' range; when an infinite value has spoilt it, the range of its finite values.
void rangeOf(const FVStatistics::Series &sr, double &lo, double &hi)
{
    lo = sr.min;
    hi = sr.max;
    if (std::isfinite(lo) && std::isfinite(hi))
        return;
    lo = 1.7976931348623157e308;
    hi = -1.7976931348623157e308;
    for (double v : sr.values)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
}
} // namespace

Range::Range(const FVStatistics &st)
{
    rangeOf(st.dM, x0, x1);
    rangeOf(st.dE, y0, y1);
}

bool cutOf(const FVStatistics &st, const Range &r, int i, int s, int &x, int &y)
{
    if (i < 0 || i >= pointCount(st))
        return false;
    const double dm = st.dM.values[i];
    const double de = i < st.dE.values.size() ? st.dE.values[i] : 0;
    const double fx = s * (dm - r.x0) / (r.x1 - r.x0);
    const double fy = s * (r.y1 - de) / (r.y1 - r.y0);
    // Checked as doubles first: a NaN or a value beyond int is never converted.
    const double lim = 4.0 * s + 1;
    if (!(std::abs(fx) < lim) || !(std::abs(fy) < lim))
        return false;
    x = int(fx);
    y = int(fy);
    return true;
}

bool cellOf(const FVStatistics &st, const Range &r, int i, int s, int &x, int &y)
{
    return cutOf(st, r, i, s, x, y) && x >= 0 && x < s && y >= 0 && y < s;
}

QImage scatter(const FVStatistics &st, int n)
{
    QImage img(n, n, QImage::Format_ARGB32);
    img.fill(qRgba(255, 255, 255, 0));
    const QRgb blue = qRgba(0, 0, 255, 255);
    const Range rg(st);
    int x = 0, y = 0;
    for (int i = 0; i < pointCount(st); ++i)
        if (cellOf(st, rg, i, n, x, y))
            img.setPixel(x, y, blue);
    return img;
}

QList<double> density(const FVStatistics &st, int m, int h, double b, double &max)
{
    QList<double> grid(qsizetype(m) * m, 0.0);
    max = 0;
    const bool centreOnly = h < 1 || !(b > 0) || !std::isfinite(b);
    // A point counts from up to 4m away (cutOf); offsets beyond that never land on a cell,
    // so the table needs no more. The kernel's shape still follows the full h.
    const int r = centreOnly ? 0 : std::min(h, 5 * m);
    const double a = centreOnly ? 0 : std::log(b) / (double(h) * h);
    // b^((i*i + j*j) / h^2) = b^(i*i / h^2) * b^(j*j / h^2)
    QList<double> k1(2 * r + 1);
    for (int i = -r; i <= r; ++i)
        k1[i + r] = std::exp(a * double(i) * i);
    const Range rg(st);
    int x = 0, y = 0;
    for (int p = 0; p < pointCount(st); ++p) {
        // The kernel of a point just outside (e.g. at the largest dM) still reaches in.
        if (!cutOf(st, rg, p, m, x, y))
            continue;
        const int i0 = std::max(-r, -y), i1 = std::min(r, m - 1 - y);
        const int j0 = std::max(-r, -x), j1 = std::min(r, m - 1 - x);
        for (int i = i0; i <= i1; ++i) {
            double *row = grid.data() + qsizetype(y + i) * m + x;
            for (int j = j0; j <= j1; ++j) {
                row[j] += k1[i + r] * k1[j + r];
                max = std::max(max, row[j]);
            }
        }
    }
    return grid;
}

QImage histogram(const FVStatistics &st, int m, int h, double b, double c)
{
    QImage img(m, m, QImage::Format_ARGB32);
    img.fill(qRgba(255, 255, 255, 0));
    double max = 0;
    const QList<double> grid = density(st, m, h, b, max);
    for (int y = 0; y < m; ++y)
        for (int x = 0; x < m; ++x) {
            const double t = grid[qsizetype(y) * m + x] / (max * c) * 255;
            if (!(t >= 0))
                continue;
            const int g = t >= 255 ? 255 : int(t);
            img.setPixel(x, y, qRgba(255, g, 0, 255));
        }
    return img;
}

bool save(const QImage &img, const QString &path)
{
    return SafeSave::image(path, img, "PNG");
}

} // namespace FVMaps
