#pragma once

// Gives the offscreen platform one screen of the given size (its free area, as a window
// manager reports it), for tests of how windows open. Call before the application exists.
namespace TestScreen
{
void use(int width, int height);
}
