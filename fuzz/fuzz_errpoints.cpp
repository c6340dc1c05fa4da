// Feeds arbitrary text to the error-point file reader through a scratch file.
#include "imaging/ErrPoints.h"
#include <QFile>
#include <unistd.h>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QString("/tmp/quorvex-fuzz-errpoints-%1").arg(getpid());
    static bool init = (qInstallMessageHandler(quiet), true);
    (void)init;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    ErrPoints e;
    e.load(path, size % 2 == 0);
    e.contains(3, 4);
    return 0;
}
