#include "batch/BatchLoop.h"
#include "core/TextItems.h"

BatchLoop::BatchLoop(int forLine, const QString &joinedArgs) : line(forLine)
{
    QString rest = takeFirstItem(joinedArgs, name);
    rest = takeFirstItem(rest, placeholder);
    rest = takeFirstItem(rest, start);
    rest = takeFirstItem(rest, end);
    takeFirstItem(rest, stepText);
    current = start;
}

int BatchLoop::step(int nextLine)
{
    const int from = start.toInt();
    const int to = end.toInt();
    const int now = current.toInt();
    // The step's magnitude, always towards the end: a negative step written for a
    // count-down (or a count-up) must not run away from it. 64-bit so nothing overflows.
    qint64 by = stepText.isEmpty() ? 1 : qAbs(qint64(stepText.toInt()));
    if (by == 0)
        by = 1;
    qint64 next;
    bool done;
    if (from >= to) {
        next = now - by;
        done = next < to;
    } else {
        next = now + by;
        done = next > to;
    }
    if (done)
        return nextLine;
    current = paddedNumber(next);
    return line;
}

QString BatchLoop::paddedNumber(qint64 n) const
{
    const QString digits = QString::number(qAbs(n));
    const QString sign = n < 0 ? QStringLiteral("-") : QString();
    const qsizetype plain = sign.size() + digits.size();
    // A start written with leading zeros ("001") sets the width; fill with zeros.
    if (start.size() >= 2 && start.startsWith(u'0') && start.size() > plain)
        return sign + QString(start.size() - plain, u'0') + digits;
    return sign + digits;
}
