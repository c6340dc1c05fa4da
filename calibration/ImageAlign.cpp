/*
 * Builds the images used to align frames. An edge image comes from 3 x 3 difference kernels over
 * three rolling, zero-padded rows; thresholding it gives a binary image. Overlap sums score that
 * binary image, moved by a trial shift, against a reference. searchShift climbs over integer
 * shifts using these scores and keeps each score in a memo. The remaining functions render images
 * as RGB pictures and convert a threshold to and from a 0..999 slider position.
 */
#include "calibration/ImageAlign.h"
#include "imaging/TiffData.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace ImageAlign
{

namespace
{
// Row y of the frame as doubles into dst[1 .. w], dst[0] and dst[w + 1] left 0; rows the
// frame does not have read 0.
void loadRow(const TiffData &f, int y, double *dst)
{
    const int w = f.width;
    // One zero column on each side lets the kernel read p - 1 and p + 1 at the frame's edges
    // without bounds checks.
    std::fill(dst, dst + w + 2, 0.0);
    // Rows past the row list, and null rows, read as zeros like rows outside the frame.
    if (y < 0 || y >= f.height || y >= f.rows.size() || !f.rows.at(y))
        return;
    const void *r = f.rows.at(y);
    double *out = dst + 1;
    switch (f.pixelType) {
    case TiffU16:
    case RawU16:
        std::copy(static_cast<const quint16 *>(r), static_cast<const quint16 *>(r) + w, out);
        break;
    case RawU32:
        std::copy(static_cast<const quint32 *>(r), static_cast<const quint32 *>(r) + w, out);
        break;
    case Float32:
        std::copy(static_cast<const float *>(r), static_cast<const float *>(r) + w, out);
        break;
    case NoData:
        break;
    }
}

// The overlapping range [lo, hi) of k for a shift s along one axis of lengths refLen, binLen.
void overlapRange(int refLen, int binLen, qint64 s, qint64 &lo, qint64 &hi)
{
    // Example: refLen 100, binLen 80. A shift s = 30 gives [30, 100), and s = -10 gives [0, 70).
    lo = std::max<qint64>(0, s);
    hi = std::min<qint64>(refLen, qint64(binLen) + s);
    // A shift that moves bin wholly off the reference gives an empty range rather than a reversed
    // one.
    if (hi < lo)
        hi = lo;
}
} // namespace

double Overlap::score() const
{
    const double d = rr * cc;
    // rr * cc is 0 when either image is all zero over the overlap, and the score is then 0.
    return d > 0 ? rc / std::sqrt(d) : 0.0;
}

ProcImage edgeImage(const TiffData &frame)
{
    const int w = frame.width, h = frame.height;
    ProcImage e(w, h);
    if (e.isEmpty())
        return e;
    const std::size_t pw = std::size_t(w) + 2;
    std::vector<double> buf(3 * pw);
    double *up = buf.data(), *mid = up + pw, *down = mid + pw;
    // Row -1 is out of range, so the first upper row is all zeros.
    loadRow(frame, -1, up);
    loadRow(frame, 0, mid);
    for (int y = 0; y < h; ++y) {
        // Each step loads only the row below; the middle and upper rows are reused from the
        // previous step through the swaps.
        loadRow(frame, y + 1, down);
        double *out = e.values.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            const int p = x + 1;
            // gx is the right column minus the left column, and gy is the bottom row minus the top
            // row, each over three pixels.
            const double gx = (up[p + 1] + mid[p + 1] + down[p + 1]) - (up[p - 1] + mid[p - 1] + down[p - 1]);
            const double gy = (down[p - 1] + down[p] + down[p + 1]) - (up[p - 1] + up[p] + up[p + 1]);
            out[x] = std::max(std::fabs(gx), std::fabs(gy));
        }
        std::swap(up, mid);   // the old middle row is the next upper one
        std::swap(mid, down); // and the row below the next middle one
    }
    e.updateRange();
    return e;
}

ProcImage binaryImage(const ProcImage &edge, double threshold)
{
    ProcImage b(edge.width, edge.height);
    for (std::size_t i = 0; i < b.values.size(); ++i)
        b.values[i] = edge.values[i] > threshold ? 1.0 : 0.0;
    b.updateRange();
    return b;
}

Overlap overlap(const ProcImage &ref, const ProcImage &bin, Shift s)
{
    Overlap o;
    qint64 k0, k1, j0, j1;
    overlapRange(ref.width, bin.width, s.x, k0, k1);
    overlapRange(ref.height, bin.height, s.y, j0, j1);
    const qint64 n = k1 - k0;
    // Only the column count is tested here; an empty row range just leaves the loop below without
    // iterations.
    if (n <= 0 || ref.isEmpty() || bin.isEmpty())
        return o;
    for (qint64 j = j0; j < j1; ++j) {
        const double *r = ref.values.data() + j * ref.width + k0;
        // c starts at bin's pixel (k0 - s.x, j - s.y), the source of reference pixel (k0, j).
        const double *c = bin.values.data() + (j - s.y) * bin.width + (k0 - s.x);
        // Two partial sums per term keep the adds apart; the values are small whole numbers in
        // practice, so the order does not change the result.
        double rc0 = 0, rc1 = 0, rr0 = 0, rr1 = 0, cc0 = 0, cc1 = 0;
        qint64 i = 0;
        // Elements are taken in pairs; for an odd n the last one is handled after the loop.
        for (; i + 1 < n; i += 2) {
            rc0 += r[i] * c[i];
            rr0 += r[i] * r[i];
            cc0 += c[i] * c[i];
            rc1 += r[i + 1] * c[i + 1];
            rr1 += r[i + 1] * r[i + 1];
            cc1 += c[i + 1] * c[i + 1];
        }
        if (i < n) {
            rc0 += r[i] * c[i];
            rr0 += r[i] * r[i];
            cc0 += c[i] * c[i];
        }
        o.rc += rc0 + rc1;
        o.rr += rr0 + rr1;
        o.cc += cc0 + cc1;
    }
    return o;
}

