/*
 * Reads numbers from text through QString's conversions, giving 0 wherever conversion fails;
 * finiteOf also maps NaN and infinities to 0.
 */
#include "core/NumberText.h"
#include <cmath>

namespace NumberText
{
int intOf(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

int intOfTrimmed(const QString &text)
{
    return intOf(text.trimmed());
}

double doubleOf(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

double finiteOf(const QString &text)
{
    const double v = doubleOf(text);
    return std::isfinite(v) ? v : 0.0;
}
} // namespace NumberText
