/*
 * Holds one result map. setData writes each analysed point into its block of the value array and
 * tracks the bounds and their positions. genImg renders either the values or the processed copy
 * into an image through the colour window, and the two deglitch filters fill that processed copy.
 * realloc or setAnalyzeCond must size the arrays to the grid before any data arrives. The exports
 * and the text writer walk the same grid the analysis walked.
 */
#include "analysis/Analyzed2DRes.h"
#include "core/ColorMaps.h"
#include "core/ColorWindow.h"
#include "core/SafeSave.h"
#include <QDateTime>
#include <QDebug>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstring>

// Null until the widget layer installs it; updateColorBar does nothing while it is null.
void (*Analyzed2DRes::colorBarRangeUpdater)(double lo, double hi) = nullptr;

namespace
{
// Upper bound of a map's cell count: far beyond any detector, small enough to allocate.
constexpr qint64 MaxCells = qint64(1) << 28;

// The grey entry that ColorWindow::colorBytes writes for distinct cursors (the grey table is
// the identity), inlined for the per-pixel loop.
inline uchar greyByte(const ColorWindow &win, double x)
{
    // Example: cursors 0.2 and 0.6 with x = 0.5 give g = 0.75 and entry 192; x = 0.6 gives g = 1,
    // index 256, held at 255.
    double g = (x - win.lowerCursor) / (win.upperCursor - win.lowerCursor);
    g = g > 0 ? g : 0; // NaN compares false: entry 0, as in the table
    g = g < 1 ? g : 1;
    const int i = int(g * 256.0); // 0 <= g <= 1: truncation is safe
    return uchar(i < 255 ? i : 255);
}
} // namespace

Analyzed2DRes::Analyzed2DRes(const QString &aName)
{
    // setDefaults resets cond, but clear() is still needed to free the arrays and the image and
    // restart the surface fit; with the reset grid cells() is 0, so nothing is allocated.
    setDefaults();
    name = aName;
    clear();
}

void Analyzed2DRes::setDefaults()
{
    no = 0;
    cond.reset();
    imageMade = false;
    // Bounds start at opposite extremes so the first point written sets both.
    min = 1e300;
    max = -1e300;
    minX = minY = maxX = maxY = 0;
    scaleMin = 1e300;
    scaleMax = -1e300;
    fixedScale = false;
    useUpperLimit = false;
    upperLimit = 1.7976931348623157e308;
    format = QImage::Format_Grayscale8;
    tiffCount = 0;
    procMin = 0;
    procMax = 1;
    deglitchFactor = 2.0;
    deglitchRatio = 0.9;
    showProcessed = false;
}

qint64 Analyzed2DRes::cells() const
{
    // A zero or negative dimension counts as no cells, so the 64-bit product is never negative and
    // realloc allocates nothing.
    if (cond.w <= 0 || cond.h <= 0)
        return 0;
    return qint64(cond.w) * cond.h;
}

void Analyzed2DRes::freeImage()
{
    image.reset(); // the image is a view over the buffer: it goes first
    imageBuffer.reset();
}

void Analyzed2DRes::freeArrays()
{
    values.reset();
    processed.reset();
}

void Analyzed2DRes::clear()
{
    cond.reset();
    realloc();
}

void Analyzed2DRes::setNo(int n)
{
    no = n;
}

void Analyzed2DRes::realloc()
{
    // The new grid has no points yet, so every bound goes back to its starting value.
    procMin = 0;
    procMax = 1;
    min = 1e300;
    max = -1e300;
    freeImage();
    freeArrays();
    const qint64 n = cells();
    // Above MaxCells both arrays stay null; the readers here test them first, so such a map simply
    // stays empty.
    if (n > MaxCells) {
        qWarning() << "Analyzed2DRes" << name << ": grid" << cond.w << "x" << cond.h
                   << "too large, left empty";
    } else if (n > 0) {
        // make_unique of an array value-initialises it, so a cell never written reads 0.
        values = std::make_unique<double[]>(size_t(n));
        processed = std::make_unique<double[]>(size_t(n));
    }
    imageMade = false;
    // The surface fit restarts with the grid and is fed again by setData.
    surfaceFit.clear();
}

