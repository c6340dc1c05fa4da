/*
 * Reads and writes energy-shift map files: a magic first line, labelled header lines, a separator,
 * then one text row of angle differences per map row. Writing turns each shift into θ(E0 − shift)
 * − θ(E0) at the standard edge energy, and reading turns each angle back into a shift at the edge
 * energy in use. A reader calls readHeader, then usable with the bytes left, then readValues into
 * a map already sized w x h. write runs writable before it opens the file.
 */
#include "calibration/EMPFile.h"
#include "analysis/Analyzed2DRes.h"
#include "core/Globals.h"
#include "core/NumberText.h"
#include "core/SafeSave.h"
#include "core/TextItems.h"
#include <QDateTime>
#include <QDebug>
#include <QTextStream>
#include <cmath>

namespace
{
const QString Magic = QStringLiteral("###Quorvex::QRVX");
// readHeader accepts either first line; write always uses Magic.
const QString OldMagic = QStringLiteral("###QRVX");
const QString Separator = QStringLiteral("##-----------------");
// Each label includes its padding and colon, so a line matches only when it has exactly the
// spacing the writer uses.
const QString LRecordDate = QStringLiteral("Record Date             : ");
const QString LStdEdge = QStringLiteral("Std Edge Energy [eV]    : ");
const QString LSpacing = QStringLiteral("Spacing [nm]            : ");
const QString LXOffset = QStringLiteral("X Offset [pix]          : ");
const QString LYOffset = QStringLiteral("Y Offset [pix]          : ");
const QString LWidth = QStringLiteral("Width [pix]             : ");
const QString LHeight = QStringLiteral("Height [pix]            : ");
const QString LBinHalfWidth = QStringLiteral("Bin Half Width [pix]    : ");
const QString LBinHalfHeight = QStringLiteral("Bin Half Height [pix]   : ");
const QString LAreaX0 = QStringLiteral("Area X0                 : ");
const QString LAreaX1 = QStringLiteral("Area X1                 : ");
const QString LAreaY0 = QStringLiteral("Area Y0                 : ");
const QString LAreaY1 = QStringLiteral("Area Y1                 : ");
const QString LStdFile = QStringLiteral("Std File Name           : ");
const QString LMapHeight = QStringLiteral("Map Height              : ");
const QString LMapWidth = QStringLiteral("Map Width               : ");

// A missing key or an empty value yields an empty string for the NumberText conversion.
QString firstItemAfter(const QString &line, const QString &key)
{
    const QStringList items = itemsAfterKey(line, key);
    return items.isEmpty() ? QString() : items.first();
}
int intAfter(const QString &line, const QString &key)
{
    return NumberText::intOf(firstItemAfter(line, key));
}
double doubleAfter(const QString &line, const QString &key)
{
    return NumberText::doubleOf(firstItemAfter(line, key));
}
// Six significant digits, so a written angle keeps about that precision.
QString num(double v)
{
    return QString::number(v, 'g', 6);
}
} // namespace

