#include "batch/CmdLine.h"
#include <QDebug>
#include <QStringView>

namespace
{

// The white space that separates items: blank, tab, LF, VT, FF, CR.
inline bool isItemSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// Debug lines quote the rest of the line; a long line is shortened so that a line of many
// badly quoted items does not write megabytes per item.
QString forMessage(QStringView rest)
{
    constexpr qsizetype MaxShown = 200;
    if (rest.size() <= MaxShown)
        return rest.toString();
    return rest.left(MaxShown).toString() + QStringLiteral("...");
}

// Takes the item that starts at or after pos and moves pos past it. Items are separated by
// white space; a double quote at the start of an item runs it to the next double quote,
// both quotes dropped. Works by index so that a long line is split in linear time.
QString takeItem(const QString &line, qsizetype &pos)
{
    const qsizetype n = line.size();
    qsizetype g = pos;
    while (g < n && isItemSpace(line.at(g)))
        ++g;
    if (g >= n) {
        pos = n;
        return QString();
    }
    if (line.at(g) == u'"') {
        const qsizetype q = line.indexOf(u'"', g + 1);
        if (q < 0) {
            qDebug().noquote() << QStringLiteral(
                                      "In a line [%1] item is started from quote but not ended by quote")
                                      .arg(forMessage(QStringView(line).mid(pos)));
            pos = n;
            return line.mid(g + 1);
        }
        pos = q + 1;
        return line.mid(g + 1, q - g - 1);
    }
    qsizetype w = g;
    while (w < n && !isItemSpace(line.at(w)))
        ++w;
    if (line.at(w - 1) == u'"')
        qDebug().noquote() << QStringLiteral(
                                  "In a line [%1] item is started from not quote but ended by quote")
                                  .arg(forMessage(QStringView(line).mid(pos)));
    const QString item = line.mid(g, w - g);
    pos = w;
    return item;
}

} // namespace

CmdLine::CmdLine(const QString &line)
{
    setLine(line);
}

void CmdLine::setLine(const QString &line)
{
    raw = line;
    parse(line);
}

void CmdLine::parse(const QString &line)
{
    ctrl = false;
    simplified.clear();
    word.clear();
    args.clear();

    simplified = line.simplified();
    const qsizetype hash = simplified.indexOf(u'#');
    if (hash >= 0)
        simplified.truncate(hash);
    // Empty, blank and comment lines carry no command.
    if (simplified.isEmpty())
        return;

    // Items come from the line itself: quoted blanks and "#" inside arguments survive.
    qsizetype pos = 0;
    word = takeItem(line, pos);
    if (word.isEmpty())
        return;
    while (pos < line.size()) {
        const QString item = takeItem(line, pos);
        if (!item.isEmpty())
            args << item;
    }
    ctrl = word.startsWith(u':');
    parsed = true;
}

QString CmdLine::argsJoined() const
{
    return args.join(u' ');
}

QString CmdLine::firstArg() const
{
    return args.isEmpty() ? QString() : args.first();
}

QString CmdLine::arg(int i) const
{
    return (i >= 0 && i < args.size()) ? args.at(i) : QString();
}
