/*
 * Reads and writes the "background-color: rgb(r, g, b);" declaration of a widget style sheet.
 * backgroundRgb finds the first occurrence of the prefix and reads three numbers after it.
 * backgroundColor turns them into a QColor only when all lie in 0..255, and backgroundStyle and
 * backgroundStyleOf write the declaration back in the same form. scaleBackground chains these
 * steps: read, multiply and limit each channel, rewrite.
 */
#include "core/StyleSheets.h"
#include "core/NumberText.h"
#include <QRegularExpression>

namespace
{
const QString Prefix = QStringLiteral("background-color: rgb(");
}

bool hasBackgroundColor(const QString &sheet)
{
    return sheet.contains(Prefix);
}

QList<int> backgroundRgb(const QString &sheet)
{
    const int p = sheet.indexOf(Prefix);
    if (p < 0)
        return {};
    const int start = p + Prefix.size();
    const int end = sheet.indexOf(QLatin1Char(')'), start);
    // With no closing parenthesis the rest of the sheet is read.
    QString inner = end < 0 ? sheet.mid(start) : sheet.mid(start, end - start);
    inner.replace(QLatin1Char(','), QLatin1Char(' '));
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    // Commas become blanks so both separators work: "12, 34,56" becomes "12  34 56", which is
    // simplified and split into "12", "34", "56".
    const QStringList items = inner.simplified().split(ws);
    QList<int> v;
    for (int i = 0; i < 3; ++i)
        v << NumberText::intOf(items.value(i));
    return v;
}

QColor backgroundColor(const QString &sheet)
{
    const QList<int> v = backgroundRgb(sheet);
    if (v.size() < 3)
        return QColor();
    for (int x : v)
        if (x < 0 || x > 255)
            return QColor();
    return QColor(v[0], v[1], v[2]);
}

QString backgroundStyle(const QList<int> &v)
{
    return Prefix + QStringLiteral("%1, ").arg(v.value(0)) + QStringLiteral("%1, ").arg(v.value(1)) +
           QStringLiteral("%1);").arg(v.value(2));
}

QString backgroundStyleOf(const QColor &c)
{
    return Prefix + QStringLiteral("%1, ").arg(c.red()) + QStringLiteral("%1, ").arg(c.green()) +
           QStringLiteral("%1);").arg(c.blue());
}

int clamp255(int i)
{
    return i < 0 ? 0 : (i > 255 ? 255 : i);
}

QString scaleBackground(const QString &sheet, double factor)
{
    if (!hasBackgroundColor(sheet))
        return sheet;
    QList<int> v = backgroundRgb(sheet);
    for (int &x : v) {
        const double d = x * factor;
        // Limit in double first so that a NaN or huge factor never reaches the int cast.
        x = d > 0 ? (d < 255 ? int(d) : 255) : 0;
    }
    return backgroundStyle(v);
}
