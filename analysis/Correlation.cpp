/*
 * Computes the correlation of normalised element jumps with their standard ratios, once for the
 * current results and point by point over a grid for the two correlation maps, plus the percentage
 * of a scan already done.
 */
#include "analysis/Correlation.h"
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "analysis/Finite.h"
#include <cmath>

double CorrelationSums::value() const
{
    // Example: values 1 and 2 with standard ratios 2 and 4 give 10 / √(5·20) = 1.
    return defined() ? finiteOrNaN(ds / std::sqrt(dd * ss)) : 0.0;
}

std::optional<double> elemsCorrelation(const QList<ElemCorrelationRow> &rows)
{
    CorrelationSums sums;
    for (const ElemCorrelationRow &r : rows)
        if (r.use)
            sums.add(r.ratio, r.stdRatio);
    if (!sums.defined())
        return std::nullopt;
    return sums.value();
}

double scanProgress(const AnalyzeCond &c)
{
    // Computed in double, so a span near the int limits cannot overflow.
    const double span = double(c.y1) - double(c.y0);
    return span > 0 ? (double(c.y) - double(c.y0)) / span * 100.0 : 0.0;
}

namespace
{
// The value at (x, y), 0 where the map holds none.
double mapValue(const Analyzed2DRes *m, int x, int y)
{
    if (!m || !m->values || x < 0 || y < 0 || x >= m->cond.w || y >= m->cond.h)
        return 0.0;
    return m->values[qint64(y) * m->cond.w + x];
}
} // namespace

void recalcCorrelationMaps(const QList<CorMapRow> &rows, double corTh, Analyzed2DRes &cor,
                           Analyzed2DRes &corThMap, const std::function<void(double)> &progress)
{
    // A copy of the grid is walked, so cor's own current point stays where it was.
    AnalyzeCond g = cor.cond;
    g.start();
    do {
        if (g.newRow && progress)
            progress(scanProgress(g));
        CorrelationSums sums;
        for (const CorMapRow &r : rows) {
            if (r.use)
                sums.add(mapValue(r.nMap, g.x, g.y), r.stdRatio);
            const double c = sums.value();
            cor.setData(g.x, g.y, g.xw, g.yw, c);
            corThMap.setData(g.x, g.y, g.xw, g.yw, thresholdedCorrelation(c, corTh));
        }
    } while (g.next());
    if (progress)
        progress(100);
}