void Analyzed2DRes::setAnalyzeCond(const AnalyzeCond &c)
{
    cond = c;
    realloc();
}

void Analyzed2DRes::setData(int ix, int iy, int xw, int yw, double t)
{
    // The strict comparisons keep the first position on ties, and a NaN value never changes a
    // bound.
    if (t > max) {
        max = t;
        maxX = ix;
        maxY = iy;
    }
    if (t < min) {
        min = t;
        minX = ix;
        minY = iy;
    }
    if (values) {
        // A copy of the grid takes this point and the half sizes, so fillBlock clips the block to
        // w x h. Example: ix 0 and xw 2 on width 10 fill columns 0 to 2.
        AnalyzeCond b = cond;
        b.x = ix;
        b.y = iy;
        b.xw = std::abs(xw);
        b.yw = std::abs(yw);
        b.fillBlock(values.get(), t);
    }
    // The fit sees every point, also when the value array is absent.
    surfaceFit.add(ix, iy, t);
}

double Analyzed2DRes::blockSum(int ix, int iy, int xw, int yw) const
{
    if (!values)
        return 0;
    xw = std::abs(xw);
    yw = std::abs(yw);
    // Clipped to the image as fillBlock clips; a block wholly outside the image gives an empty
    // loop and a sum of 0.
    const int cx0 = std::max(0, ix - xw), cx1 = std::min(cond.w - 1, ix + xw);
    const int cy0 = std::max(0, iy - yw), cy1 = std::min(cond.h - 1, iy + yw);
    double s = 0;
    for (int r = cy0; r <= cy1; ++r)
        for (int c = cx0; c <= cx1; ++c)
            s += values[qint64(r) * cond.w + c];
    return s;
}

void Analyzed2DRes::renderRange(double &lo, double &hi) const
{
    rangeOf(fixedScale, scaleMin, scaleMax, lo, hi);
}

void Analyzed2DRes::rangeOf(bool fixed, double sMin, double sMax, double &lo, double &hi) const
{
    if (fixed) {
        lo = sMin;
        hi = sMax;
    } else if (showProcessed) {
        lo = procMin;
        hi = procMax;
    } else {
        lo = min;
        hi = max;
    }
}

void Analyzed2DRes::genImg()
{
    freeImage();
    const double *src = showProcessed ? processed.get() : values.get();
    if (src) {
        // The bar's cursors, but always the map's own pixel format: the buffer is sized for it.
        ColorWindow win = currentColorWindow();
        if (format != QImage::Format_RGB888)
            format = QImage::Format_Grayscale8;
        win.format = format;
        const int w = cond.w, h = cond.h;
        imageBuffer = newImageBuffer(format, w, h);
        if (imageBuffer) {
            double lo, hi;
            renderRange(lo, hi);
            // Each value enters the colour window as (v − lo)/span: with lo 2 and hi 6, v = 5 goes
            // in as 0.75.
            const double span = hi - lo;
            // Rows are addressed by bpl from bytesPerLine, the layout the image built over the
            // buffer reads.
            const int bpl = bytesPerLine(format, w);
            // The inlined grey path runs only with distinct cursors; equal cursors and RGB go
            // through colorBytes, which hands back the next write position.
            const bool grey = format == QImage::Format_Grayscale8 && win.lowerCursor != win.upperCursor;
            for (int r = 0; r < h; ++r) {
                const double *v = src + qint64(r) * w;
                uchar *out = imageBuffer.get() + qint64(r) * bpl;
                if (grey) {
                    for (int c = 0; c < w; ++c)
                        out[c] = greyByte(win, (v[c] - lo) / span);
                } else {
                    for (int c = 0; c < w; ++c)
                        out = win.colorBytes((v[c] - lo) / span, out);
                }
            }
            image = newImageOnBuffer(format, imageBuffer.get(), w, h);
        }
    }
    // imageMade is false when there is no source array or no buffer could be made.
    imageMade = image != nullptr;
    // Solved here, once every point of the scan has been added.
    surfaceFit.solve();
}

QImage *Analyzed2DRes::img()
{
    return image.get();
}

