#pragma once
#include "core/ColorWindow.h"
#include "imaging/ErrPoints.h"
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <limits>
#include <memory>

class ColorBar; // widget; only the gui library touches it

enum PixelType { TiffU16 = 0, RawU16 = 1, RawU32 = 2, Float32 = 3, NoData = 4 };

// The bad-pixel settings a read works with: a copy of the list and of the global switch,
// taken by the requester so a reader never sees them change half-way.
struct RepairSettings {
    ErrPoints list;           // points, size and in-use flag of the frame's own list
    bool globalInUse = false; // in-use flag of GlobalErrPoints (switches TIFF repair)
};

// One detector image in memory: rows of samples of one type, value range, energy,
// exposure time, alignment shift and an 8-bit display image. Never copied.
class TiffData
{
  public:
    TiffData();
    ~TiffData();
    TiffData(const TiffData &) = delete;
    TiffData &operator=(const TiffData &) = delete;

    // Refuse images above this many pixels before allocating (about 8192 x 8192).
    static constexpr qint64 MaxPixels = qint64(1) << 26;

    int displayFormat = QImage::Format_Grayscale8;
    QString fileName;
    qint16 bytesPerPixel = 2;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    ErrPoints *errPoints = nullptr; // not owned
    quint32 scanlineSize = 0;
    double minValue = std::numeric_limits<double>::max();
    double maxValue = -std::numeric_limits<double>::max();
    // Row pointers; the readers put every row of a frame in one owned block, rows added one
    // by one (memory frames) are owned row by row with the allocator of pixelType.
    QList<void *> rows;
    double energy = 0;
    ColorBar *colorBar = nullptr; // not owned; set by the owner in the GUI thread
    // Made when the frame is first shown (makeImage), not by the readers.
    std::unique_ptr<uchar[]> displayBuffer;
    std::unique_ptr<QImage> displayImage; // over displayBuffer: declared after it, goes first
    double exposureTime = 100;            // ms
    int shiftX = 0;
    int shiftY = 0;
    PixelType pixelType = NoData;

    void clear();

    // Reads an image file. In the GUI thread (dark frame) the lists and the colour bar are
    // read live; a loader passes the copies taken when its request was made.
    bool load(const QString &fileName, ErrPoints *errPs = nullptr);
    bool load(const QString &fileName, ErrPoints *errPs, const RepairSettings &repair);

    double value(int x, int y) const;
    void setValue(int x, int y, double v);
    double boxSum(int x, int y, int dx, int dy) const;
    double areaMean(const QRectF &rect) const;

    // Renders the display image through the program-wide colour window (or the given
    // snapshot); null when the image has no pixels.
    QImage *makeImage();
    QImage *makeImage(const ColorWindow &window);
    // Drops the display image (it is made again when the frame is shown next).
    void dropImage();

    // Readers; public so the loader, tests and fuzzers reach them directly.
    bool readTiff(const QString &fileName);
    quint64 readIMHeader(const QString &fileName);
    bool readIM(const QString &fileName);
    int readCTImgHeader(const QString &fileName);
    bool readCTImg(const QString &fileName);
    void repairErrPoints(const ErrPoints &list);
    double neighbourMean(int x, int y, const ErrPoints &list) const;

  private:
    bool loadWith(const QString &fileName, const RepairSettings &repair);
    void resetRange();
    void freeRows();
    // One uninitialised block for height rows of rowBytes each (the reader fills every byte);
    // false when it cannot be had.
    bool allocateRows(qint64 rowBytes);
    void *pixelBlock = nullptr; // owned (malloc) when the rows were allocated together
};

// The frames of a stack that its value at an energy comes from: the two around it (the end
// pairs beyond its ends), the only one of a single-frame stack, none (-1) of an empty stack.
struct StackPick {
    int lo = -1, hi = -1;
    double eLo = 0, eHi = 0;
    // The value at e from the box sums of frames lo and hi: 1 for an empty stack.
    double value(double e, double sLo, double sHi) const;
};
StackPick stackPick(const QList<TiffData *> &stack, double e);
// The stack's box sum around (x, y) at energy e, interpolated between its frames.
double stackValueAtEnergy(const QList<TiffData *> &stack, double e, int x, int y, int dx, int dy);
