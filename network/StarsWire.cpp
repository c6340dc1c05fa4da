/*
 * Holds the stateless helpers of the Stars protocol: building an outgoing line, choosing the login
 * key from a challenge, parsing a port and reading the last host and port from the history file.
 */
#include "network/StarsWire.h"
#include "core/NumberText.h"
#include <QFile>
#include <QTextStream>

namespace StarsWire
{
QString line(const QString &node, const QString &ch, const QString &to, const QString &text)
{
    const QString fromAddr = ch.isEmpty() ? node : node + QLatin1Char('.') + ch;
    // For node "n1", an empty channel, to "System" and text "_Hi", the line is "n1>System _Hi".
    QString l = QStringLiteral("%1>%2 %3").arg(fromAddr, to, text);
    l.replace(QLatin1Char('\r'), QLatin1Char(' '));
    l.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return l;
}

int keyIndex(const QString &challenge, int keyCount)
{
    const qint64 n = NumberText::intOfTrimmed(challenge);
    // The zero or negative count returns here, so it never reaches the modulo.
    if (keyCount <= 0)
        return 0;
    const qint64 k = keyCount;
    // Adding k once more brings a negative remainder into range: the challenge "-7" with 3 keys
    // gives -7 % 3 = -1, then (-1 + 3) % 3 = 2.
    return int(((n % k) + k) % k);
}

quint16 portOf(const QString &text)
{
    const int v = NumberText::intOfTrimmed(text);
    // Values out of range, such as -1 or 70000, become 0 rather than being cut to 16 bits.
    return v >= 0 && v <= 65535 ? quint16(v) : quint16(0);
}

bool readHistory(const QString &path, QString &host, QString &port)
{
    host.clear();
    port.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    QString l;
    while (in.readLineInto(&l)) {
        // Each record replaces the one before it, so the file's last "A:" and "P:" lines win;
        // lines with fewer than two items are skipped.
        const QStringList items = l.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (items.size() < 2)
            continue;
        if (items[0].compare(QLatin1String("A:"), Qt::CaseInsensitive) == 0)
            host = items[1];
        else if (items[0].compare(QLatin1String("P:"), Qt::CaseInsensitive) == 0)
            port = items[1];
    }
    // Also true for a readable file without records, which leaves both texts empty.
    return true;
}
} // namespace StarsWire
