#pragma once
#include "core/ColorMaps.h"
#include <QImage>
#include <cmath>
#include <cstring>

// The colour settings of a colour bar as a value: table format and the two cursors that
// stretch the table over part of the normalised range. Renderers on other threads work on
// such a copy, never on the live bar.
struct ColorWindow {
    int format = QImage::Format_Grayscale8;
    double lowerCursor = 0.0;
    double upperCursor = 1.0;

    // Writes the table entry of normalised value x (1 byte grey, 3 bytes hot) and returns
    // out advanced past it.
    inline uchar *colorBytes(double x, uchar *out) const
    {
        double g = (x - lowerCursor) / (upperCursor - lowerCursor);
        if (lowerCursor == upperCursor) // a threshold: above the cursor is the top entry
            g = x > lowerCursor ? 1.0 : 0.0;
        if (g < 0)
            g = 0;
        else if (g > 1)
            g = 1;
        if (format == QImage::Format_RGB888) {
            std::memcpy(out, hotColor(g), 3);
            return out + 3;
        }
        *out = *greyColor(g);
        return out + 1;
    }
    QColor colorOfValue(double x) const
    {
        uchar b[3];
        colorBytes(x, b);
        if (format == QImage::Format_RGB888)
            return QColor(b[0], b[1], b[2]);
        return QColor(b[0], b[0], b[0]);
    }
};

// Snapshot of the program-wide colour bar's window, published by the bar in the GUI thread
// and read (as a copy, under a lock) by renderers in any thread.
ColorWindow currentColorWindow();
void publishColorWindow(const ColorWindow &w);