namespace EMPFile
{

double braggAngle(double e, double d)
{
    // s is sin θ = λ/(2d) with λ = hc/e in Å; e 9000 eV and d 3.1356 Å give λ ≈ 1.3776, s ≈ 0.2197
    // and θ ≈ 12.69°.
    const double s = HC / e / (2 * d);
    // The negated test also gives -1 for a NaN or infinite s.
    if (!(std::fabs(s) <= 1))
        return -1;
    return std::asin(s) / Pi * 180;
}

double lowestEnergy(double d)
{
    // The energy at which sin θ reaches 1; d 3.1356 Å gives about 1977 eV.
    return HC / (2 * d);
}

double angleOfShift(double e0, double d, double shift)
{
    // A positive shift lowers the energy and so raises the angle, giving a positive difference.
    return braggAngle(e0 - shift, d) - braggAngle(e0, d);
}

double shiftOfAngle(double e0, double d, double dTheta)
{
    // Inverts angleOfShift: θ(e0) + dTheta is the angle of e0 − shift, and hc/(2d·sin θ) is that
    // energy; a dTheta of 0 gives a shift of 0.
    return e0 - HC / (2 * d * std::sin((dTheta + braggAngle(e0, d)) / 180 * Pi));
}

EMPHeader readHeader(QTextStream &in)
{
    EMPHeader h;
    const QString first = in.readLine();
    // Any other first line returns the default header with valid false.
    if (!first.startsWith(OldMagic) && !first.startsWith(Magic)) {
        qDebug() << "Not a emp file.";
        return h;
    }
    // One flag per required line; the offsets, bin and area lines are optional.
    bool sep = false, e0 = false, d = false, w = false, ht = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Lines are matched by label prefix, so unknown lines and the date, file-name and map-size
        // lines are skipped.
        if (line.startsWith(LXOffset)) {
            h.xOffset = intAfter(line, LXOffset);
        } else if (line.startsWith(LYOffset)) {
            h.yOffset = intAfter(line, LYOffset);
        } else if (line.startsWith(LWidth)) {
            h.width = intAfter(line, LWidth);
            w = true;
            qDebug() << "emp W" << h.width;
        } else if (line.startsWith(LHeight)) {
            h.height = intAfter(line, LHeight);
            ht = true;
            qDebug() << "emp H" << h.height;
        } else if (line.startsWith(LBinHalfWidth)) {
            h.binHalfWidth = intAfter(line, LBinHalfWidth);
        } else if (line.startsWith(LBinHalfHeight)) {
            h.binHalfHeight = intAfter(line, LBinHalfHeight);
        } else if (line.startsWith(LAreaX0)) {
            h.areaX0 = intAfter(line, LAreaX0);
        } else if (line.startsWith(LAreaX1)) {
            h.areaX1 = intAfter(line, LAreaX1);
        } else if (line.startsWith(LAreaY0)) {
            h.areaY0 = intAfter(line, LAreaY0);
        } else if (line.startsWith(LAreaY1)) {
            h.areaY1 = intAfter(line, LAreaY1);
        } else if (line.startsWith(LStdEdge)) {
            h.stdEdgeEnergy = doubleAfter(line, LStdEdge);
            e0 = true;
        } else if (line.startsWith(LSpacing)) {
            h.spacing = doubleAfter(line, LSpacing);
            d = true;
        }
        // Stopping here leaves the stream at the first value, where readValues continues.
        if (line.startsWith(Separator)) {
            sep = true;
            break;
        }
    }
    // A stream that ends before the separator leaves valid false even when every field was read.
    h.valid = sep && e0 && d && w && ht;
    return h;
}

qint64 maxValuesIn(qint64 bytes)
{
    // Five bytes such as "1 2 3" hold at most (5 + 1) / 2 = 3 values.
    return bytes > 0 ? (bytes + 1) / 2 : 0;
}

bool usable(const EMPHeader &h, double e0, qint64 bytesLeft, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The product is taken in qint64 so that large widths and heights cannot overflow int.
    if (h.width < 1 || h.height < 1 || qint64(h.width) * h.height > MaxCells)
        return refuse(QStringLiteral("map size %1 x %2").arg(h.width).arg(h.height));
    // Checked before anything is allocated: a short file must not claim a huge map.
    if (qint64(h.width) * h.height > maxValuesIn(bytesLeft))
        return refuse(QStringLiteral("map size %1 x %2 but only %3 bytes of values")
                          .arg(h.width)
                          .arg(h.height)
                          .arg(qMax<qint64>(bytesLeft, 0)));
    if (!(h.spacing > 0) || !std::isfinite(h.spacing))
        return refuse(QStringLiteral("spacing %1").arg(h.spacing));
    const double low = lowestEnergy(h.spacing);
    // Both the file's E0 and the one in use must lie above hc/2d, since braggAngle returns -1 at
    // or below it.
    for (double e : {h.stdEdgeEnergy, e0})
        if (!std::isfinite(e) || !(e > low))
            return refuse(QStringLiteral("edge energy %1 eV not above hc/2d = %2 eV").arg(e).arg(low));
    return true;
}

void readValues(QTextStream &in, const EMPHeader &h, double e0, Analyzed2DRes &map)
{
    const double d = h.spacing;
    qint64 notNumbers = 0, notFinite = 0, missing = 0;
    QString token;
    // Cells are filled row by row, matching the writer's one text row per map row.
    for (int iy = 0; iy < h.height; ++iy) {
        for (int ix = 0; ix < h.width; ++ix) {
            double s = 0;
            token.clear();
            // After the first empty read no further reads are tried, so every later cell counts as
            // missing.
            if (missing == 0)
                in >> token;
            if (token.isEmpty()) {
                ++missing; // the cell is 0, as the statistics and the fit see it
            } else {
                bool ok = false;
                // An unreadable token counts as an angle of 0, which gives a shift of 0.
                double dTheta = token.toDouble(&ok);
                if (!ok) {
                    dTheta = 0;
                    ++notNumbers;
                }
                // The shift uses the edge energy in use, e0, and not the header's stdEdgeEnergy;
                // only the angle comes from the file.
                s = shiftOfAngle(e0, d, dTheta);
                if (!std::isfinite(s)) {
                    s = 0;
                    ++notFinite;
                }
            }
            map.setData(ix, iy, 0, 0, s);
        }
    }
    // One line, however short the file: a line per cell could run to millions.
    if (missing > 0)
        qDebug() << "run out!" << missing << "values missing, their cells are 0";
    if (notNumbers > 0)
        qDebug() << "energy-shift map:" << notNumbers << "values are not numbers, read as 0";
    if (notFinite > 0)
        qDebug() << "energy-shift map:" << notFinite << "angles give no finite shift, stored as 0";
}

