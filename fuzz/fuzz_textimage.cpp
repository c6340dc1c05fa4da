// Feeds arbitrary bytes to one image reader through a scratch file.
#include "imaging/TiffData.h"
#include <QFile>
#include <QtGlobal>
#include <tiffio.h>
#include <unistd.h>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

const ErrPoints &list()
{
    static ErrPoints l = [] {
        ErrPoints e;
        e.inUse = true;
        e.points = {QPoint(0, 0), QPoint(1, 1), QPoint(2, 1), QPoint(65535, 3), QPoint(-5, 2)};
        return e;
    }();
    return l;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QString("/tmp/quorvex-fuzz-textimage-%1").arg(getpid());
    static bool init = [] {
        qInstallMessageHandler(quiet);
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)init;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    TiffData d;
    if (d.readCTImg(path) && d.makeImage(ColorWindow())) {
        for (int y = -1; y <= d.height; y += qMax(1, d.height / 3))
            d.boxSum(d.width / 2, y, 2, 2);
    }
    return 0;
}
