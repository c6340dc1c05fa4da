/*
 * Writes energy-shift map files: a header of labelled fields, then for each cell the Bragg angle
 * at the shifted energy minus the angle at the unshifted edge.
 */
#include "EmpFixtures.h"
#include <QString>
#include <cmath>

namespace EmpFixtures
{
double theta(double e, double d)
{
    // hc ≈ 12398.42 eV·Å turns energy into wavelength, and λ = 2d·sinθ gives the angle. With e =
    // 8979 and d = 3.1355316, the asin argument is about 0.2202, or roughly 12.7°. Energies too
    // low for d push the argument past 1, and asin then returns NaN.
    return std::asin(12398.424360387684 / (2 * d * e)) * 180 / M_PI;
}

QByteArray text(const Map &m)
{
    auto line = [](const char *label, const QString &v) {
        // A width of -24 left-justifies the label and pads it on the right to 24 characters.
        return QString("%1: %2\n").arg(QString::fromLatin1(label), -24).arg(v);
    };
    QString t = "###Quorvex::QRVX\n";
    t += line("Record Date", "26/01/01 00:00:00.000");
    t += line("Std Edge Energy [eV]", QString::number(m.edgeEnergy, 'g', 10));
    t += line("Spacing [nm]", QString::number(m.spacing, 'g', 10));
    t += line("X Offset [pix]", QString::number(m.xOffset));
    t += line("Y Offset [pix]", QString::number(m.yOffset));
    t += line("Width [pix]", QString::number(m.width));
    t += line("Height [pix]", QString::number(m.height));
    t += line("Bin Half Width [pix]", QString::number(m.binHalfWidth));
    t += line("Bin Half Height [pix]", QString::number(m.binHalfHeight));
    t += line("Area X0", "0");
    t += line("Area X1", QString::number(m.width));
    t += line("Area Y0", "0");
    t += line("Area Y1", QString::number(m.height));
    t += line("Std File Name", "std.dat");
    t += "##-----------------\n";
    const double t0 = theta(m.edgeEnergy, m.spacing);
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x)
            t += QString::number(theta(m.edgeEnergy - m.shift(x, y), m.spacing) - t0, 'g', 12) + " ";
        t += "\n";
    }
    return t.toUtf8();
}
} // namespace EmpFixtures
