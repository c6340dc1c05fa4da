// Feeds arbitrary text to the error-point file reader through a scratch file.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = fuzz::scratchPath("errpoints");
    fuzz::silenceQt();
    if (!fuzz::writeInput(path, data, size))
        return 0;
    ErrPoints e;
    e.load(path, size % 2 == 0);
    e.contains(3, 4);
    return 0;
}
