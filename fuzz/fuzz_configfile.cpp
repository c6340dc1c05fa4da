// Configuration files and the line helpers under every text reader: any bytes must be
// read without a crash, and the item loops must end.
#include "core/ConfigParams.h"
#include "core/TextItems.h"
#include "fuzz/FuzzSupport.h"
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One directory serves the whole process, and its file is rewritten for each input.
    static QTemporaryDir dir;
    fuzz::silenceQt();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    const QString path = dir.filePath(QStringLiteral("fuzz.cfg"));
    if (!fuzz::writeInput(path, data, size))
        return 0;
    ConfigParams c;
    c.readFile(path);
    // Reads back a key the file may never set, so the missing-key path is also exercised.
    c.allValues(QStringLiteral("batch"));

    const QString text = QString::fromUtf8(bytes);
    // Each take loop ends only when rest becomes empty, so a helper that fails to consume input
    // hangs here, where the fuzzer can see it.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString rest = line, item;
        while (!rest.isEmpty())
            rest = takeFirstItem(rest, item);
        rest = line;
        while (!rest.isEmpty())
            rest = takeCsvItem(rest, item);
        rest = line;
        while (!rest.isEmpty())
            rest = takeCsvItemSimple(rest, item);
        splitItems(line);
        // cutContinuation and takeComment work on the copy l, and takeComment sees l as
        // cutContinuation left it.
        QString l = line;
        cutContinuation(l);
        withoutContinuation(line);
        takeComment(l);
        addThousandsSeparators(line);
        isNumber(line);
        takeFieldAfter(line, QStringLiteral("="), item, QStringLiteral(","));
    }
    return 0;
}
