#pragma once
#include "core/Spectrum.h"
#include "views/ChCoord.h"
#include "views/DispA.h"

// Profile of one image row (horizontal: positions along the width, values upward) or column
// (vertical: values along the width, positions upward) with a cursor line. The profile fills
// the widget between its bounds.
class CrossSView : public DispA
{
    Q_OBJECT
  public:
    explicit CrossSView(QWidget *parent = nullptr);

    ChCoord plotCoord;
    Spectrum profile;
    qint32 vertical = 0;
    qint32 cursor = 0;

  private slots:
    void draw(QPainter *p);
};
