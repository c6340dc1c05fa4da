/*
 * Builds value histograms of detector frames and finds pixels that stay above a threshold through
 * a frame series, writing both as tab-separated text through SafeSave. Histogram cells are spaced
 * evenly from min to max, and addFrame reads each row through the frame's shift. DarkPoints::check
 * must run before the text and save methods, which read its points and per-frame counts.
 */
#include "calibration/DarkCheck.h"
#include "core/SafeSave.h"
#include "imaging/TiffData.h"
#include <QDebug>
#include <QDir>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <vector>

Histogram::Histogram(int bins, double aMax) : max(aMax)
{
    if (bins < 0 || bins > MaxBins) {
        qDebug() << "Histogram: bin count" << bins << "out of range 0 ..." << MaxBins
                 << ", histogram skipped";
        return;
    }
    if (!std::isfinite(aMax) || aMax <= 0) {
        qDebug() << "Histogram: maximum" << aMax << "is not a positive number, histogram skipped";
        return;
    }
    // bins + 1 cells, where cell i starts at min + i·(max − min)/bins; bins 4 and max 100 give
    // cells starting at 0, 25, 50, 75 and 100.
    counts.fill(0, qsizetype(bins) + 1);
}

int Histogram::cellOf(double v) const
{
    const int n = cells();
    if (n == 0)
        return -1;
    // q maps min to 0 and max to n − 1: with n 5, max 100 and v 60, q is 2.4 and v falls in cell
    // 2. Infinite values give ±inf and are clamped by the tests below.
    const double q = (v - min) / (max - min) * (n - 1);
    if (std::isnan(q))
        return -1;
    if (q <= 0)
        return 0;
    if (q >= n - 1) // also every quotient beyond the int range
        return n - 1;
    return int(q);
}

void Histogram::add(double v)
{
    add(v, 1);
}

void Histogram::add(double v, qint64 n)
{
    const int c = cellOf(v);
    // A count of zero or less changes nothing, so addFrame may add its zero count even when it is
    // 0.
    if (c >= 0 && n > 0)
        counts[c] += n;
}

void Histogram::addFrame(const TiffData &f)
{
    if (!isValid() || f.width <= 0 || f.height <= 0)
        return;
    const qint64 w = f.width;
    // Columns x whose shifted position x - shiftX lies in the frame; the rest reads 0.
    const qint64 xFrom = std::max<qint64>(0, f.shiftX);
    const qint64 xTo = std::min<qint64>(w, w + f.shiftX);
    // Width 10 with shiftX 3 gives x 3 .. 9 reading source columns 0 .. 6, so 3 columns read 0;
    // with shiftX −3, x 0 .. 6 reads columns 3 .. 9.
    const qint64 inside = std::max<qint64>(0, xTo - xFrom);
    const bool u16 = f.pixelType == TiffU16 || f.pixelType == RawU16;
    // 16-bit samples are counted by value first: one cell lookup per distinct value.
    std::vector<qint64> raw(u16 ? 65536 : 0, 0);
    // Pixels that read 0 are counted here and added in one call at the end, rather than one call
    // per pixel.
    qint64 zeros = 0;
    for (qint64 y = 0; y < f.height; ++y) {
        const qint64 iy = y - f.shiftY;
        // The whole row reads 0 when its source row lies outside the frame or the row list, when
        // no column overlaps, or when the frame holds no data.
        if (iy < 0 || iy >= f.height || iy >= f.rows.size() || inside == 0 || f.pixelType == NoData) {
            zeros += w;
            continue;
        }
        zeros += w - inside;
        const void *r = f.rows.at(int(iy));
        // i0 and i1 are source columns within the stored row, not output columns.
        const qint64 i0 = xFrom - f.shiftX, i1 = xTo - f.shiftX;
        switch (f.pixelType) {
        case TiffU16:
        case RawU16: {
            const quint16 *s = static_cast<const quint16 *>(r);
            for (qint64 i = i0; i < i1; ++i)
                ++raw[s[i]];
            break;
        }
        case RawU32: {
            const quint32 *s = static_cast<const quint32 *>(r);
            for (qint64 i = i0; i < i1; ++i)
                add(double(s[i]));
            break;
        }
        case Float32: {
            const float *s = static_cast<const float *>(r);
            for (qint64 i = i0; i < i1; ++i)
                add(double(s[i]));
            break;
        }
        case NoData:
            break;
        }
    }
    // Only 16-bit frames fill raw, and each distinct value costs one cellOf lookup however often
    // it occurs.
    for (int v = 0; v < int(raw.size()); ++v)
        if (raw[size_t(v)])
            add(double(v), raw[size_t(v)]);
    add(0.0, zeros);
}

