#include "imaging/FrameStack.h"
#include "imaging/TiffData.h"
#include <utility>

FrameStack::~FrameStack()
{
    clear();
}

void FrameStack::append(std::unique_ptr<TiffData> frame)
{
    if (frame)
        frames.append(frame.release());
}

void FrameStack::clear()
{
    // Emptied first: nothing reads a frame through the stack while it goes.
    const QList<TiffData *> gone = std::exchange(frames, {});
    qDeleteAll(gone);
}
