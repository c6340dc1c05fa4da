/*
 * Splits and builds line-oriented text: blank-separated items, where a double-quoted item may hold
 * blanks; '#' comments outside quotes; trailing backslash continuations; and comma-separated
 * fields with doubled quotes inside quoted ones. takeFirstItem is the basic step, returning the
 * rest of the line so that splitItems and itemsAfterKey can call it again until nothing is left.
 * Blanks here are only the six ASCII characters of isWs. The number tests, padding and quoting
 * helpers shape values for messages and output.
 */
#include "core/TextItems.h"
#include <QDebug>

// blanks() cuts its runs from this string, so 100 is the longest run it returns.
const QString BlankString(101, QLatin1Char(' '));

namespace
{
// The "\s" set without Unicode properties.
inline bool isWs(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

int firstNonWs(const QString &s)
{
    for (int i = 0; i < s.size(); ++i)
        if (!isWs(s[i]))
            return i;
    return -1;
}

int lastNonWs(const QString &s)
{
    for (int i = s.size() - 1; i >= 0; --i)
        if (!isWs(s[i]))
            return i;
    return -1;
}

inline bool isDigitChar(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII takes only '0'..'9'; beyond ASCII QChar::isNumber also lets through digits of other
    // scripts and number signs such as '½'.
    if (u < 128)
        return u >= '0' && u <= '9';
    return c.isNumber();
}

// Shared body of the number tests: sign or digit first, digits after, '.' only when allowed.
bool isNumeric(const QString &text, bool allowPoint, bool allowSign)
{
    const QString s = text.simplified();
    if (s.isEmpty())
        return false;
    int points = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigitChar(c))
            continue;
        // The point test runs only for '.' with points allowed, so a second point leaves points at
        // 2 and falls through to failure: "1.2.3" is not a number.
        if (c == QLatin1Char('.') && allowPoint && ++points == 1)
            continue;
        // A sign passes only in first place, after simplified() has cut leading blanks: " -5"
        // passes, "5-" does not.
        if (i == 0 && allowSign && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            continue;
        return false;
    }
    return true;
}
} // namespace

QString takeFirstItem(const QString &line, QString &item)
{
    const int g = firstNonWs(line);
    // A blank or empty line clears item and gives an empty rest, which ends the loops of
    // splitItems and itemsAfterKey.
    if (g < 0) {
        item.clear();
        return QString();
    }
    const QChar quote(QLatin1Char('"'));
    QString newItem, rest;
    if (line[g] == quote) {
        const int q = line.indexOf(quote, g + 1);
        if (q >= 0) {
            newItem = line.mid(g + 1, q - g - 1);
            // The rest starts right after the closing quote, with no blank needed: a quoted a
            // followed directly by b gives item a and rest b.
            rest = line.mid(q + 1);
        } else {
            qDebug().noquote() << QStringLiteral(
                                      "In a line [%1] item is started from quote but not ended by quote")
                                      .arg(line);
            // Without a closing quote the item runs to the end of the line and rest stays empty.
            newItem = line.mid(g + 1);
        }
    } else {
        int w = g;
        while (w < line.size() && !isWs(line[w]))
            ++w;
        newItem = line.mid(g, w - g);
        rest = line.mid(w);
        if (newItem.endsWith(quote))
            qDebug().noquote() << QStringLiteral(
                                      "In a line [%1] item is started from not quote but ended by quote")
                                      .arg(line);
    }
    item = newItem; // item may alias line
    return rest;
}

