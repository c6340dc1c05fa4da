/*
 * Holds the four unit rows and prints a number with a row's printf format, so 12.5 in eV reads "
 * 12.50".
 */
#include "core/Units.h"

const UnitRow UnitTable[UnitTableRows] = {
    {QStringLiteral("eV"), "% 8.2f"},
    {QStringLiteral("keV"), "% 8.5f"},
    {QStringLiteral("A"), "% 8.5f"},
    {QStringLiteral("deg"), "% 8.5f"},
};

QString formatInUnit(int row, double v)
{
    if (row < 0 || row >= UnitTableRows)
        return QString();
    return QString::asprintf(UnitTable[row].format, v);
}
