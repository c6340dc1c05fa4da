/*
 * Counts the failed batch lines of a run and keeps the first one, for a one-line summary.
 */
#include "batch/BatchFailures.h"
#include "core/TextItems.h"

void BatchFailures::note(const QString &line)
{
    // Only the first failure, seen while failed is still 0, sets firstLine.
    if (failed++ == 0)
        firstLine = line;
}

QString BatchFailures::summary() const
{
    if (failed == 0)
        return QString();
    return QStringLiteral("Batch: %1 %2 failed, the first: %3")
        .arg(failed)
        .arg(failed == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
        .arg(escapeControlChars(firstLine));
}