Shift searchShift(const ProcImage &ref, const ProcImage &bin, Shift start, int *evaluations)
{
    // A step re-scores neighbours of the previous position; each shift is computed once.
    std::map<std::pair<qint64, qint64>, double> scored;
    // Memoised score: a shift already in the map is not scored again.
    auto scoreAt = [&](qint64 x, qint64 y) {
        const auto key = std::make_pair(x, y);
        auto it = scored.find(key);
        if (it != scored.end())
            return it->second;
        const double v = score(ref, bin, Shift{x, y});
        scored.emplace(key, v);
        return v;
    };
    static const int offsets[8][2] = {{1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
    Shift cur = start;
    // The start's own score is the first bar that a neighbour must beat.
    double best = scoreAt(cur.x, cur.y);
    // Every move raises the score strictly and only overlapping shifts score above 0, so the
    // walk visits each of finitely many shifts at most once.
    for (;;) {
        int chosen = -1;
        for (int i = 0; i < 8; ++i) {
            // All eight neighbours are compared, and the best one wins. Because the test is
            // strict, on a tie the earlier offset in the table wins.
            const double v = scoreAt(cur.x + offsets[i][0], cur.y + offsets[i][1]);
            if (v > best) {
                best = v;
                chosen = i;
            }
        }
        if (chosen < 0)
            break;
        cur.x += offsets[chosen][0];
        cur.y += offsets[chosen][1];
    }
    if (evaluations)
        *evaluations = int(scored.size());
    return cur;
}

namespace
{
uchar channel(double v)
{
    const double c = 255.0 * v;
    // !(c > 0) sends negatives and NaN to 0, and values of 1 or more saturate at 255. For example,
    // 0.5 gives 127.
    if (!(c > 0))
        return 0;
    return c >= 255 ? 255 : uchar(c);
}
} // namespace

QImage comparisonImage(const ProcImage &ref, const ProcImage &bin, Shift s, Overlap *sums)
{
    if (sums)
        *sums = overlap(ref, bin, s);
    if (ref.isEmpty())
        return QImage();
    QImage img(ref.width, ref.height, QImage::Format_RGB888);
    if (img.isNull())
        return img;
    for (int j = 0; j < ref.height; ++j) {
        uchar *p = img.scanLine(j);
        // sj is the binary image's row that lands on reference row j under the shift.
        const qint64 sj = qint64(j) - s.y;
        const bool rowIn = sj >= 0 && sj < bin.height;
        for (int k = 0; k < ref.width; ++k, p += 3) {
            const qint64 sk = qint64(k) - s.x;
            if (!rowIn || sk < 0 || sk >= bin.width) {
                p[0] = 0;
                p[1] = 0;
                // In RGB888 the third byte is blue, marking pixels without a source in bin.
                p[2] = 255;
                continue;
            }
            p[0] = channel(ref.at(k, j));
            p[1] = channel(bin.at(int(sk), int(sj)));
            p[2] = 0;
        }
    }
    return img;
}

QImage valueImage(const ProcImage &img, const ColorWindow &window)
{
    if (img.isEmpty())
        return QImage();
    QImage out(img.width, img.height, QImage::Format_RGB888);
    if (out.isNull())
        return out;
    const double lo = img.minimum, range = img.maximum - img.minimum;
    uchar grey[3];
    for (int j = 0; j < img.height; ++j) {
        uchar *p = out.scanLine(j);
        const double *v = img.values.data() + std::size_t(j) * std::size_t(img.width);
        for (int k = 0; k < img.width; ++k) {
            // A flat image gives 0 / 0: the table's first entry, as for any NaN.
            const double f = (v[k] - lo) / range;
            // For an RGB table the returned pointer is the next write position; otherwise the
            // table's first byte is repeated as grey.
            if (window.format == QImage::Format_RGB888) {
                p = window.colorBytes(f, p);
            } else {
                window.colorBytes(f, grey);
                *p++ = grey[0];
                *p++ = grey[0];
                *p++ = grey[0];
            }
        }
    }
    return out;
}

double thresholdOfSlider(int pos, double minEdge, double maxEdge)
{
    // Example: pos 500 with edges 0 and 40 gives 20. Position 999 stays just below maxEdge.
    return pos / 1000.0 * (maxEdge - minEdge) + minEdge;
}

int sliderOfThreshold(double threshold, double minEdge, double maxEdge)
{
    const double range = maxEdge - minEdge;
    if (range == 0)
        return 0;
    // Inverse of thresholdOfSlider: a threshold of 20 on 0..40 gives 500. trunc keeps a fraction
    // from rounding up.
    const double f = std::trunc((threshold - minEdge) / range * 1000.0);
    if (!(f > 0)) // also NaN
        return 0;
    // The clamp maps the largest threshold, and anything above it, to the last slider position.
    return f >= 999 ? 999 : int(f);
}

QString scoreText(double score)
{
    // Example: 0.123456789 gives "0.123457", which is cut to "0.1234".
    return QString::number(score, 'g', 6).left(6);
}

} // namespace ImageAlign
