#include "batch/ExecArgs.h"
#include "core/NumberText.h"
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace ExecArgs
{

int toInt(const QString &arg)
{
    return NumberText::intOf(arg);
}

double toNumber(const QString &arg)
{
    const double v = NumberText::doubleOf(arg);
    if (!std::isfinite(v)) {
        qDebug() << "batch argument" << arg << "is not a finite number; 0 is used";
        return 0;
    }
    return v;
}

bool toSwitch(const QString &arg)
{
    return toInt(arg) == 1;
}

bool isNewMode(const QString &arg)
{
    return arg.toUpper() == QLatin1String("NEW");
}

QStringList filesOfPattern(const QString &folder, const QStringList &patterns)
{
    // Looked at without its trailing separators, so that a plain file given as "a.tif/" is
    // named as a file and not as a missing folder.
    QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QFileInfo where(path);
    if (!where.exists()) {
        qDebug() << "No such folder for the file pattern:" << folder;
        return {};
    }
    if (!where.isDir()) {
        qDebug() << "Not a folder for the file pattern:" << folder;
        return {};
    }
    // An unreadable folder lists as empty, which would read as "nothing matched".
    if (!where.isReadable()) {
        qDebug() << "Can not list the folder for the file pattern:" << folder;
        return {};
    }
    QDir dir(folder);
    // Without QDir::CaseSensitive the name filters match regardless of case.
    const QStringList names =
        dir.entryList(patterns, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty())
        qDebug() << "No file matches" << patterns << "in" << folder;
    QStringList list;
    list.reserve(names.size());
    for (const QString &n : names)
        list << folder + n;
    return list;
}

} // namespace ExecArgs
