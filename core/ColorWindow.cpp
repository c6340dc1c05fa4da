/*
 * Holds one ColorWindow behind a mutex; the bar publishes a copy and each renderer reads a copy.
 */
#include "core/ColorWindow.h"
#include <QMutex>

namespace
{
QMutex windowLock;
ColorWindow window;
} // namespace

ColorWindow currentColorWindow()
{
    QMutexLocker l(&windowLock);
    return window;
}

void publishColorWindow(const ColorWindow &w)
{
    QMutexLocker l(&windowLock);
    window = w;
}