QStringList splitItems(const QString &line)
{
    QStringList items;
    QString rest = line, item;
    while (!rest.isEmpty()) {
        rest = takeFirstItem(rest, item);
        // Empty items, such as a quoted "" or the blank tail of a line, are dropped here but kept
        // by itemsAfterKey.
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

QStringList itemsAfterKey(const QString &line, const QString &key)
{
    QStringList items;
    QString rest = line.mid(key.size()), item;
    while (!rest.isEmpty()) {
        rest = takeFirstItem(rest, item);
        // Every pass adds an item, so trailing blanks add an empty one: "key a " with key "key"
        // gives "a" and "", and both count toward minCount.
        items << item;
    }
    return items;
}

bool startsWithKey(const QString &line, const QString &key)
{
    return line.startsWith(key, Qt::CaseSensitive);
}

bool parseKeyItems(const QString &line, const QString &key, QStringList &items, int minCount)
{
    if (!startsWithKey(line, key))
        return false;
    items = itemsAfterKey(line, key);
    return items.size() >= minCount;
}

bool cutContinuation(QString &line)
{
    const int i = lastNonWs(line);
    if (i < 0 || line[i] != QLatin1Char('\\'))
        return false;
    // Truncating at the mark drops it together with any blanks after it, while blanks before it
    // stay: "b", a blank, a backslash and two blanks become "b" and one blank.
    line.truncate(i);
    return true;
}

QString withoutContinuation(const QString &line)
{
    QString s = line;
    if (cutContinuation(s))
        cutContinuation(s); // a doubled mark goes as well
    return s;
}

QString splitComment(const QString &line, QString &comment)
{
    bool inQuotes = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Double and single quotes flip the same flag, and a '#' inside quotes stays part of the
        // text.
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            inQuotes = !inQuotes;
        else if (c == QLatin1Char('#') && !inQuotes) {
            const QString head = line.left(i);
            // The '#' itself goes to neither part; without one, comment is left as it was, so
            // takeComment returns empty.
            comment = line.mid(i + 1);
            return head;
        }
    }
    return line;
}

QString stripComment(const QString &line)
{
    QString unused;
    return splitComment(line, unused);
}

QString takeComment(QString &line)
{
    QString comment;
    line = splitComment(line, comment);
    return comment;
}

bool isBlankOrComment(const QString &line)
{
    return stripComment(line).simplified().isEmpty();
}

QString trimBlanks(const QString &text)
{
    const int a = firstNonWs(text);
    // An all-blank text comes back unchanged, not emptied.
    if (a < 0)
        return text;
    return text.mid(a, lastNonWs(text) - a + 1);
}

QString joinQuoted(const QStringList &list)
{
    QString out;
    for (const QString &s : list)
        out += QStringLiteral("\"%1\" ").arg(s);
    // simplified() drops the last blank, and it also collapses whitespace runs inside the quoted
    // items.
    return out.simplified();
}

QString takeCsvItem(const QString &text, QString &item)
{
    const QChar quote(QLatin1Char('"')), comma(QLatin1Char(','));
    QString newItem, rest;
    // A leading comma is an empty field: ",b" gives "" and rest "b".
    if (text.startsWith(comma)) {
        rest = text.mid(1);
    } else if (text.isEmpty() || text[0] != quote) {
        const int c = text.indexOf(comma);
        if (c < 0) {
            newItem = text;
        } else {
            newItem = text.left(c);
            rest = text.mid(c + 1);
        }
    } else {
        int i = 1;
        bool closed = false;
        while (i < text.size()) {
            if (text[i] == quote) {
                // A doubled quote inside quotes stands for one: the quoted field a""b followed by
                // ",c" gives item a"b and rest "c".
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    newItem += quote;
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            newItem += text[i++];
        }
        if (closed) {
            // Text between the closing quote and the next comma is skipped; without such a comma,
            // or without a closing quote, rest is empty.
            const int c = text.indexOf(comma, i);
            if (c >= 0)
                rest = text.mid(c + 1);
        }
    }
    // For "a," the item is "a" and rest is empty, so a loop that stops on an empty rest reads no
    // trailing empty field.
    item = newItem;
    return rest;
}

QString takeCsvItemSimple(const QString &text, QString &item)
{
    QString newItem, rest;
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Every quote flips the flag and is dropped, so a doubled quote vanishes: "a""b" gives ab,
        // while commas inside quotes stay in the item.
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if (c == QLatin1Char(',') && !inQuotes) {
            rest = text.mid(i + 1);
            break;
        } else {
            newItem += c;
        }
    }
    item = newItem;
    return rest;
}

QString toCsvItem(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Mirrors takeCsvItem: say "hi" becomes say ""hi"" inside surrounding quotes, and a comma
    // alone only adds the surrounding quotes.
    if (text.contains(QLatin1Char('"'))) {
        QString s = text;
        s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QStringLiteral("\"%1\"").arg(s);
    }
    if (text.contains(QLatin1Char(',')))
        return QStringLiteral("\"%1\"").arg(text);
    return text;
}

QString escapeQuotes(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    return s;
}

QString quoteEscaped(const QString &text)
{
    return QLatin1Char('"') + escapeQuotes(text) + QLatin1Char('"');
}

QString commaQuoteEscaped(const QString &text)
{
    return QLatin1Char(',') + quoteEscaped(text);
}

bool hasControlChars(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

QString escapeControlChars(const QString &text)
{
    if (!hasControlChars(text))
        return text;
    QString s;
    s.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            s += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            s += c;
    }
    return s;
}

bool isNumber(const QString &text)
{
    return isNumeric(text, true, true);
}
bool isInteger(const QString &text)
{
    // Sign but no point: "-12" passes, "1.5" does not; isDigits allows neither, so "-12" fails
    // there.
    return isNumeric(text, false, true);
}
bool isDigits(const QString &text)
{
    return isNumeric(text, false, false);
}

QString takeFieldAfter(const QString &text, const QString &key, QString &field, const QString &separator)
{
    // The key is found at its first occurrence anywhere in the text, not only at the start.
    const int k = text.indexOf(key);
    if (k < 0) { // no caller relies on this case: nothing found, nothing left
        field.clear();
        return QString();
    }
    int p = k + key.size();
    QString newField, rest;
    if (separator.size() == 1) {
        // Runs of the separator after the key are skipped, and rest starts at the separator that
        // ends the field: "T=  5 K" with key "T=" and a blank gives field "5" and rest " K".
        while (p < text.size() && text[p] == separator[0])
            ++p;
        int e = text.indexOf(separator[0], p);
        if (e < 0)
            e = text.size();
        newField = text.mid(p, e - p);
        rest = text.mid(e);
    } else {
        // With any other separator length the whole tail is the field and rest is empty.
        newField = text.mid(p);
    }
    field = newField;
    return rest;
}

QString addThousandsSeparators(const QString &text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    const int end = dot < 0 ? text.size() : dot;
    const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Only a plain run of digits is grouped; exponent forms are left alone.
    for (int i = start; i < end; ++i)
        if (!isDigitChar(text[i]))
            return text;
    QString s = text;
    // Commas go in from the right, so earlier insert positions stay valid: "-1234567.89" gets one
    // at 5, then at 2, giving "-1,234,567.89".
    for (int p = end; p - start > 3;) {
        p -= 3;
        s.insert(p, QLatin1Char(','));
    }
    return s;
}

QString blanks(int n)
{
    // Outside 0..100 the whole 101-blank string is returned.
    if (n < 0 || n >= BlankString.size())
        return BlankString;
    return BlankString.left(n);
}

QString padRight(const QString &text, int width)
{
    if (text.size() >= width)
        return text;
    return text + blanks(width - text.size());
}

QString padRightWith(const QString &text, int width, QChar fill)
{
    if (text.size() >= width)
        return text;
    return text + QString(width - text.size(), fill);
}

QString padLeft(const QString &text, int width, QChar fill)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), fill) + text;
}

QString repeatChar(int n, QChar c)
{
    return n > 0 ? QString(n, c) : QString();
}
