/*
 * Gives each image file an X-ray energy in one of three ways: by its number, stepping evenly in
 * energy or in Bragg angle; by a number picked out of its file name; or by monochromator angles
 * read from a reference file and turned into energies by Bragg's law. energyByNumber chooses a
 * formula by unit, and finiteEnergy turns an overflow into 0. readRefFile reads the first word of
 * the file to choose the "9809" reader or plain columns; both paths end in readRefEnergies. No
 * state is shared: each function works only on its arguments and the stream it is given.
 */
#include "imaging/FileEnergy.h"

#include "core/NumberText.h"
#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>

namespace FileEnergy
{

double braggAngle(double e, double d)
{
    // s is the sine of the Bragg angle. For e = 8000 and d = SiD, s ≈ 12398.4 / 50168.5 ≈ 0.2471,
    // so the angle is about 14.31 deg. With e = 0 the ratio is infinite, which also gives -1.
    const double s = HC / (2 * d * e);
    if (!std::isfinite(s) || std::fabs(s) > 1) {
        qDebug() << "No Bragg angle for the energy" << e << "eV; the angle is taken as -1 deg";
        return -1;
    }
    return std::asin(s) / Pi * 180;
}

double energyOfAngle(double thetaDeg, double d)
{
    // When the angle's sine is 0 (theta = 0), the quotient is infinite and the energy is reported
    // as 0.
    const double e = HC / (2 * d * std::sin(thetaDeg * Pi / 180));
    if (!std::isfinite(e)) {
        qDebug() << "No energy for the angle" << thetaDeg << "deg; the energy is taken as 0";
        return 0;
    }
    return e;
}

// Huge field values can overflow to infinity; such an energy is given as 0.
static double finiteEnergy(double e)
{
    if (std::isfinite(e))
        return e;
    qDebug() << "File energy out of range:" << e << "; taken as 0";
    return 0;
}

static double angleStep(double thS, double thE, int num)
{
    if (num == 0) {
        qDebug() << "Number of points is 0: the angle step is taken as 0";
        return 0;
    }
    return (thE - thS) / num;
}

static double calcEnergy(int i, const CalcParams &p)
{
    const double f = p.start + i * p.delta;
    switch (p.unit) {
    case UnitDeg:
        return energyOfAngle(f, p.d);
    case UnitKeV:
    case UnitEV: {
        const double scale = (p.unit == UnitKeV) ? 1000 : 1;
        if (p.evenInEnergy)
            return scale * f;
        // When the steps are even in angle, the start and end energies become angles. File i then
        // sits i equal angle steps past the start, so i = num lands back on the end energy.
        const double thS = braggAngle(scale * p.start, p.d);
        const double thE = braggAngle(scale * p.end, p.d);
        return energyOfAngle(thS + i * angleStep(thS, thE, p.num), p.d);
    }
    default:
        return f;
    }
}

double energyByNumber(int i, const CalcParams &p)
{
    return finiteEnergy(calcEnergy(i, p));
}

double numberInName(const QString &name, const QString &pattern, int i)
{
    const QRegularExpression re(pattern);
    if (!re.isValid()) {
        qDebug() << "Invalid file-name pattern" << pattern << ":" << re.errorString();
        return i;
    }
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return i;
    static const QRegularExpression notNumber(QStringLiteral("[^\\d\\.]"));
    // Example: the match "8_5keV" becomes "8_5KEV", then "8.5KEV", then "8.5" once the units and
    // any other non-digit characters are removed.
    QString t = m.captured(0).toUpper();
    t.replace(QLatin1Char('_'), QLatin1Char('.'));
    t.remove(QStringLiteral("KEV"));
    t.remove(QStringLiteral("EV"));
    t.remove(notNumber);
    return NumberText::finiteOf(t);
}

double energyByName(const QString &name, const QString &pattern, double factor, int i)
{
    const double v = numberInName(name, pattern, i);
    // A factor of 0 or below leaves the number unscaled.
    return finiteEnergy(factor > 0 ? v * factor : v);
}

double energyByRef(const QVector<double> &refEnergies, int i, int total, bool fromEnd)
{
    const qint64 n = refEnergies.size();
    if (n < 1)
        return i + 8000.0;
    qint64 k = i;
    // Example: with 10 reference energies and 8 files, k = i + 2, so file 7 takes reference 9. An
    // index outside the list takes the first or the last energy.
    if (fromEnd)
        k += n - total; // the last file takes the last reference energy
    if (k < 0)
        return refEnergies.first();
    if (k >= n)
        return refEnergies.last();
    return refEnergies.at(k);
}

QVector<double> readRefEnergies(QTextStream &in, const QString &marker, int column, double d)
{
    qDebug() << "reading simple";
    QVector<double> energies;
    bool inData = marker.isEmpty();
    QString line;
    while (in.readLineInto(&line)) {
        const QString s = line.simplified();
        if (!inData) {
            // The marker line itself is not data; reading starts on the line after it.
            inData = s.startsWith(marker);
            continue;
        }
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // simplified() has already collapsed runs of blanks, so a split on single spaces yields
        // the columns.
        const QStringList items = s.split(QLatin1Char(' '));
        if (items.size() <= column)
            continue;
        // An empty or non-numeric angle would give an infinite energy; such lines are skipped.
        bool ok = false;
        const double theta = items.at(column).toDouble(&ok);
        if (!ok || !std::isfinite(theta)) {
            if (!s.isEmpty())
                qDebug() << "Ref file: skipped a line without an angle:" << line;
            continue;
        }
        energies.append(energyOfAngle(theta, d));
    }
    return energies;
}

QVector<double> readRef9809(QTextStream &in, double d)
{
    return readRefEnergies(in, QStringLiteral("Offset"), 1, d);
}

bool readRefFile(const QString &fileName, QVector<double> *energies, double d)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't open ref file" << fileName;
        return false;
    }
    QTextStream in(&f);
    // This consumes the first line. A plain-column file therefore never reads its first line as
    // data.
    const QString first = in.readLine().simplified().section(QLatin1Char(' '), 0, 0);
    if (first == QLatin1String("9809"))
        *energies = readRef9809(in, d);
    else
        *energies = readRefEnergies(in, QString(), 0, d);
    return true;
}

double endOf(double start, double delta, int num)
{
    return start + num * delta;
}

double deltaOf(double start, double end, int num)
{
    if (num == 0) {
        qDebug() << "Number of points is 0: Delta is set to 0";
        return 0;
    }
    return (end - start) / num;
}

QString fieldText(double v)
{
    // Example: 12398.4244 is shown as "12398.4".
    return QString::number(v, 'g', 6);
}

} // namespace FileEnergy
