#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

class TiffData;

// Small image files written with libtiff directly (not with the program's writer), so the
// readers are checked against an independent producer.
namespace TiffFixtures
{
struct TiffLayout {
    int width = 4;
    int height = 3;
    int bitsPerSample = 16;
    int samplesPerPixel = 1;
    bool tiled = false;
    bool bigEndian = false;
    double exposureSeconds = -1; // < 0: no EXIF directory
};
// Samples are taken from values (row after row, cycling); for 16-bit images only.
bool writeTiff(const QString &path, const TiffLayout &layout, const QVector<quint16> &values);
// A "IM" raw image: 64-byte header, comment, little-endian rows of 2 or 4 bytes.
QByteArray imFile(int width, int height, int xOffset, int yOffset, const QByteArray &comment,
                  const QVector<quint32> &values, int bytesPerSample);
bool writeBytes(const QString &path, const QByteArray &bytes);
// A 16-bit frame filled in memory from values (row after row, cycling; zeros when empty),
// with its value range set. The caller owns it.
TiffData *u16Frame(int w, int h, const QVector<quint16> &values);
} // namespace TiffFixtures
