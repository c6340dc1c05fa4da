#pragma once
#include "core/NumberText.h"
#include <QLineEdit>
#include <QString>

// How the analysis panels read and write their number fields.
namespace FieldValues
{
// The field as a double; 0 when it holds no number. "nan" and "inf" count as no number, so
// they never reach a map, a colour scale or an analysis.
inline double number(const QString &text)
{
    return NumberText::finiteOf(text);
}
inline double number(const QLineEdit *e)
{
    return number(e->text());
}
// Six significant digits in the shortest form.
inline QString text(double v)
{
    return QString::number(v, 'g', 6);
}
} // namespace FieldValues
