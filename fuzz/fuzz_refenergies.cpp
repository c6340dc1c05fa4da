// Energy reference files and file names: any bytes must be read without a crash, and no
// energy may come out as NaN or infinity.
#include "core/NumberText.h"
#include "fuzz/FuzzSupport.h"
#include "imaging/FileEnergy.h"
#include <QTextStream>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
void checkFinite(double e)
{
    // abort turns a NaN or infinite energy into a crash that the fuzzer reports as a finding.
    if (!std::isfinite(e))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silenceQt();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = QString::fromUtf8(bytes);
    // Column 1 is read with the "Offset" marker, and columns 0 and 3 without it. A new stream on
    // each pass starts every read at the beginning of the text.
    for (int column : {0, 1, 3}) {
        QTextStream in(text.toUtf8());
        for (double e :
             FileEnergy::readRefEnergies(in, column == 1 ? QStringLiteral("Offset") : QString(), column))
            checkFinite(e);
    }
    // Three name patterns, each tried on the whole input text as a file name.
    static const QStringList patterns{QStringLiteral("(\\d|)\\d\\d\\d\\d_\\d\\d\\d\\d"),
                                      QStringLiteral("\\d\\d_\\d\\d\\d\\d\\d\\dKeV"),
                                      QStringLiteral("\\d\\d\\d\\d\\.\\d")};
    for (const QString &p : patterns)
        checkFinite(FileEnergy::energyByName(text, p, 1000, 7));
    FileEnergy::CalcParams c;
    // start, end and num come from fixed slices of the same text (12, 12 and 6 characters), so one
    // input drives every reader here.
    c.start = NumberText::finiteOf(text.left(12));
    c.end = NumberText::finiteOf(text.mid(12, 12));
    c.num = NumberText::intOf(text.mid(24, 6));
    for (int unit = 0; unit < 4; ++unit) {
        c.unit = unit;
        for (bool even : {false, true}) {
            c.evenInEnergy = even;
            // Indices 0, 1 and 999 cover the first point, the next one and an index far past a
            // small num.
            for (int i : {0, 1, 999})
                checkFinite(FileEnergy::energyByNumber(i, c));
        }
    }
    return 0;
}
