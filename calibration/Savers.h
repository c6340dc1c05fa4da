#pragma once
#include "analysis/AnalyzeCond.h"
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class Analyzed2DRes;
class QImage;

// The file side of the main window's savers: pictures, image information, result maps as
// 16-bit TIFF, the pictures of the linear-combination maps, per-point spectra and the flat
// and dark frames. Every file goes through SafeSave, so a failed save leaves no half file and
// an older file of that name untouched; each writer says whether its file was written.
namespace Savers
{

// "<complete base name>-<ext>.<suffix>" in the absolute folder of fname.
QString numberedName(const QString &fname, int ext, const QString &suffix);

// A number tag for a file name must not lead the file into another folder nor hold a control
// character (a NUL would cut the name short).
bool isSafeTag(const QString &tag);

// Encodes img in the format its name's suffix says. A null image writes nothing.
bool saveImage(const QImage &img, const QString &fname);

// "<name>.info" beside the picture fname: the view window in image pixels. Returns the path
// written, empty when nothing was.
QString saveImageInfo(const QString &fname, const QRectF &viewWindow);

// The 16-bit TIFF of one map: one value per scan point (asAnalyzed) or per image pixel. The
// size comes from the map's own counts and must match the values of its export buffer.
bool saveMapAsTiff(const QString &fname, Analyzed2DRes *map, bool asAnalyzed, bool fixedScale, double min,
                   double max);

// The two maps of one linear-combination reference row, as the savers see the panel.
struct LcfRowMaps {
    int row = 0;
    bool used = false;
    const Analyzed2DRes *maps[2] = {nullptr, nullptr};
};
// Pictures of the rendered maps of the used rows, map 0 of every row first, each under
// "<base>-<row>-<mapNo>.<suffix of fname>". Returns the files written in that order.
QStringList saveAllLcfImages(const QString &fname, const QList<LcfRowMaps> &rows);

enum class SpectraKind { Normalized, RawXafs, Raw };
// One point of a per-point spectra file: its energy shift and its (energy, value) pairs.
struct PointSpectrum {
    double shift = 0;
    QList<QPointF> pairs;
};
using PointSpectrumAt = std::function<PointSpectrum(int x, int y)>;
// The spectrum of every scan point of cond in one text file "<name>.dat" (cond is copied and
// walked from its first point). Returns the path written, empty when nothing was.
QString saveEachSpectra(const QString &fname, SpectraKind kind, const AnalyzeCond &cond,
                        const PointSpectrumAt &at);

// "flat.dat" (every pixel 1) and "dark.dat" (every pixel 0), 16-bit TIFF of width x height, in
// folder. Nothing is written without an image size. Returns the files written.
QStringList saveFlatDark(const QString &folder, int width, int height);

} // namespace Savers
