#pragma once
#include "views/DispA.h"
#include <QImage>
#include <QString>
#include <vector>

class TiffData;
class Analyzed2DRes;

// A mask of image points read from a point-mask file.
struct PointMask {
    qint32 kind = 0;
    qint32 width = 0;
    qint32 height = 0;
    std::vector<uchar> bits; // width x height cells, 0 or 1, row by row

    // mode 0: replace, 1: clear cells whose value is 0, 2: set cells whose value is not 0.
    bool loadPointMask(const QString &fileName, int mode);
};

// The main window's image view: the display image of one frame, or a result map, drawn
// through a view window given in image pixels; wheel zoom, Shift-drag pan, rubber-band
// selection and Ctrl-band zoom. Owns neither the frame, nor its image, nor the map.
class ImgDispA : public DispA
{
    Q_OBJECT
  public:
    explicit ImgDispA(QWidget *parent = nullptr);

    // Bands larger than this (in pixels) are not copied by visibleImage.
    static constexpr qint64 MaxVisiblePixels = qint64(1) << 28;

    TiffData *data = nullptr;
    // Set by showData; null means no frame. The pixels are always taken from the frame,
    // whose display image is replaced when it is re-rendered.
    QImage *image = nullptr;
    bool showOverLayer = false;
    Analyzed2DRes *overLayer = nullptr;
    double viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    bool selecting = false;
    bool areaSelected = false;
    double selX = 0, selY = 0, selW = 0, selH = 0;
    double oldSelX = 0, oldSelY = 0, oldSelW = 0, oldSelH = 0;
    bool resetMax = false;

    // Shows a frame; null shows none (and forgets the frame).
    void showData(TiffData *d);
    QImage *currentImage();
    QImage visibleImage();
    bool inSelectedArea(int x, int y) const;

    // Copies a frame's value range into its colour bar and repaints the bar.
    static void updateColorBar(TiffData *frame);

  signals:
    void mouseMoved(double x, double y);
    void mouseDragged(double x, double y);
    void newAreaSelected();
    void mouseRPressed();

  public slots:
    void drawImage(QPainter *p);
    void resetImageViewWindow();
    void setShowOverLayer(bool f) { showOverLayer = f; }
    void setSelectedArea(int x1, int y1, int x2, int y2);
    void setViewWAsSelectedArea();
    void recallOldSelectedArea();
    void setResetMax(bool f) { resetMax = f; }
    // Moves the cursor to an exact image position: receivers of mouseMoved get (x, y)
    // itself, not a position rounded through screen pixels.
    void setRealMousePos(double x, double y);

  private slots:
    void onMousePressed();
    void onMouseReleased();
    void onMouseMoved();
    void onWheelMoved();

  private:
    QImage *frameImage() const;
    double imageX(double px) const;
    double imageY(double py) const;
    int pressMode() const;
    bool exactPending = false;
    double exactX = 0, exactY = 0;
};
