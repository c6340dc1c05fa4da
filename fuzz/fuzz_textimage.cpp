// Feeds arbitrary bytes to one image reader through a scratch file.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = fuzz::scratchPath("textimage");
    fuzz::silenceQt();
    fuzz::silenceTiff();
    if (!fuzz::writeInput(path, data, size))
        return 0;
    TiffData d;
    if (d.readCTImg(path) && d.makeImage(ColorWindow()))
        fuzz::probeBoxSums(d);
    return 0;
}
