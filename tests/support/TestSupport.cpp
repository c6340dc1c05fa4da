#include "TestSupport.h"
#include <QFile>

namespace TestSupport {
bool writeTextFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(contents) == contents.size();
}
}