std::vector<quint16> Analyzed2DRes::tiffDataForSave(bool fixed, double sMin, double sMax, bool asAnalyzed)
{
    const double *src = showProcessed ? processed.get() : values.get();
    if (!src)
        return {};
    double lo, hi;
    rangeOf(fixed, sMin, sMax, lo, hi);
    // A constant map, a map without points and NaN values have no place on the scale: 0.
    const bool scaled = hi > lo && std::isfinite(hi - lo);
    // Example: lo 0, hi 10 and v = 2.5 give 2.5/10·65535 = 16383.75, truncated to 16383; values
    // outside the range are clamped to its ends first.
    auto toWord = [&](double v) -> quint16 {
        if (!scaled || std::isnan(v))
            return 0;
        v = std::clamp(v, lo, hi);
        return quint16(std::min(65535.0, (v - lo) / (hi - lo) * 65535));
    };
    const qint64 n = cells();
    AnalyzeCond c = cond;
    // As analysed: one word per grid point in scan order, counted as pointsPerRow × rows;
    // otherwise one word per cell in row order.
    qint64 points = n;
    if (asAnalyzed)
        points = qint64(c.pointsPerRow()) * c.rows();
    // As analysed, an area beyond the image can have more points than cells.
    const qint64 size = std::max(n, points);
    if (size > MaxCells) {
        qWarning() << "Analyzed2DRes" << name << ": export of" << size << "values refused";
        return {};
    }
    // Zero-filled, so any word past the last visited point stays 0.
    std::vector<quint16> buf(size_t(size), 0);
    if (asAnalyzed) {
        qint64 k = 0;
        c.start();
        do {
            // Points outside the image keep their place in the grid with 0.
            buf[k++] = c.inImage() ? toWord(src[qint64(c.y) * c.w + c.x]) : 0;
        } while (c.next() && k < size);
        // How many words were written, for the caller's save.
        tiffCount = int(k);
    } else {
        for (qint64 i = 0; i < n; ++i)
            buf[i] = toWord(src[i]);
        tiffCount = int(n);
    }
    return buf;
}

void Analyzed2DRes::setDeglitchConds(double f, double r)
{
    deglitchFactor = f;
    deglitchRatio = r;
}

// Visits every point of the analysed grid that lies in the image with its value.
template <class Visit> void Analyzed2DRes::scanPoints(const char *label, Visit visit) const
{
    AnalyzeCond c = cond;
    c.start();
    do {
        // Debug output once per grid row.
        if (c.newRow)
            qDebug() << label << c.y;
        // continue in a do-while jumps to the condition, so next() still runs and the walk
        // advances past points outside the image.
        if (!c.inImage())
            continue;
        visit(c, values[qint64(c.y) * cond.w + c.x]);
    } while (c.next());
}

// Both filters' final pass: each block of the copy gets the value the filter picks for it,
// and the copy's bounds follow.
template <class Pick> void Analyzed2DRes::fillProcessed(Pick pick)
{
    // Bounds restart at opposite extremes and then follow only the values picked.
    procMin = 1e300;
    procMax = -1e300;
    scanPoints("deglitch 2", [&](const AnalyzeCond &c, double t) {
        const double e = pick(c, t);
        procMin = std::min(procMin, e);
        procMax = std::max(procMax, e);
        c.fillBlock(processed.get(), e);
    });
    // Re-rendered only while the processed map is the one shown.
    if (showProcessed)
        genImg();
}

