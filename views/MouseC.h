#pragma once
#include <QObject>
#include <QPoint>

class QMouseEvent;

// Mouse state of one display widget: positions in widget pixels (cut toward zero), buttons
// and keyboard modifiers of the last events. Receivers of the widget's parameterless mouse
// signals read it back from here.
class MouseC : public QObject
{
    Q_OBJECT
  public:
    explicit MouseC(QObject *parent = nullptr);

    QPoint prevPos;
    QPoint pos;
    QPoint pressPos;
    QPoint releasePos;
    QPoint dClickPos;
    bool pressed = false;
    qint32 button = 0;
    qint32 pressButton = 0, releaseButton = 0, dClickButton = 0;
    qint32 modifiers = 0;
    qint32 pressModifiers = 0, releaseModifiers = 0, dClickModifiers = 0;
    double wheelSteps = 0;
    double zoomFactor = 0;

    void recordMove(QMouseEvent *e);
    void recordPress(QMouseEvent *e);
    void recordRelease(QMouseEvent *e);
    void recordDoubleClick(QMouseEvent *e);

    // 0..7 for the left button, 8..15 for the right one (none, Shift, Ctrl, Alt, Shift+Ctrl,
    // Shift+Alt, Ctrl+Alt, all three); 16 for any other button or none.
    static int mouseMode(int button, int modifiers);
};
