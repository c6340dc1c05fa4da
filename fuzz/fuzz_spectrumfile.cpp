// Spectrum files of either form: any bytes must read without a crash, normalise to finite
// results, and write back as text.
#include "core/XafsSpectrum.h"
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static bool once = (qInstallMessageHandler(quiet), true);
    (void)once;
    const QString path = dir.filePath(QStringLiteral("fuzz.dat"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();

    for (int kind : {0, 1}) {
        XafsSpectrum x;
        x.fitKind = kind;
        if (!x.load(path))
            continue;
        if (!std::isfinite(x.midx) || !std::isfinite(x.dMut))
            std::abort();
        QByteArray text;
        x.toText(text, true);
        x.findMidPoint(0.3);
        x.findEShift(x, 10, 1, 0.1);
    }
    return 0;
}
