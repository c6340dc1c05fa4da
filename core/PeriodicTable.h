#pragma once
#include <QString>

// Elements by atomic number: row index = z; row 0 is a blank placeholder and row 110
// is deuterium ("D").
struct PeriodicElement {
    int z;
    QString symbol;
    double atomicWeight;
};

constexpr int PeriodicTableRows = 111;
extern const PeriodicElement PeriodicTable[PeriodicTableRows];

// z of the first row whose symbol equals the text exactly (case-sensitive); -1 when none.
int atomicNumberOfSymbol(const QString &symbol);
// Row z, or a row of zeros with an empty symbol when z lies outside the table.
const PeriodicElement &periodicRow(int z);
