#pragma once
#include <QColor>
#include <QList>
#include <QImage>

// Colour tables through which every frame and result map is rendered, and the
// 8-bit image buffers (scan lines padded to 4 bytes) that the renderers fill.

using ColorMapFn = uchar *(*)(double x);

extern QList<QColor> ListColors;   // curve colours of the spectrum plot

// Appends the nine curve colours and (re)builds the grey and hot tables.
void makeColorTables();

uchar *greyColor(double x);        // entry floor(x*256) of the grey table, clamped; NaN -> 0
uchar *hotColor(double x);         // entry floor(x*766) of the hot table, clamped; NaN -> 0
uchar *greyColorAt(int i);
uchar *hotColorAt(int i);
ColorMapFn colorMapOf(int imageFormat);   // hot for RGB888 (13), grey for Grayscale8 (24), else null
QColor listColor(int i);

int roundUpTo4(int n);
int bytesPerPixelOf(int format);
int bytesPerLine(int format, int width);
// Zero-filled buffer of height * bytesPerLine bytes (delete[] by the caller); null when not positive.
uchar *newImageBuffer(int format, int width, int height);
// Image over the caller's buffer (no copy); null for formats other than 24 and 13.
QImage *newImageOnBuffer(int format, uchar *buffer, int width, int height);