QString Histogram::text() const
{
    const int n = cells();
    QString out = QStringLiteral("# min, max = (%1, %2)  bins = %3\n")
                      .arg(QString::number(min, 'g', 6), QString::number(max, 'g', 6))
                      .arg(n - 1);
    // Each line gives the cell index, the cell's lower edge and its count; with a single cell the
    // step is 0 and the edge stays at min.
    const double step = n > 1 ? (max - min) / (n - 1) : 0;
    double edge = min;
    for (int i = 0; i < n; ++i) {
        out += QStringLiteral("%1\t%2\t%3\n").arg(i).arg(QString::number(edge, 'g', 6)).arg(counts.at(i));
        edge += step;
    }
    return out;
}

bool Histogram::save(const QString &fname) const
{
    // An invalid histogram writes no file and returns false.
    if (!isValid())
        return false;
    return SafeSave::bytes(fname, text().toUtf8(), true);
}

void DarkPoints::check(const QList<TiffData *> &frames, double th)
{
    // The results are cleared first, so an empty list or a null first frame leaves no points and a
    // size of 0 x 0.
    points.clear();
    countAfterFrame.clear();
    width = height = 0;
    if (frames.isEmpty() || !frames.first())
        return;
    const TiffData &first = *frames.first();
    width = first.width;
    height = first.height;
    // Candidates come only from the first frame; later frames can only remove points, never add
    // them.
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) {
            const double v = first.value(x, y);
            if (v > th)
                points.append({x, y, v});
        }
    countAfterFrame.append(int(points.size()));
    for (int k = 1; k < frames.size(); ++k) {
        const TiffData *f = frames.at(k);
        QList<DarkPoint> kept;
        for (const DarkPoint &p : std::as_const(points)) {
            // A null later frame reads as 0, which drops every point whenever th is 0 or more.
            const double g = f ? f->value(p.x, p.y) : 0;
            if (g > th)
                kept.append({p.x, p.y, p.sum + g});
        }
        // With th 100, a pixel reading 150 in frame 0 and 120 in frame 1 is kept with sum 270; a
        // reading of 90 in frame 2 then drops it.
        points = kept;
        countAfterFrame.append(int(points.size()));
    }
}

QString DarkPoints::pointsText() const
{
    QString out = QStringLiteral("# Size %1\t%2\n").arg(width).arg(height);
    for (const DarkPoint &p : points)
        out += QStringLiteral("%1\t%2\t%3\n").arg(p.x).arg(p.y).arg(QString::number(p.sum, 'g', 6));
    return out;
}

QString DarkPoints::numsText() const
{
    QString out;
    for (int i = 0; i < countAfterFrame.size(); ++i)
        out += QStringLiteral("%1\t%2\n").arg(i).arg(countAfterFrame.at(i));
    return out;
}

QString DarkPoints::onlyDarkText(const QList<QPoint> &errPoints) const
{
    // A hash set makes each point's test a lookup; duplicate error points collapse into one entry.
    const QSet<QPoint> err(errPoints.begin(), errPoints.end());
    QString out;
    for (const DarkPoint &p : points)
        if (!err.contains(QPoint(p.x, p.y)))
            out += QStringLiteral("%1\t%2\n").arg(p.x).arg(p.y);
    return out;
}

QString DarkPoints::onlyErrText(const QList<QPoint> &errPoints) const
{
    QSet<QPoint> dark;
    dark.reserve(points.size());
    for (const DarkPoint &p : points)
        dark.insert(QPoint(p.x, p.y));
    QString out;
    // Error points are written in their given order, and duplicates are written as often as they
    // appear.
    for (const QPoint &p : errPoints)
        if (!dark.contains(p))
            out += QStringLiteral("%1\t%2\n").arg(p.x()).arg(p.y());
    return out;
}

bool DarkPoints::save(const QString &folder, const QList<QPoint> &errPoints) const
{
    // With no dark points nothing is written and true is returned.
    if (points.isEmpty())
        return true;
    const QDir d(folder);
    auto save = [&d](const char *name, const QString &text) {
        return SafeSave::bytes(d.filePath(QLatin1String(name)), text.toUtf8(), true);
    };
    bool ok = save("dark-allDarkPoints.dat", pointsText());
    // The call stands before && ok, so a failed earlier file does not skip this one.
    ok = save("dark-allDarkPointNums.dat", numsText()) && ok;
    ok = save("dark-allDarkPoints-onlyInPs1.dat", onlyDarkText(errPoints)) && ok;
    ok = save("dark-allDarkPoints-onlyInErrPs.dat", onlyErrText(errPoints)) && ok;
    return ok;
}
