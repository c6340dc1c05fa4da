#pragma once
#include "calibration/EMPHeader.h"
#include <QString>

class Analyzed2DRes;
class QTextStream;

// The energy-shift map file (".emp"). It keeps, per map cell, the difference of
// monochromator Bragg angles that the shift means at the standard edge energy, so a map
// measured at one edge can be read back as shifts for another.
namespace EMPFile
{
constexpr double HC = 12398.424360387684; // eV·Å
constexpr double Pi = 3.1415926535;
// Map cells a file may declare: as many as a result map can hold.
constexpr qint64 MaxCells = qint64(1) << 28;

// Bragg angle [degrees] of energy e [eV] on a crystal of spacing d [Å]; -1 when the
// crystal does not reflect e.
double braggAngle(double e, double d);
// The lowest energy the crystal reflects, hc / 2d.
double lowestEnergy(double d);
// The writer's angle difference θ(e0 − shift) − θ(e0).
double angleOfShift(double e0, double d, double shift);
// The reader's shift e0 − hc / (2d·sin(θ(e0) + dTheta)).
double shiftOfAngle(double e0, double d, double dTheta);

// Reads the first line and the labelled lines up to and including the separator. The
// result is valid when the separator and the edge energy, spacing, width and height lines
// were seen; nothing else is checked here.
EMPHeader readHeader(QTextStream &in);

// How many values bytes of text can hold at most: each needs a digit and a separator (the
// last one may end the file instead).
qint64 maxValuesIn(qint64 bytes);

// Whether a header can be read at edge energy e0 (the one in use) with bytesLeft bytes of
// the file after its separator: a size of at least one cell, at most MaxCells and at most
// what those bytes can hold, a positive spacing, and finite edge energies the crystal
// reflects. why tells the reason when not.
bool usable(const EMPHeader &h, double e0, qint64 bytesLeft, QString *why);

// Reads w·h numbers (any white space between them) as angle differences and stores their
// shifts at edge energy e0 cell by cell into map, whose grid must already be w x h.
// A token that is no number reads as 0 and a non-finite shift is stored as 0, each counted
// in one debug line; when the stream ends early the remaining cells keep 0 and one
// "run out!" line gives their number.
void readValues(QTextStream &in, const EMPHeader &h, double e0, Analyzed2DRes &map);

// What the writer puts beside the map's own grid.
struct WriteInfo {
    double stdEdgeEnergy = 0; // E0 the angles refer to
    double spacing = 0;       // d of the chosen crystal
    int xOffset = 0, yOffset = 0;
    QString stdFileName;
};

// Whether map can be written at info's E0 and spacing: a map with cells, E0 above hc/2d and
// every E0 − shift finite and above it (else every angle would be written as 0). why
// names the two energies when not.
bool writable(const Analyzed2DRes &map, const WriteInfo &info, QString *why);

// Writes map to path all at once (nothing is replaced unless all of it was written).
// False, with a debug line, when the map is not writable or the file cannot be written.
bool write(const QString &path, const Analyzed2DRes &map, const WriteInfo &info);
} // namespace EMPFile