void Analyzed2DRes::deglitch()
{
    if (!values || !processed)
        return;
    const int w = cond.w, h = cond.h;
    auto v = [&](int x, int y) { return values[qint64(y) * w + x]; };
    double sum = 0;
    int count = 0;
    // First pass: a point's second difference to its neighbours one step away, |2e − left − right|
    // along x and likewise along y, averaged over the directions whose both neighbours lie in the
    // image. Example: 5 between 1 and 3 gives |10 − 4| = 6. It is parked in processed and summed
    // for the mean.
    scanPoints("deglitch", [&](const AnalyzeCond &c, double e) {
        double d = 0;
        int n = 0;
        if (c.x - c.xStep >= 0 && c.x - c.xStep < w && c.x + c.xStep >= 0 && c.x + c.xStep < w) {
            d = std::abs(2 * e - v(c.x - c.xStep, c.y) - v(c.x + c.xStep, c.y));
            n = 1;
        }
        if (c.y - c.yStep >= 0 && c.y - c.yStep < h && c.y + c.yStep >= 0 && c.y + c.yStep < h) {
            d += std::abs(2 * e - v(c.x, c.y - c.yStep) - v(c.x, c.y + c.yStep));
            n += 1;
        }
        if (n > 0)
            d /= n;
        c.fillBlock(processed.get(), d);
        sum += d;
        ++count;
    });

    // A glitch needs a difference above deglitchFactor times the mean difference and a value in an
    // outer band of the range: with min 0, max 10 and ratio 0.2 the band is 2, so only values
    // below 2 or above 8 qualify.
    const double threshold = sum / count * deglitchFactor;
    const double band = (max - min) * deglitchRatio;
    fillProcessed([&](const AnalyzeCond &c, double e) {
        // Reads the first pass's difference at the point before fillProcessed overwrites its block
        // with the picked value.
        if (processed[qint64(c.y) * w + c.x] > threshold && (e < min + band || e > max - band)) {
            double s = 0;
            int n = 0;
            // A glitch takes the mean of its four neighbours one step away that lie in the image;
            // with none, it keeps its own value.
            const int nx[4] = {c.x - c.xStep, c.x + c.xStep, c.x, c.x};
            const int ny[4] = {c.y, c.y, c.y - c.yStep, c.y + c.yStep};
            for (int i = 0; i < 4; ++i) {
                if (nx[i] >= 0 && nx[i] < w && ny[i] >= 0 && ny[i] < h) {
                    s += v(nx[i], ny[i]);
                    ++n;
                }
            }
            if (n > 0)
                e = s / n;
        }
        return e;
    });
}

void Analyzed2DRes::deglitch2(double limit)
{
    if (!values || !processed)
        return;
    const int w = cond.w, h = cond.h;
    auto v = [&](int x, int y) { return values[qint64(y) * w + x]; };
    double sum = 0;
    int count = 0;
    // The mean m is taken only over values with |t| < limit; with none, m is 0.
    scanPoints("deglitch2", [&](const AnalyzeCond &, double t) {
        if (std::abs(t) < limit) {
            sum += t;
            ++count;
        }
    });
    const double m = sum / (count > 0 ? count : 1);

    fillProcessed([&](const AnalyzeCond &c, double t) {
        // A value farther than limit from m takes the mean of its up to eight neighbours one step
        // away that are within limit of m, or 0 if none is. Example: m 1, limit 2, t 9 and
        // neighbours 0, 2 and 8 give the mean of 0 and 2, which is 1.
        if (std::abs(t - m) > limit) {
            double s = 0;
            int n = 0;
            for (int j = -1; j <= 1; ++j) {
                for (int i = -1; i <= 1; ++i) {
                    const int x = c.x + i * c.xStep, y = c.y + j * c.yStep;
                    if ((i == 0 && j == 0) || x < 0 || x >= w || y < 0 || y >= h)
                        continue;
                    const double u = v(x, y);
                    if (std::abs(u - m) < limit) {
                        s += u;
                        ++n;
                    }
                }
            }
            t = n > 0 ? s / n : 0;
        }
        return t;
    });
}

void Analyzed2DRes::copyProc2Data()
{
    if (!values || !processed)
        return;
    // Copies every cell, also those outside the analysed area, and takes the processed bounds; the
    // positions of min and max are not updated.
    std::memcpy(values.get(), processed.get(), size_t(cells()) * sizeof(double));
    min = procMin;
    max = procMax;
}

void Analyzed2DRes::selectProcImg(bool f)
{
    showProcessed = f;
    genImg();
}

void Analyzed2DRes::setUpperLimit(bool useLimit, double limitVal)
{
    useUpperLimit = useLimit;
    upperLimit = limitVal;
    genImg();
}

void Analyzed2DRes::updateColorBar()
{
    if (!colorBarRangeUpdater)
        return;
    double lo, hi;
    renderRange(lo, hi);
    colorBarRangeUpdater(lo, hi);
}

