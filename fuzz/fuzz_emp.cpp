// Feeds arbitrary text to the energy-shift map reader: header, checks and values, then
// writes what was read back out through the writer.
#include "analysis/Analyzed2DRes.h"
#include "calibration/EMPFile.h"
#include "fuzz/FuzzSupport.h"
#include <QTextStream>

namespace
{
// Maps the reader accepts can be far larger; the fuzzer keeps to ones it can run quickly.
constexpr qint64 MaxFuzzCells = qint64(1) << 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = fuzz::scratchPath("emp");
    fuzz::silenceQt();
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextStream in(text);
    const EMPHeader h = EMPFile::readHeader(in);
    // The reading edge alternates between the file's own and another one.
    const double e0 = size % 2 ? h.stdEdgeEnergy : 7112.0;
    const qint64 at = in.pos();
    const qint64 bytesLeft = text.size() - (at >= 0 ? at : 0);
    if (!h.valid || !EMPFile::usable(h, e0, bytesLeft, nullptr) || qint64(h.width) * h.height > MaxFuzzCells)
        return 0;
    AnalyzeCond c;
    c.set(h.width, h.height, qBound(0, h.binHalfWidth, h.width), qBound(0, h.binHalfHeight, h.height),
          QRectF(0, 0, h.width, h.height), -1, -1);
    Analyzed2DRes map;
    map.setAnalyzeCond(c);
    EMPFile::readValues(in, h, e0, map);
    EMPFile::WriteInfo info;
    info.stdEdgeEnergy = e0;
    info.spacing = h.spacing;
    EMPFile::write(path, map, info);
    return 0;
}
