#pragma once
#include "views/DispA.h"

class QImage;

// Shows an image computed by another panel through a view rectangle (image pixels) with wheel
// zoom, and reports the image position under the cursor. The image is not owned.
class ProcDispA : public DispA
{
    Q_OBJECT
  public:
    explicit ProcDispA(QWidget *parent = nullptr);

    QImage *image = nullptr;
    double viewX = 0, viewY = 0, viewW = 0, viewH = 0;

    // Stores the pointer only; the caller repaints.
    void setImage(QImage *img) { image = img; }
    void resetView();

  signals:
    void mouseMoved(double x, double y);

  private slots:
    void drawOnScreen(QPainter *p);
    void onMousePressed();
    void onMouseReleased();
    void onMouseMoved();
    void onWheelMoved();
};