void Analyzed2DRes::setFixedScale(bool f)
{
    fixedScale = f;
    genImg();
    // The colour bar follows the map's new range.
    updateColorBar();
}

void Analyzed2DRes::setScale(double lo, double hi)
{
    scaleMin = lo;
    scaleMax = hi;
    genImg();
    updateColorBar();
}

void Analyzed2DRes::copyFrom(const Analyzed2DRes *other)
{
    // Copying from itself would free its own arrays before reading them.
    if (!other || other == this)
        return;
    no = other->no;
    name = other->name;
    cond = other->cond;
    imageMade = other->imageMade;
    format = other->format;
    min = other->min;
    max = other->max;
    scaleMin = other->scaleMin;
    scaleMax = other->scaleMax;
    fixedScale = other->fixedScale;
    procMin = other->procMin;
    procMax = other->procMax;
    deglitchFactor = other->deglitchFactor;
    deglitchRatio = other->deglitchRatio;
    showProcessed = other->showProcessed;
    // Own buffers go first; freeImage drops the image before the buffer it views.
    freeImage();
    freeArrays();
    // A map never rendered is copied without arrays or image and stays empty until data is set
    // again.
    if (!imageMade)
        return;
    const qint64 n = cells();
    if (other->values) {
        values = std::make_unique<double[]>(size_t(n));
        std::memcpy(values.get(), other->values.get(), size_t(n) * sizeof(double));
    }
    if (other->processed) {
        processed = std::make_unique<double[]>(size_t(n));
        std::memcpy(processed.get(), other->processed.get(), size_t(n) * sizeof(double));
    }
    if (other->imageBuffer) {
        // The buffer is sized from the copied format and grid as genImg lays it out, and a new
        // image is built over the copy, so it does not share the other map's buffer.
        const qint64 bytes = qint64(bytesPerLine(format, cond.w)) * cond.h;
        imageBuffer = std::make_unique<uchar[]>(size_t(bytes));
        std::memcpy(imageBuffer.get(), other->imageBuffer.get(), size_t(bytes));
        image = newImageOnBuffer(format, imageBuffer.get(), cond.w, cond.h);
    }
    imageMade = image != nullptr;
}

void Analyzed2DRes::writeTextHeader(QTextStream &out, bool comma, bool xyRows)
{
    out << "## 240301\n";
    out << "## Quorvex Analyzed 2D Result\n";
    out << "# Date    : " << QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss.zzz") << "\n";
    out << "## Energy : \n";
    out << "# Format1 : " << (xyRows ? "XYZ" : "VVV") << "\n";
    out << "# Format2 : " << (comma ? "CSV" : "SPACE-Separated") << "\n";
    // These counts match the points the writer below emits per row and the rows it emits.
    out << "# X-NUM " << cond.pointsPerRow() << "\n";
    out << "# Y-NUM " << cond.rows() << "\n";
    out << "## End of Header ##\n";
}

QString Analyzed2DRes::saveAsText(QFileInfo file, bool comma, bool xyRows)
{
    SafeSave f(file.filePath());
    if (!f.open(true)) {
        qDebug() << "Can't open" << file.filePath();
        return QString();
    }
    QTextStream out(&f.device());
    writeTextHeader(out, comma, xyRows);
    const QString sep = comma ? "," : " ";
    // The member grid itself is restarted and walked, so saving moves its current point.
    cond.start();
    do {
        // Points outside the image (or of a map without arrays) keep their place with 0.
        const double v = cond.inImage() && values ? values[qint64(cond.y) * cond.w + cond.x] : 0.0;
        if (xyRows) {
            // XYZ: one line per point with its pixel coordinates.
            out << QString(comma ? "%1,%2,%3\n" : "%1 %2 %3\n").arg(cond.x).arg(cond.y).arg(v);
        } else {
            // Matrix form: a line break before each grid row, so the first point is preceded by an
            // empty line after the header.
            if (cond.newRow)
                out << "\n";
            else
                out << sep;
            out << QString("%1").arg(v);
        }
    } while (cond.next());
    if (!xyRows)
        out << "\n";
    // The path on success; an empty string when the file could not be committed.
    return f.commit(out) ? file.filePath() : QString();
}
