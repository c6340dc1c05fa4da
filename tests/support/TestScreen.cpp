#include "support/TestScreen.h"
#include <QDir>
#include <QTemporaryFile>

namespace TestScreen
{
void use(int width, int height)
{
    // Lives until the program ends: the platform reads it when the application starts.
    static QTemporaryFile config(QDir::tempPath() + QStringLiteral("/quorvex-screen-XXXXXX.json"));
    if (!config.open())
        return;
    config.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(width)
                     .arg(height)
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}
} // namespace TestScreen
