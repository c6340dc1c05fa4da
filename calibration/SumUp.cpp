#include "calibration/SumUp.h"
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "imaging/TiffData.h"
#include <QDebug>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>

QList<int> sumUpWeights(const QList<SumUpRange> &ranges, int frameCount)
{
    QList<int> w(std::max(0, frameCount), 0);
    for (const SumUpRange &r : ranges) {
        const int from = std::max(r.from, 0);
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
    do {
        if (c.newRow) {
            const bool proc = map.showProcessed;
            qDebug() << c.y << (proc ? map.procMin : map.min) << (proc ? map.procMax : map.max);
        }
        map.setData(c.x, c.y, c.xw, c.yw, weightedSum(frames, weights, c.x, c.y, c.xw, c.yw));
    } while (c.next());
    map.genImg();
}

bool saveMapImage(Analyzed2DRes &map, const QString &fname)
{
    const QImage *img = map.img();
    if (!img || img->isNull()) {
        qDebug() << "No image to save as" << fname;
        return false;
    }
    QSaveFile f(fname);
    if (!f.open(QIODevice::WriteOnly)) {
        qDebug() << "Can not write" << fname << ":" << f.errorString();
        return false;
    }
    QImageWriter w(&f, "png");
    if (!w.write(*img) || !f.commit()) {
        qDebug() << "Can not write" << fname << ":" << w.errorString() << f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}
