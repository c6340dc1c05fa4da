// Feeds arbitrary bytes, as a line from the Stars server, to the message parser and the
// wire helpers that read outside text.
#include "fuzz/FuzzSupport.h"
#include "network/AMsg.h"
#include "network/StarsWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silenceQt();
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    AMsg m;
    m.parse(line);
    int pos = 0;
    while (pos < line.size()) // every call moves pos on
        nextStarsItem(line, pos);
    StarsWire::keyIndex(line, 3);
    StarsWire::portOf(line);
    return 0;
}
