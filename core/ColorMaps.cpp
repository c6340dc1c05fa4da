/*
 * Builds the grey and hot colour tables while compiling and looks colours up in them. Normalised
 * values are scaled to a table index and clamped, and integer indices are clamped directly. The
 * file also keeps the curve colour list. It sizes and wraps 8-bit image buffers whose scan lines
 * are padded to a multiple of 4 bytes.
 */
#include "core/ColorMaps.h"
#include <cmath>

QList<QColor> ListColors;

namespace
{
constexpr std::array<uchar, 256> buildGrey()
{
    std::array<uchar, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = uchar(i);
    return t;
}

constexpr std::array<uchar, 768 * 3> buildHot()
{
    std::array<uchar, 768 * 3> t{};
    size_t k = 0;
    // Entries 0..255 ramp red up, 256..510 ramp green and 511..765 ramp blue, and entry i starts
    // at byte 3*i.
    for (int v = 0; v <= 255; ++v, k += 3)
        t[k] = uchar(v); // (v, 0, 0)
    for (int g = 1; g <= 255; ++g, k += 3) {
        t[k] = 255;
        t[k + 1] = uchar(g);
    }
    for (int b = 1; b <= 255; ++b, k += 3) {
        t[k] = t[k + 1] = 255;
        t[k + 2] = uchar(b);
    }
    for (; k < t.size(); ++k) // entry 766 once more white, and the padding of the block
        t[k] = 255;
    return t;
}

int clampIndex(double v, int hi)
{
    if (!(v > 0)) // NaN and negatives give the first entry
        return 0;
    if (v >= hi)
        return hi;
    return int(v);
}
} // namespace

static_assert(buildHot()[3 * 383 + 1] == 128 && buildHot()[3 * 766 + 2] == 255);
// Built while compiling, so a renderer on a loader thread never sees a half-built table.
std::array<uchar, 256> GreyTable = buildGrey();
std::array<uchar, 768 * 3> HotTable = buildHot();

void makeColorTables()
{
    const int rgb[9][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 200, 0}, {255, 0, 200},
                           {200, 255, 0}, {200, 0, 255}, {0, 255, 200}, {0, 200, 255}};
    for (const auto &c : rgb)
        ListColors << QColor(c[0], c[1], c[2]);
}

uchar *greyColor(double x)
{
    // Example: x = 0.5 gives trunc(128.0), entry 128; x = 1.0 gives 256, clamped to 255.
    return GreyTable.data() + clampIndex(std::trunc(x * 256.0), 255);
}
uchar *hotColor(double x)
{
    // Example: x = 0.5 gives entry 383, which is (255, 128, 0) as the static_assert checks; x =
    // 1.0 and above land on the white entry 766.
    return HotTable.data() + 3 * clampIndex(std::trunc(x * 766.0), 766);
}
uchar *greyColorAt(int i)
{
    return GreyTable.data() + (i < 0 ? 0 : i > 255 ? 255 : i);
}
uchar *hotColorAt(int i)
{
    return HotTable.data() + 3 * (i < 0 ? 0 : i > 766 ? 766 : i);
}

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
    // Indices wrap around the list: with nine colours, i = 10 gives the second one.
    return ListColors.at(i % ListColors.size());
}

int roundUpTo4(int n)
{
    // Example: 5 grey pixels take 5 bytes, rounded up to 8; 5 RGB pixels take 15 bytes, rounded up
    // to 16.
    return (n + 3) / 4 * 4;
}
int bytesPerPixelOf(int format)
{
    return format == QImage::Format_RGB888 ? 3 : 1;
}
int bytesPerLine(int format, int width)
{
    return roundUpTo4(width * bytesPerPixelOf(format));
}

std::unique_ptr<uchar[]> newImageBuffer(int format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const qint64 size = qint64(height) * bytesPerLine(format, width);
    // The size is computed in 64 bits, so a large width times height cannot wrap before it is
    // checked against the limit of 2^31 bytes.
    if (size <= 0 || size > (qint64(1) << 31))
        return nullptr;
    return std::make_unique<uchar[]>(size_t(size));
}

std::unique_ptr<QImage> newImageOnBuffer(int format, uchar *buffer, int width, int height)
{
    if (format != QImage::Format_RGB888 && format != QImage::Format_Grayscale8)
        return nullptr;
    return std::make_unique<QImage>(buffer, width, height, bytesPerLine(format, width),
                                    QImage::Format(format));
}
