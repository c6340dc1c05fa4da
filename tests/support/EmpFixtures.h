#pragma once
#include <QByteArray>
#include <functional>

// Energy-shift map files written by the tests themselves, straight from the Bragg law, so
// the program's reader is checked against an independent writer.
namespace EmpFixtures
{
struct Map {
    int width = 1, height = 1;
    int xOffset = 0, yOffset = 0;
    int binHalfWidth = 0, binHalfHeight = 0;
    double edgeEnergy = 8979;                                                 // eV
    double spacing = 3.1355316;                                               // Å, Si(111)
    std::function<double(int x, int y)> shift = [](int, int) { return 0.0; }; // eV per cell
};

// Bragg angle in degrees.
double theta(double e, double d);
// The whole file: magic line, header, separator, one row of angle differences per map row.
QByteArray text(const Map &m);
} // namespace EmpFixtures