bool writable(const Analyzed2DRes &map, const WriteInfo &info, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const int w = map.cond.w, h = map.cond.h;
    if (!map.values || w < 1 || h < 1)
        return refuse(QStringLiteral("the map is empty"));
    if (!(info.spacing > 0) || !std::isfinite(info.spacing))
        return refuse(QStringLiteral("spacing %1").arg(info.spacing));
    const double low = lowestEnergy(info.spacing);
    const double e0 = info.stdEdgeEnergy;
    if (!std::isfinite(e0) || !(e0 > low))
        return refuse(QStringLiteral("standard edge energy %1 eV not above hc/2d = %2 eV").arg(e0).arg(low));
    // Every cell is checked before write opens the file, so a bad cell leaves an existing file as
    // it was.
    const qint64 n = qint64(w) * h;
    for (qint64 i = 0; i < n; ++i) {
        const double e = e0 - map.values[i];
        if (!std::isfinite(e) || !(e > low))
            return refuse(QStringLiteral("E0 - shift = %1 eV at cell (%2, %3) not above hc/2d = %4 eV")
                              .arg(e)
                              .arg(i % w)
                              .arg(i / w)
                              .arg(low));
    }
    return true;
}

bool write(const QString &path, const Analyzed2DRes &map, const WriteInfo &info)
{
    QString why;
    if (!writable(map, info, &why)) {
        qDebug().noquote() << "Energy-shift map not written to" << escapeControlChars(path) << ":" << why;
        return false;
    }
    SafeSave f(path);
    if (!f.open(true)) {
        qDebug() << "Can not open" << path;
        return false;
    }
    const AnalyzeCond &c = map.cond;
    const double e0 = info.stdEdgeEnergy, d = info.spacing;
    QTextStream out(&f.device());
    out << Magic << "\n";
    // Two-digit year, then time to milliseconds; readHeader ignores this line.
    out << LRecordDate << QDateTime::currentDateTime().toString("yy/MM/dd hh:mm:ss.zzz") << "\n";
    out << LStdEdge << num(e0) << "\n";
    out << LSpacing << num(d) << "\n";
    out << LXOffset << info.xOffset << "\n";
    out << LYOffset << info.yOffset << "\n";
    out << LWidth << c.w << "\n";
    out << LHeight << c.h << "\n";
    out << LBinHalfWidth << c.xw << "\n";
    out << LBinHalfHeight << c.yw << "\n";
    out << LAreaX0 << c.x0 << "\n";
    out << LAreaX1 << c.x1 << "\n";
    out << LAreaY0 << c.y0 << "\n";
    out << LAreaY1 << c.y1 << "\n";
    out << LStdFile << info.stdFileName << "\n";
    // The map height, then one Map Width line per row with its index and width; readHeader does
    // not read these lines.
    out << LMapHeight << c.h << "\n";
    for (int i = 0; i < c.h; ++i)
        out << LMapWidth << i << " " << c.w << "\n";
    out << Separator << "\n";

    debugLog(QStringLiteral("EMap Write Start : "));
    // θ(E0) is computed once; writable already ensured that every E0 − shift lies above hc/2d, so
    // no braggAngle call here returns -1.
    const double theta0 = braggAngle(e0, d);
    QString row;
    for (int i = 0; i < c.h; ++i) {
        row.clear();
        // values is row-major with c.w cells per row.
        const double *v = map.values.get() + qint64(i) * c.w;
        for (int j = 0; j < c.w; ++j) {
            row += num(braggAngle(e0 - v[j], d) - theta0);
            row += QLatin1Char(' ');
        }
        row += QLatin1Char('\n');
        out << row;
    }
    // On a failed commit the end line is not logged.
    if (!f.commit(out))
        return false;
    debugLog(QStringLiteral("EMap Write End   : "));
    return true;
}
} // namespace EMPFile
