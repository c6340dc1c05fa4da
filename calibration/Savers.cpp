/*
 * Writes the calibration side's output files: numbered names, pictures, view-window info text, map
 * TIFFs, per-point spectrum text, and flat and dark frames. Each writer reports through its return
 * value whether, or which, files were written, and logs a debug line on failure. The spectra
 * writer opens its own SafeSave and walks a copy of the scan condition point by point, calling the
 * supplied lookup at each point.
 */
#include "calibration/Savers.h"
#include "analysis/Analyzed2DRes.h"
#include "core/FileNames.h"
#include "core/SafeSave.h"
#include "core/TextItems.h"
#include "imaging/TiffWriter.h"
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>
#include <memory>

namespace Savers
{

namespace
{
QString g6(double v)
{
    return QString::number(v, 'g', 6);
}
} // namespace

QString numberedName(const QString &fname, int ext, const QString &suffix)
{
    const QFileInfo fi(fname);
    // Concatenated, not chained arg(): a base name holding "%1" stays as it is.
    return QDir(fi.absolutePath())
        .filePath(fi.completeBaseName() + QLatin1Char('-') + QString::number(ext) + QLatin1Char('.') +
                  suffix);
}

bool isSafeTag(const QString &tag)
{
    // Tags such as "..", "a..b", "x/y" or "x\y" are refused.
    return !hasControlChars(tag) && !tag.contains(QLatin1Char('/')) && !tag.contains(QLatin1Char('\\')) &&
           !tag.contains(QLatin1String(".."));
}

bool saveImage(const QImage &img, const QString &fname)
{
    return SafeSave::image(fname, img);
}

QString saveImageInfo(const QString &fname, const QRectF &w)
{
    const QString path = replaceSuffix(fname, QStringLiteral("info"), false, true);
    const bool written = SafeSave::text(path, [&w](QTextStream &out) {
        out << "###Quorvex::ImgInfo\n";
        out << "VIEWING Xs          : \t" << g6(w.x()) << "\n";
        out << "VIEWING Ys          : \t" << g6(w.y()) << "\n";
        // The end values are x + width and y + height, so the file holds two corners rather than a
        // size.
        out << "VIEWING Xe          : \t" << g6(w.x() + w.width()) << "\n";
        out << "VIEWING Ye          : \t" << g6(w.y() + w.height()) << "\n";
    });
    return written ? path : QString();
}

bool saveMapAsTiff(const QString &fname, Analyzed2DRes *map, bool asAnalyzed, bool fixedScale, double min,
                   double max)
{
    if (!map) {
        qDebug() << "Savers: no map to save as" << fname;
        return false;
    }
    const std::vector<quint16> buf = map->tiffDataForSave(fixedScale, min, max, asAnalyzed);
    // An empty buffer means the map has nothing to export.
    if (buf.empty()) {
        qDebug() << "Savers: map" << map->name << "has no values to save as" << fname;
        return false;
    }
    // asAnalyzed writes one pixel per scan point (points per row by rows); otherwise it writes one
    // pixel per image pixel.
    const int width = asAnalyzed ? map->cond.pointsPerRow() : map->cond.w;
    const int height = asAnalyzed ? map->cond.rows() : map->cond.h;
    // The file must describe exactly the values the buffer holds.
    if (width < 1 || height < 1 || qint64(width) * height != map->tiffCount) {
        qDebug() << "Savers: map" << map->name << "size" << width << "x" << height << "does not match its"
                 << map->tiffCount << "values; not saved as" << fname;
        return false;
    }
    return TiffWriter().writeTiff16(fname, width, height, buf.data());
}

QStringList saveAllLcfImages(const QString &fname, const QList<LcfRowMaps> &rows)
{
    QStringList written;
    // The outer loop runs over the map number, so every row's map-0 file is written before any
    // map-1 file.
    for (int mapNo = 0; mapNo < 2; ++mapNo) {
        for (const LcfRowMaps &r : rows) {
            const Analyzed2DRes *m = r.maps[mapNo];
            // Skipped rows are unused rows, missing maps, and maps whose image was not made.
            if (!r.used || !m || !m->imageMade || !m->image)
                continue;
            // The tag is "<row>-<mapNo>"; for example, row 3 map 1 gives "3-1".
            const QString name = addFileNameTag(
                fname, QString::number(r.row) + QLatin1Char('-') + QString::number(mapNo), true);
            if (saveImage(*m->image, name))
                written << name;
        }
    }
    return written;
}

QString saveEachSpectra(const QString &fname, SpectraKind kind, const AnalyzeCond &condIn,
                        const PointSpectrumAt &at)
{
    const QString path = replaceSuffix(fname, QStringLiteral("dat"), false, true);
    SafeSave file(path);
    if (!file.open(true)) {
        qDebug() << "Can't open" << path;
        return QString();
    }
    AnalyzeCond c = condIn;
    // start() puts the copy at its first point; the caller's condition is never moved.
    c.start();
    QTextStream out(&file.device());
    switch (kind) {
    case SpectraKind::Normalized:
        out << "# Quorvex Save Normalized Xafs Spectra 1.0\n";
        break;
    case SpectraKind::RawXafs:
        out << "# Quorvex Save Raw Xafs Spectra 1.0\n";
        break;
    case SpectraKind::Raw:
        out << "# Quorvex Save Raw Spectra 1.0\n";
        break;
    }
    out << "# X-Range (x0, x1), steps : " << c.x0 << " " << c.x1 << " " << c.pointsPerRow() << "\n";
    out << "# Y-Range (y0, y1), steps : " << c.y0 << " " << c.y1 << " " << c.rows() << "\n";
    out << "# Full Width, Height      : " << c.w << " " << c.h << "\n";
    out << "# Bin Half Width, Height  : " << c.xw << " " << c.yw << "\n";
    out << "# Step dX, dY             : " << c.xStep << " " << c.yStep << "\n";
    out << "# End of Header\n";
    // Raw spectra have no shift column; the two other kinds write the shift after x and y.
    const bool withShift = kind != SpectraKind::Raw;
    const double ySpan = double(c.y1) - c.y0;
    do {
        if (c.newRow)
            qDebug() << "Save Xafs Spectra : Progress" << (ySpan != 0 ? (c.y - c.y0) / ySpan * 100 : 0.0);
        // Each line holds x, y, the optional shift, then every (energy, value) pair.
        const PointSpectrum p = at(c.x, c.y);
        out << c.x << " " << c.y;
        if (withShift)
            out << " " << g6(p.shift);
        for (const QPointF &q : p.pairs)
            out << " " << g6(q.x()) << " " << g6(q.y());
        out << "\n";
    } while (c.next());
    // Only a successful commit returns the path; otherwise the result is empty.
    return file.commit(out) ? path : QString();
}

QStringList saveFlatDark(const QString &folder, int width, int height)
{
    if (width < 1 || height < 1) {
        qDebug() << "Savers: no image loaded, flat and dark files not written";
        return {};
    }
    const QDir dir(folder);
    const QString flat = dir.filePath(QStringLiteral("flat.dat")),
                  dark = dir.filePath(QStringLiteral("dark.dat"));
    QStringList written;
    TiffWriter w;
    // Each file is tried on its own, so a failed flat file does not stop the dark one.
    if (w.writeFlatTiff(flat, width, height))
        written << flat;
    if (w.writeDarkTiff(dark, width, height))
        written << dark;
    return written;
}

} // namespace Savers
