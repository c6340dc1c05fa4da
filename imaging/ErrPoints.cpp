/*
 * Keeps a list of pixel coordinates read from a text file, answers whether an exact coordinate is
 * listed, and provides one global instance. load either replaces or extends the list.
 */
#include "imaging/ErrPoints.h"
#include "core/TextItems.h"
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

ErrPoints GlobalErrPoints;

bool ErrPoints::contains(int x, int y) const
{
    // A linear scan; only an exact match on both coordinates counts.
    for (const QPoint &p : points)
        if (p.x() == x && p.y() == y)
            return true;
    return false;
}

void ErrPoints::clear()
{
    points.clear();
    inUse = false;
}

bool ErrPoints::load(const QString &fileName, bool append)
{
    QFile f(fileName);
    // A failed open also empties the list and file name and turns inUse off.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't Open" << fileName;
        defFileName.clear();
        clear();
        return false;
    }
    inUse = true;
    defFileName = QFileInfo(f).canonicalFilePath();
    if (!append)
        clear();
    QTextStream in(&f);
    QString line;
    QStringList items;
    while (in.readLineInto(&line)) {
        if (parseKeyItems(line, QStringLiteral("# Size"), items, 2)) {
            sizeWidth = items.at(0).toInt();
            sizeHeight = items.at(1).toInt();
            // Even when appending, a Size line drops every point read before it.
            clear(); // points above a size line belong to another definition
            continue;
        }
        QString rest = stripComment(line).simplified();
        QString x, y;
        if (rest.isEmpty())
            continue;
        rest = takeFirstItem(rest, x);
        // Lines with one item are skipped and items past the second are ignored; text that is not
        // a number reads as 0 through QString::toInt.
        if (rest.isEmpty()) // fewer than two items
            continue;
        takeFirstItem(rest, y);
        points.append(QPoint(x.toInt(), y.toInt()));
    }
    return true;
}
