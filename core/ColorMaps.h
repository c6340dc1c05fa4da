#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <array>
#include <memory>

// Colour tables through which every frame and result map is rendered, and the
// 8-bit image buffers (scan lines padded to 4 bytes) that the renderers fill.

using ColorMapFn = uchar *(*)(double x);

extern QList<QColor> ListColors;            // curve colours of the spectrum plot
extern std::array<uchar, 256> GreyTable;    // entry i is the grey level i
extern std::array<uchar, 768 * 3> HotTable; // 767 RGB entries black-red-yellow-white (0..766)

// Appends the nine curve colours (the two tables are ready before main).
void makeColorTables();

uchar *greyColor(double x); // entry floor(x*256) of the grey table, clamped; NaN -> 0
uchar *hotColor(double x);  // entry floor(x*766) of the hot table, clamped; NaN -> 0
uchar *greyColorAt(int i);
uchar *hotColorAt(int i);
ColorMapFn colorMapOf(int imageFormat); // hot for RGB888 (13), grey for Grayscale8 (24), else null
QColor listColor(int i);

int roundUpTo4(int n);
int bytesPerPixelOf(int format);
int bytesPerLine(int format, int width);
// Zero-filled buffer of height * bytesPerLine bytes; null when not positive.
std::unique_ptr<uchar[]> newImageBuffer(int format, int width, int height);
// Image over the caller's buffer (no copy), to go before the buffer; null for formats other
// than 24 and 13.
std::unique_ptr<QImage> newImageOnBuffer(int format, uchar *buffer, int width, int height);
