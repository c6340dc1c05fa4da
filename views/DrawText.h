#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>

class QPainter;
class QMouseEvent;

// Text drawing of the displays: text fitted into a rectangle, rows of fitted texts, rotated
// text and a small hand-drawn check box. Operations that take a rectangle normalise it in
// place (negative sizes made positive), so the caller's rectangle changes.
class DrawText : public QObject
{
    Q_OBJECT
  public:
    explicit DrawText(QObject *parent = nullptr);

    QList<QRectF> drawnRects;
    QColor boxBorderColor = QColor(0, 220, 220);
    QColor boxOnColor = QColor(170, 255, 170);
    QColor boxOffColor = QColor(140, 180, 140);
    QColor labelColor = QColor(Qt::black);

    // fit == 1 fits the font to the rectangle (capped by maxPointSize when positive) and
    // returns the text's box measured at 10 points; otherwise the font is used as given and
    // an empty rectangle is returned.
    QRectF drawTextInRect(QPainter *p, QRectF &rect, QFont font, int flags, int fit, QString text,
                          double maxPointSize);
    // Rotated by angle degrees (clockwise on screen) in a box of the rectangle's size centred
    // on its corner point.
    QRectF drawRotatedText(QPainter *p, double angle, QRectF &rect, QFont font, int flags, int fit,
                           QString text, double maxPointSize, bool background, QColor backgroundColor);
    double fitFontSize(QPainter *p, QRectF &rect, QFont font, int flags, QString text);
    QRectF measureText(QPainter *p, QRectF &rect, QFont &font, int flags, int fit, QString text);
    void drawTextRows(QPainter *p, QRectF &rect, double dx, double dy, QFont &font, int flags, int fit,
                      QStringList texts, double maxPointSize);
    void drawLabelValueRows(QPainter *p, QRectF &rect, double dx, double dy, QFont &font, QStringList labels,
                            QStringList values, double maxPointSize);
    void drawBox(QPainter *p, bool on, QString label, int x, int width, int y, int size);
    bool isInBox(QMouseEvent *e, int x, int y, int size);
    bool overlapsDrawn(QRectF &rect);
    void addDrawnRect(const QRectF &rect);

  private:
    double commonRowSize(QPainter *p, QRectF &rect, QFont &font, const QStringList &texts);
};
