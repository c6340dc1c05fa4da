/*
 * Splits one Stars line into a header and a body, the header into sender and receiver addresses,
 * and each address into node and channel. The body is cut into a command and its parameters with
 * the same item reader that cut off the header. parse clears ok first and fills the address,
 * command and parameter fields only when the line has a body and its header holds a ">".
 */
#include "network/AMsg.h"

namespace
{
inline bool isWs(QChar c)
{
    const char16_t u = c.unicode();
    // Only these six ASCII whitespace characters separate items; any other Unicode space stays
    // inside an item.
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

// "node.channel": the first "." splits; the channel may hold further dots.
void splitAddress(const QString &addr, QString &node, QString &ch)
{
    const int dot = addr.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        node = addr;
        ch.clear();
    } else {
        node = addr.left(dot);
        ch = addr.mid(dot + 1);
    }
}

QString fullAddress(const QString &node, const QString &ch)
{
    // An empty channel gives the bare node, so "a.b.c" splits into "a" and "b.c" and joins back to
    // "a.b.c", while "a" stays "a".
    return ch.isEmpty() ? node : node + QLatin1Char('.') + ch;
}
} // namespace

QString nextStarsItem(const QString &text, int &pos)
{
    const int n = text.size();
    int g = pos;
    while (g < n && isWs(text[g]))
        ++g;
    if (g >= n) {
        pos = n;
        return QString();
    }
    if (text[g] == QLatin1Char('"')) {
        const int q = text.indexOf(QLatin1Char('"'), g + 1);
        // An unclosed quote takes the rest of the text as the item.
        if (q < 0) {
            pos = n;
            return text.mid(g + 1);
        }
        pos = q + 1;
        return text.mid(g + 1, q - g - 1);
    }
    int w = g;
    while (w < n && !isWs(text[w]))
        ++w;
    pos = w;
    return text.mid(g, w - g);
}

bool AMsg::parse(const QString &line)
{
    ok = false;
    message = line;
    message.remove(QLatin1Char('\n'));
    message.remove(QLatin1Char('\r'));

    int pos = 0;
    header = nextStarsItem(message, pos);
    // The body keeps the blank after the header; nextStarsItem skips it again.
    body = message.mid(pos);
    // For "n1.c>n2 @Hello hi" the header is "n1.c>n2", from is "n1.c" (node "n1", channel "c"), to
    // is "n2", the command is "Hello", the kind is Answer and params is ["hi"].
    const int gt = header.indexOf(QLatin1Char('>'));
    if (!body.isEmpty() && !header.isEmpty() && gt >= 0) {
        from = header.left(gt);
        to = header.mid(gt + 1);
        splitAddress(from, fromNode, fromCh);
        splitAddress(to, toNode, toCh);

        int p = 0;
        command = nextStarsItem(body, p);
        paramsText = body.mid(p);
        params.clear();
        // Trailing whitespace yields one last empty item: a body " cmd a " gives params "a" and
        // "".
        while (p < body.size())
            params << nextStarsItem(body, p);
        firstParam = params.isEmpty() ? QString() : params.first();

        // The prefix decides the kind and is then removed, so "@Hello", "_Hello" and "Hello" all
        // leave the command "Hello".
        if (command.startsWith(QLatin1Char('@'))) {
            kind = Answer;
            command.remove(0, 1);
        } else if (command.startsWith(QLatin1Char('_'))) {
            kind = Event;
            command.remove(0, 1);
        } else {
            kind = Request;
        }
        ok = true;
    }
    fromFull = fullAddress(fromNode, fromCh);
    toFull = fullAddress(toNode, toCh);
    return ok;
}
