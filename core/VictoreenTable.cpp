/*
 * Loads a fixed table of per-element absorption-edge energies and Victoreen coefficients from a
 * compiled-in resource, and answers lookups into it by atomic number and edge index.
 * loadVictoreenTable must run before lookups return anything but zeros. Atomic numbers or edge
 * indices outside the table give a zero row or 0.0 rather than an error.
 */
#include "core/VictoreenTable.h"
#include "core/NumberText.h"
#include <QDebug>
#include <QFile>
#include <cstring>

VictoreenRow VictoreenTable[VictoreenTableRows] = {};

const QStringList EdgeNames = {QStringLiteral("K"), QStringLiteral("LI"), QStringLiteral("LII"),
                               QStringLiteral("LIII")};

double clampNonNegative(double x)
{
    return x > 0 ? x : 0.0;
}

bool loadVictoreenTable()
{
    QFile f(QStringLiteral(":/Victoreen1.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Cannot open [Victoreen1.txt]\n";
        return false;
    }
    // Zeroing first means that, after a reload from a shorter file, rows the file no longer
    // reaches are zero rather than left from the earlier load.
    std::memset(VictoreenTable, 0, sizeof VictoreenTable);
    int row = 0;
    while (!f.atEnd()) {
        // simplified collapses whitespace runs to single spaces, so splitting on one space gives
        // one item per column.
        const QString line = QString::fromUtf8(f.readLine()).simplified();
        if (line.isEmpty())
            continue; // would shift every later element off its Z
        const QStringList items = line.split(QLatin1Char(' '));
        if (items.first().startsWith(QLatin1Char('#')))
            continue;
        if (row >= VictoreenTableRows) {
            qDebug() << "Victoreen1.txt has more rows than the table; the rest is ignored";
            break;
        }
        // The row index is the count of data lines read so far; the atomic number from column 1 is
        // stored but does not choose the row.
        VictoreenRow &r = VictoreenTable[row++];
        r.atomicNumber = NumberText::intOf(items.value(1));
        // Slot 0 comes from column 2 without clamping; slots 1 to 4 come from columns 6, 10, 14
        // and 18 and are clamped to zero or above.
        r.edgeKeV[0] = NumberText::finiteOf(items.value(2));
        static const int edgeCols[4] = {6, 10, 14, 18};
        static const int cCols[5] = {4, 8, 12, 16, 19};
        static const int dCols[5] = {5, 9, 13, 17, 20};
        for (int k = 0; k < 4; ++k)
            r.edgeKeV[k + 1] = clampNonNegative(NumberText::finiteOf(items.value(edgeCols[k])));
        for (int k = 0; k < 5; ++k) {
            r.victoreenC[k] = clampNonNegative(NumberText::finiteOf(items.value(cCols[k])));
            r.victoreenD[k] = clampNonNegative(NumberText::finiteOf(items.value(dCols[k])));
        }
    }
    return true;
}

int edgeIndexOfName(const QString &name)
{
    const QString u = name.toUpper();
    if (u == QLatin1String("L1") || u == QLatin1String("LI"))
        return 1;
    if (u == QLatin1String("L2") || u == QLatin1String("LII"))
        return 2;
    if (u == QLatin1String("L3") || u == QLatin1String("LIII"))
        return 3;
    // Any other text, including "K", gives 0.
    return 0;
}

const VictoreenRow &victoreenRow(int z)
{
    // A function-local static gives a lasting zero row, so an out-of-range z still gets a valid
    // reference.
    static const VictoreenRow none = {};
    if (z < 0 || z >= VictoreenTableRows)
        return none;
    return VictoreenTable[z];
}

double edgeEnergyKeV(int z, int edgeIndex)
{
    // Slot 4 is not served; the header documents it as a wavelength, not an edge energy.
    if (edgeIndex < 0 || edgeIndex > 3)
        return 0.0;
    return victoreenRow(z).edgeKeV[edgeIndex];
}

double edgeEnergyEV(int z, int edgeIndex)
{
    // Example: 7.112 keV gives 7112 eV.
    return edgeEnergyKeV(z, edgeIndex) * 1000.0;
}
