#pragma once
#include <QStringList>
#include <QtGlobal>

// Absorption-edge energies and Victoreen coefficient pairs per element, row index = Z,
// loaded once from the compiled-in ":/Victoreen1.txt".
struct VictoreenRow {
    qint32 atomicNumber;
    double edgeKeV[5]; // K, LI, LII, LIII [keV]; [4] is the M1 wavelength [angstrom]
    double victoreenC[5];
    double victoreenD[5];
};

constexpr int VictoreenTableRows = 100;
extern VictoreenRow VictoreenTable[VictoreenTableRows]; // zeros until loaded

extern const QStringList EdgeNames; // "K", "LI", "LII", "LIII" by edge index

// Refills the table from the resource; false (table unchanged) when it cannot be opened.
bool loadVictoreenTable();
// Edge index of "K", "LI"/"L1", "LII"/"L2", "LIII"/"L3" in any case; 0 (K) for anything else.
int edgeIndexOfName(const QString &name);
double clampNonNegative(double x);

// Row z, or a row of zeros when z lies outside the table.
const VictoreenRow &victoreenRow(int z);
// Edge energy of element z at edge index 0..3 in keV / eV; 0 outside the table.
double edgeEnergyKeV(int z, int edgeIndex);
double edgeEnergyEV(int z, int edgeIndex);
