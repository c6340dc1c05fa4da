#include "calibration/SumUp.h"
#include "analysis/AnalyzeCond.h"
#include "analysis/Analyzed2DRes.h"
#include "core/SafeSave.h"
#include "imaging/TiffData.h"
#include <QDebug>
#include <QImage>
#include <algorithm>
#include <cstdlib>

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
template <class T> double rowSum(const void *row, qint64 from, qint64 to)
{
    const T *s = static_cast<const T *>(row);
    double sum = 0;
    for (qint64 i = from; i <= to; ++i)
        sum += s[i];
    return sum;
}

// TiffData::boxSum read straight from the rows: the block clipped to the shifted frame.
double blockSum(const TiffData &f, int x, int y, int xw, int yw)
{
    const qint64 hx = std::abs(qint64(xw)), hy = std::abs(qint64(yw));
    const qint64 y0 = std::max<qint64>(qint64(y) - hy, f.shiftY);
    const qint64 y1 = std::min<qint64>(
        {qint64(y) + hy, qint64(f.shiftY) + f.height - 1, qint64(f.shiftY) + f.rows.size() - 1});
    const qint64 x0 = std::max<qint64>(qint64(x) - hx, f.shiftX) - f.shiftX;
    const qint64 x1 = std::min<qint64>(qint64(x) + hx, qint64(f.shiftX) + f.width - 1) - f.shiftX;
    if (x1 < x0)
        return 0;
    double sum = 0;
    for (qint64 j = y0; j <= y1; ++j) {
        const void *r = f.rows.at(int(j - f.shiftY));
        switch (f.pixelType) {
        case TiffU16:
        case RawU16:
            sum += rowSum<quint16>(r, x0, x1);
            break;
        case RawU32:
            sum += rowSum<quint32>(r, x0, x1);
            break;
        case Float32:
            sum += rowSum<float>(r, x0, x1);
            break;
        case NoData:
            return 0;
        }
    }
    return sum;
}

double weightedSum(const QList<TiffData *> &frames, const QList<int> &weights, int x, int y, int xw, int yw)
{
    double sum = 0;
    for (int j = 0; j < weights.size(); ++j)
        if (weights.at(j) && frames.at(j))
            sum += weights.at(j) * blockSum(*frames.at(j), x, y, xw, yw);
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
    return SafeSave::image(fname, img ? *img : QImage(), "png");
}
