#pragma once
#include "views/ChCoord.h"
#include "views/MouseC.h"
#include <QFrame>

class QPainter;

// Drawing surface of every display: clears itself to white, maps its coordinates to the
// widget and hands its painter out (first drawImage1 for the content, then drawImage2 for
// overlays). Mouse and wheel events are recorded in `mouse` and announced by parameterless
// signals.
class DispA : public QFrame
{
    Q_OBJECT
  public:
    explicit DispA(QWidget *parent = nullptr);

    bool zoomEnabled = true;
    bool panEnabled = true;
    ChCoord coord;
    MouseC mouse;

  signals:
    void drawImage1(QPainter *p);
    void drawImage2(QPainter *p);
    void mouseMoved0();
    void mousePressed0();
    void mouseReleased0();
    void mouseDoubleClicked0();
    void wheelMoved0();

  private slots:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

  public slots:
    void setScreenMousePos(int x, int y);
    void setRealMousePos(double x, double y);
};
