/*
 * Holds a constant table of elements indexed by atomic number, with a symbol search and a
 * bounds-checked row access. Both functions read the same array and neither changes it.
 */
#include "core/PeriodicTable.h"

// The initializer order is the index: row z must carry z, because periodicRow indexes the array
// directly while atomicNumberOfSymbol returns the stored z field. Row 0 holds a single space as
// symbol and weight 0. Rows 101 to 109 also carry weight 0, so a caller dividing by atomicWeight
// must check for it. Row 110 holds deuterium under the symbol "D", which no other row uses.
const PeriodicElement PeriodicTable[PeriodicTableRows] = {
    {0, QStringLiteral(" "), 0},
    {1, QStringLiteral("H"), 1.0079},      {2, QStringLiteral("He"), 4.0026},
    {3, QStringLiteral("Li"), 6.941},      {4, QStringLiteral("Be"), 9.01218},
    {5, QStringLiteral("B"), 10.81},       {6, QStringLiteral("C"), 12.011},
    {7, QStringLiteral("N"), 14.0067},     {8, QStringLiteral("O"), 15.9994},
    {9, QStringLiteral("F"), 18.998403},   {10, QStringLiteral("Ne"), 20.179},
    {11, QStringLiteral("Na"), 22.98977},  {12, QStringLiteral("Mg"), 24.305},
    {13, QStringLiteral("Al"), 26.98154},  {14, QStringLiteral("Si"), 28.0855},
    {15, QStringLiteral("P"), 30.97376},   {16, QStringLiteral("S"), 32.06},
    {17, QStringLiteral("Cl"), 35.453},    {18, QStringLiteral("Ar"), 39.948},
    {19, QStringLiteral("K"), 39.0983},    {20, QStringLiteral("Ca"), 40.08},
    {21, QStringLiteral("Sc"), 44.9559},   {22, QStringLiteral("Ti"), 47.88},
    {23, QStringLiteral("V"), 50.9415},    {24, QStringLiteral("Cr"), 51.996},
    {25, QStringLiteral("Mn"), 54.938},    {26, QStringLiteral("Fe"), 55.847},
    {27, QStringLiteral("Co"), 58.9332},   {28, QStringLiteral("Ni"), 58.69},
    {29, QStringLiteral("Cu"), 63.546},    {30, QStringLiteral("Zn"), 65.38},
    {31, QStringLiteral("Ga"), 69.72},     {32, QStringLiteral("Ge"), 72.59},
    {33, QStringLiteral("As"), 74.9216},   {34, QStringLiteral("Se"), 78.96},
    {35, QStringLiteral("Br"), 79.904},    {36, QStringLiteral("Kr"), 83.8},
    {37, QStringLiteral("Rb"), 85.4678},   {38, QStringLiteral("Sr"), 87.62},
    {39, QStringLiteral("Y"), 88.9059},    {40, QStringLiteral("Zr"), 91.22},
    {41, QStringLiteral("Nb"), 92.9064},   {42, QStringLiteral("Mo"), 95.94},
    {43, QStringLiteral("Tc"), 98.9062},   {44, QStringLiteral("Ru"), 101.07},
    {45, QStringLiteral("Rh"), 102.9055},  {46, QStringLiteral("Pd"), 106.42},
    {47, QStringLiteral("Ag"), 107.8682},  {48, QStringLiteral("Cd"), 112.41},
    {49, QStringLiteral("In"), 114.82},    {50, QStringLiteral("Sn"), 118.69},
    {51, QStringLiteral("Sb"), 121.75},    {52, QStringLiteral("Te"), 127.6},
    {53, QStringLiteral("I"), 126.9045},   {54, QStringLiteral("Xe"), 131.29},
    {55, QStringLiteral("Cs"), 132.9054},  {56, QStringLiteral("Ba"), 137.33},
    {57, QStringLiteral("La"), 138.9055},  {58, QStringLiteral("Ce"), 140.12},
    {59, QStringLiteral("Pr"), 140.9077},  {60, QStringLiteral("Nd"), 144.24},
    {61, QStringLiteral("Pm"), 145},       {62, QStringLiteral("Sm"), 150.36},
    {63, QStringLiteral("Eu"), 151.96},    {64, QStringLiteral("Gd"), 157.25},
    {65, QStringLiteral("Tb"), 158.9254},  {66, QStringLiteral("Dy"), 162.5},
    {67, QStringLiteral("Ho"), 164.9304},  {68, QStringLiteral("Er"), 167.26},
    {69, QStringLiteral("Tm"), 168.9342},  {70, QStringLiteral("Yb"), 173.04},
    {71, QStringLiteral("Lu"), 174.967},   {72, QStringLiteral("Hf"), 178.49},
    {73, QStringLiteral("Ta"), 180.9479},  {74, QStringLiteral("W"), 183.85},
    {75, QStringLiteral("Re"), 186.207},   {76, QStringLiteral("Os"), 190.2},
    {77, QStringLiteral("Ir"), 192.22},    {78, QStringLiteral("Pt"), 195.08},
    {79, QStringLiteral("Au"), 196.9665},  {80, QStringLiteral("Hg"), 200.59},
    {81, QStringLiteral("Tl"), 204.383},   {82, QStringLiteral("Pb"), 207.2},
    {83, QStringLiteral("Bi"), 208.9804},  {84, QStringLiteral("Po"), 208.98},
    {85, QStringLiteral("At"), 209.99},    {86, QStringLiteral("Rn"), 222.02},
    {87, QStringLiteral("Fr"), 223.02},    {88, QStringLiteral("Ra"), 226.0254},
    {89, QStringLiteral("Ac"), 227.03},    {90, QStringLiteral("Th"), 232.0381},
    {91, QStringLiteral("Pa"), 231.0359},  {92, QStringLiteral("U"), 238.051},
    {93, QStringLiteral("Np"), 237.0482},  {94, QStringLiteral("Pu"), 244.06},
    {95, QStringLiteral("Am"), 243.06},    {96, QStringLiteral("Cm"), 247.07},
    {97, QStringLiteral("Bk"), 247.07},    {98, QStringLiteral("Cf"), 251.08},
    {99, QStringLiteral("Es"), 252.08},    {100, QStringLiteral("Fm"), 257.095},
    {101, QStringLiteral("Md"), 0},        {102, QStringLiteral("No"), 0},
    {103, QStringLiteral("Lr"), 0},        {104, QStringLiteral("Rf"), 0},
    {105, QStringLiteral("Db"), 0},        {106, QStringLiteral("Sg"), 0},
    {107, QStringLiteral("Bh"), 0},        {108, QStringLiteral("Hs"), 0},
    {109, QStringLiteral("Mt"), 0},
    {110, QStringLiteral("D"), 2.01355321},
};

int atomicNumberOfSymbol(const QString &symbol)
{
    // Scans all 111 rows in order and returns the first exact match: "Fe" gives 26, "fe" gives -1,
    // "D" gives 110, and " " matches the placeholder and gives 0. An empty string gives -1, since
    // no row has an empty symbol.
    for (const PeriodicElement &e : PeriodicTable)
        if (e.symbol == symbol)
            return e.z;
    // -1 rather than 0, since 0 is the placeholder row's number.
    return -1;
}

const PeriodicElement &periodicRow(int z)
{
    // A function-local static, so the returned reference stays valid for the whole run. Unlike row
    // 0, its symbol is empty rather than a space.
    static const PeriodicElement none{0, QString(), 0};
    // Example: z = 110 returns the deuterium row, while z = 111 or z = -1 returns the empty row,
    // so a caller can test symbol.isEmpty() to detect an out-of-range number.
    if (z < 0 || z >= PeriodicTableRows)
        return none;
    return PeriodicTable[z];
}
