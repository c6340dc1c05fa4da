/*
 * Sums the block sums of selected frames, weighting each frame by how many ranges contain it.
 * sumUpAt handles one point directly through boxSum. sumUpMap walks the scan condition instead: at
 * each new row it computes every point's weighted sum at once from chained running sums over the
 * weighted frames only, then writes each point's value into the map and finally renders it.
 */
#include "calibration/SumUp.h"
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "core/SafeSave.h"
#include "imaging/RunningBoxSums.h"
#include "imaging/TiffData.h"
#include <QDebug>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <vector>

QList<int> sumUpWeights(const QList<SumUpRange> &ranges, int frameCount)
{
    // A negative frameCount gives an empty list.
    QList<int> w(std::max(0, frameCount), 0);
    for (const SumUpRange &r : ranges) {
        const int from = std::max(r.from, 0);
        // Example: ranges {0, 3} and {2, 5} with frameCount 4 give weights 1, 1, 2, 1.
        const int to = std::min(r.to, frameCount);
        for (int j = from; j < to; ++j)
            ++w[j];
    }
    return w;
}

namespace
{
double weightedSum(const QList<TiffData *> &frames, const QList<int> &weights, int x, int y, int xw, int yw)
{
    double sum = 0;
    for (int j = 0; j < weights.size(); ++j)
        if (weights.at(j) && frames.at(j))
            sum += weights.at(j) * frames.at(j)->boxSum(x, y, xw, yw);
    return sum;
}
} // namespace

double sumUpAt(const QList<TiffData *> &frames, const QList<SumUpRange> &ranges, int x, int y, int xw, int yw)
{
    return weightedSum(frames, sumUpWeights(ranges, int(frames.size())), x, y, xw, yw);
}

void sumUpMap(const QList<TiffData *> &frames, const QList<SumUpRange> &ranges, const AnalyzeCond &cond,
              Analyzed2DRes &map)
{
    map.clear();
    map.setAnalyzeCond(cond);
    const QList<int> weights = sumUpWeights(ranges, int(frames.size()));
    AnalyzeCond c = cond;
    c.start();
    // The summed frames' box sums come a row at a time from running sums.
    const int n = c.pointsPerRow(), xFirst = c.x0 + c.xw;
    std::vector<RunningBoxSums> boxes;
    std::vector<int> boxWeights;
    boxes.reserve(size_t(weights.size()));
    for (int j = 0; j < weights.size(); ++j)
        if (weights.at(j) && frames.at(j)) {
            const RunningBoxSums *before = boxes.empty() ? nullptr : &boxes.back();
            // Boxes exist only for frames that take part, and each new box receives the one built
            // before it.
            boxes.emplace_back().setFrame(frames.at(j), c.xw, c.yw, xFirst, c.xStep, n, before);
            boxWeights.push_back(weights.at(j));
        }
    std::vector<double> sums(static_cast<size_t>(n)), frameSums(static_cast<size_t>(n));
    do {
        if (c.newRow) {
            const bool proc = map.showProcessed;
            qDebug() << c.y << (proc ? map.procMin : map.min) << (proc ? map.procMax : map.max);
            // The sums are rebuilt only when a row starts, and serve every point of that row.
            std::fill(sums.begin(), sums.end(), 0.0);
            for (size_t b = 0; b < boxes.size(); ++b) {
                boxes[b].setRow(c.y);
                // Stride 1 writes this frame's sums contiguously, one per point.
                boxes[b].sums(frameSums.data(), 1);
                for (size_t k = 0; k < sums.size(); ++k)
                    sums[k] += boxWeights[b] * frameSums[k];
            }
        }
        const qint64 k = (qint64(c.x) - xFirst) / std::max(1, c.xStep);
        // A point index outside [0, n) stores 0.
        map.setData(c.x, c.y, c.xw, c.yw, k >= 0 && k < n ? sums[size_t(k)] : 0.0);
    } while (c.next());
    map.genImg();
}

bool saveMapImage(Analyzed2DRes &map, const QString &fname)
{
    const QImage *img = map.img();
    // When the map has no image, a null QImage is handed on.
    return SafeSave::image(fname, img ? *img : QImage(), "png");
}
