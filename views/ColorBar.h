#pragma once
#include "core/ColorWindow.h"
#include "core/Globals.h"
#include "views/DispA.h"
#include "views/DrawText.h"
#include <QPixmap>

// Vertical colour scale and, at the same time, the colour mapping through which images are
// rendered: a table (grey 24 or hot 13) stretched between two cursors, labelled with the value
// range of the shown image. The bar draws itself into a 20 x 600 pixmap stretched over the
// widget. Renderers on other threads use the published ColorWindow, never the bar itself.
class ColorBar : public DispA
{
    Q_OBJECT
  public:
    explicit ColorBar(QWidget *parent = nullptr);
    ~ColorBar() override;

    DrawText drawText;
    qint32 format = DefaultImageFormat;
    QPixmap pixmap;
    bool dragging = false;
    double *activeCursor = &lowerCursor;
    double lowerCursor = 0;
    double upperCursor = 1;
    double minValue = 0;
    double maxValue = 1;

    // The table entry of a normalised value through the cursors; returns out advanced.
    uchar *colorBytes(double x, uchar *out) const { return window().colorBytes(x, out); }
    QColor colorOfValue(double x) const;
    // The bar's format and cursors as a value.
    ColorWindow window() const;
    // Makes the bar's window the one that renderers on every thread use. paintCBar does it
    // for CurrentColorBar; call it (or paintCBar) once after making a bar current.
    void publish() const;

  signals:
    void cBarUpdated();
    void cBarUpdating();

  public slots:
    // Redraws the scale after a change of cursors, format or value range.
    void paintCBar();

  private slots:
    void draw1(QPainter *p);
    void onMouseMoved();
    void onMousePressed();
    void onMouseReleased();
    QColor colorOfH(int h);

  private:
    bool cursorFraction(double &f) const;
};
