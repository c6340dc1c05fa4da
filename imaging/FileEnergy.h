#pragma once
#include <QString>
#include <QVector>

class QTextStream;

// The rules that give an image file its X-ray energy: by file number (even steps in
// energy or in Bragg angle), by a number in the file name, or by a list of monochromator
// angles read from a reference file. Widget-free, so the energy-of-files window and the
// tests share one implementation.
namespace FileEnergy
{

constexpr double HC = 12398.424360387684; // eV * Angstrom
constexpr double Pi = 3.1415926535;       // the program's own value, not M_PI
constexpr double SiD = 3.13553;           // Si(111) lattice spacing [Angstrom]

// Index of the display-unit combo box.
enum Unit { UnitEV = 0, UnitKeV = 1, UnitDeg = 2 };

// Bragg angle [deg] of energy e [eV]; -1 when no angle reflects e (|hc/2De| > 1).
double braggAngle(double e, double d = SiD);
// Energy [eV] of Bragg angle theta [deg]; 0 when the angle's sine is 0 (no finite energy).
double energyOfAngle(double thetaDeg, double d = SiD);

struct CalcParams {
    int unit = UnitEV;
    bool evenInEnergy = false;
    double start = 8000;
    double delta = 1;
    double end = 9000;
    int num = 1000;
    double d = SiD;
};

// Energy of file number i by calculation.
double energyByNumber(int i, const CalcParams &p);

// The number picked out of name by pattern (first match, "_" as decimal point, units
// removed); i when the pattern does not match.
double numberInName(const QString &name, const QString &pattern, int i);
// numberInName scaled by factor when factor > 0.
double energyByName(const QString &name, const QString &pattern, double factor, int i);

// Energy of file i of total from reference energies; i + 8000 when there are none.
double energyByRef(const QVector<double> &refEnergies, int i, int total, bool fromEnd);

// Angles read line by line from in (data start after the line beginning with marker, or at
// once when marker is empty), the angle in the given column, turned into energies.
QVector<double> readRefEnergies(QTextStream &in, const QString &marker, int column, double d = SiD);
// The "9809" form, read after its first line: angles in the second column of the lines
// after the one beginning with "Offset".
QVector<double> readRef9809(QTextStream &in, double d = SiD);
// Reads a reference file ("9809" form or plain columns). False when it cannot be opened;
// energies is then left as it was.
bool readRefFile(const QString &fileName, QVector<double> *energies, double d = SiD);

// Dependent fields of the calculation box.
double endOf(double start, double delta, int num);
// (end - start) / num; 0 when num is 0.
double deltaOf(double start, double end, int num);

// Numbers are shown with six significant digits.
QString fieldText(double v);

} // namespace FileEnergy
