#pragma once
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Edge of one pixel block: where the absorption steps up and by how much.
struct EdgeTruth {
    double edgeEnergy = 0; // eV, the midpoint of the step
    double jump = 0;       // step height of mu
};

// Writes a synthetic transmission image stack with a known absorption edge per pixel block:
// one I1 and one I0 16-bit TIFF per energy, optionally a dark frame and an error-point file.
//
//   mu(x, y, E) = preEdgeMu + preEdgeSlope * (E - energyStart) + J * step(E - E0)
//   step(d)     = 0.5 + atan(d / edgeWidth) / pi   (edgeWidth > 0; a sharp 0 / 0.5 / 1 at 0)
//   I0(x, E)    = i0Counts * (1 + i0Slope * (E - energyStart)) * (1 + i0GradientX * x)
//   I1          = I0 * exp(-mu)
//   sample      = round(I + darkOffset), or 0 / 65535 at dead / hot pixels (both stacks)
//
// E0 and J are constant over blocks of blockWidth x blockHeight pixels; block (bx, by) has
// E0 = edgeEnergy + bx * edgeStepX + by * edgeStepY and J = jump + bx * jumpStepX + by * jumpStepY.
//
// File names: "<prefix>_<EEEEE>_<FFFF>.tif", the energy in eV with five integer digits and four
// decimals ("i1_08979_5000.tif" is 8979.5 eV), so that a plain name sort is an energy sort and
// the file-name energy rule with the pattern energyPattern() and factor energyFactor reads the
// energy back. That rule matches the whole path: the folder path must not itself contain four or
// five digits, "_" and four digits.
class SyntheticStack
{
  public:
    struct Params {
        int width = 32;
        int height = 32;
        double energyStart = 8900; // eV, in (0, 100000)
        double energyStep = 1;     // eV, at least 0.0001 so names stay distinct
        int energyCount = 201;
        int blockWidth = 8;
        int blockHeight = 8;
        double edgeEnergy = 8979;
        double edgeStepX = 0; // eV per block column
        double edgeStepY = 0; // eV per block row
        double jump = 1;
        double jumpStepX = 0;
        double jumpStepY = 0;
        double edgeWidth = 1; // eV; 0 gives a sharp step
        double preEdgeMu = 0.3;
        double preEdgeSlope = 0; // per eV
        double i0Counts = 40000;
        double i0Slope = 0;         // relative change per eV
        double i0GradientX = 0;     // relative change per column
        int darkOffset = 0;         // > 0: added to every sample and written as the dark frame
        QVector<QPoint> deadPixels; // written as 0
        QVector<QPoint> hotPixels;  // written as 65535
        QString i1Prefix = QStringLiteral("i1");
        QString i0Prefix = QStringLiteral("i0");
    };

    SyntheticStack() = default;
    explicit SyntheticStack(const Params &p) : m_params(p) {}
    const Params &params() const { return m_params; }

    // Writes every file into folder (which must exist). False, with a debug message, when the
    // parameters are unusable (nothing is written then: the check runs before the first file)
    // or a file cannot be written.
    bool write(const QString &folder) const;

    // Regular expression and factor of the file-name energy rule that read the names back.
    // The pattern is the rule's first preset, so a fresh energy setup needs no change.
    static QString energyPattern();
    static constexpr double energyFactor = 1;
    // Batch lines that set both stacks' file-name energy rule to read these names back, and
    // use the I0 stack.
    static QStringList energyRuleLines();
    static QString darkFileName() { return QStringLiteral("dark.tif"); }
    // "# Size <width> <height>" then one "x y" line per dead and hot pixel.
    static QString errorPointFileName() { return QStringLiteral("errpoints.dat"); }

    // Energy of frame k as written in its name (rounded to 0.0001 eV).
    double energy(int k) const;
    QVector<double> energies() const;
    QString i1FileName(int k) const; // bare names
    QString i0FileName(int k) const;
    QStringList i1Files(const QString &folder) const; // full paths in energy order
    QStringList i0Files(const QString &folder) const;
    // Name pattern (wildcards) that selects one stack in a folder, e.g. "i1_*.tif".
    QString i1Wildcard() const { return m_params.i1Prefix + QStringLiteral("_*.tif"); }
    QString i0Wildcard() const { return m_params.i0Prefix + QStringLiteral("_*.tif"); }

    // The truth tests compare with.
    EdgeTruth truthAt(int x, int y) const;
    double mu(int x, int y, double e) const;
    double i0At(int x, double e) const;        // without the dark offset
    double i1At(int x, int y, double e) const; // without the dark offset
    // The sample written to the file of frame k (dark offset, rounding and bad pixels included).
    quint16 i1Sample(int x, int y, int k) const;
    quint16 i0Sample(int x, int y, int k) const;
    bool isBadPixel(int x, int y) const;

  private:
    bool check() const;
    bool fillFrame(int k, bool i1, quint16 *out) const;
    double sampleValue(int x, int y, double e, bool i1) const;
    QString fileName(const QString &prefix, int k) const;
    bool writeErrorPoints(const QString &path) const;

    Params m_params;
};
