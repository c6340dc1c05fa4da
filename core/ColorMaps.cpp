#include "core/ColorMaps.h"
#include <cmath>

QList<QColor> ListColors;

namespace {
struct Tables {
    uchar grey[256];
    uchar hot[768 * 3];
    Tables()
    {
        for (int i = 0; i < 256; ++i)
            grey[i] = uchar(i);
        int k = 0;
        auto put = [&](int r, int g, int b) {
            hot[k++] = uchar(r);
            hot[k++] = uchar(g);
            hot[k++] = uchar(b);
        };
        for (int v = 0; v <= 255; ++v)
            put(v, 0, 0);
        for (int g = 1; g <= 255; ++g)
            put(255, g, 0);
        for (int b = 1; b <= 255; ++b)
            put(255, 255, b);
        put(255, 255, 255);   // 767 entries, 0..766
        put(255, 255, 255);   // padding of the 768 block
    }
};
// Built before any use (function-local static), so renderers on loader threads never see
// a half-built table.
Tables &tables()
{
    static Tables t;
    return t;
}

int clampIndex(double v, int hi)
{
    if (!(v > 0))   // NaN and negatives give the first entry
        return 0;
    if (v >= hi)
        return hi;
    return int(v);
}
}

void makeColorTables()
{
    const int rgb[9][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 200, 0}, {255, 0, 200},
                           {200, 255, 0}, {200, 0, 255}, {0, 255, 200}, {0, 200, 255}};
    for (const auto &c : rgb)
        ListColors << QColor(c[0], c[1], c[2]);
    tables();
}

uchar *greyColor(double x) { return tables().grey + clampIndex(std::trunc(x * 256.0), 255); }
uchar *hotColor(double x) { return tables().hot + 3 * clampIndex(std::trunc(x * 766.0), 766); }
uchar *greyColorAt(int i) { return tables().grey + (i < 0 ? 0 : i > 255 ? 255 : i); }
uchar *hotColorAt(int i) { return tables().hot + 3 * (i < 0 ? 0 : i > 766 ? 766 : i); }

ColorMapFn colorMapOf(int imageFormat)
{
    if (imageFormat == QImage::Format_RGB888)
        return hotColor;
    if (imageFormat == QImage::Format_Grayscale8)
        return greyColor;
    return nullptr;
}

QColor listColor(int i)
{
    if (ListColors.isEmpty())
        return QColor(0, 0, 0);
    if (i < 0)
        i = 0;
    return ListColors.at(i % ListColors.size());
}

int roundUpTo4(int n) { return (n + 3) / 4 * 4; }
int bytesPerPixelOf(int format) { return format == QImage::Format_RGB888 ? 3 : 1; }
int bytesPerLine(int format, int width) { return roundUpTo4(width * bytesPerPixelOf(format)); }

uchar *newImageBuffer(int format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const qint64 size = qint64(height) * bytesPerLine(format, width);
    if (size <= 0 || size > (qint64(1) << 31))
        return nullptr;
    return new uchar[size_t(size)]();
}

QImage *newImageOnBuffer(int format, uchar *buffer, int width, int height)
{
    if (format != QImage::Format_RGB888 && format != QImage::Format_Grayscale8)
        return nullptr;
    return new QImage(buffer, width, height, bytesPerLine(format, width), QImage::Format(format));
}
