#pragma once
#include <QString>
#include <QtGlobal>

// Writes unsigned 16-bit sample buffers as uncompressed one-sample grey TIFF files.
// Stateless; callers make a local one per call.
class TiffWriter
{
  public:
    // data: height rows of width samples. True only when the whole file was written; a
    // failed write leaves no file behind (and an older file of that name untouched).
    bool writeTiff16(const QString &fileName, int width, int height, const quint16 *data);
    bool writeUniformTiff(const QString &fileName, int width, int height, quint16 value);
    bool writeFlatTiff(const QString &fileName, int width, int height);
    bool writeDarkTiff(const QString &fileName, int width, int height);
};
