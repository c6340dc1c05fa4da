/*
 * Keeps the last mouse events of a display widget for handlers that read them after a
 * parameterless signal. Every move, press or release first shifts pos into prevPos and takes the
 * new position, button and modifiers. Press and release also copy these into their own fields.
 * mouseMode folds a button and modifiers into one mode number.
 */
#include "views/MouseC.h"
#include <QMouseEvent>

MouseC::MouseC(QObject *parent) : QObject(parent) {}

static QPoint truncPos(QMouseEvent *e)
{
    const QPointF p = e->position();
    return QPoint(int(p.x()), int(p.y()));
}

void MouseC::recordMove(QMouseEvent *e)
{
    prevPos = pos;
    pos = truncPos(e);
    // Qt reports no button for move events, so button is 0 while dragging; handlers that need the
    // dragging button read pressButton instead.
    button = int(e->button());
    modifiers = int(e->modifiers());
}

void MouseC::recordPress(QMouseEvent *e)
{
    recordMove(e);
    pressPos = pos;
    pressed = true;
    pressButton = button;
    pressModifiers = modifiers;
}

void MouseC::recordRelease(QMouseEvent *e)
{
    recordMove(e);
    releasePos = pos;
    pressed = false;
    releaseButton = button;
    releaseModifiers = modifiers;
}

void MouseC::recordDoubleClick(QMouseEvent *e)
{
    // A double click leaves pos and prevPos as they were.
    dClickPos = truncPos(e);
    dClickButton = button = int(e->button());
    dClickModifiers = modifiers = int(e->modifiers());
}

int MouseC::mouseMode(int button, int modifiers)
{
    int base;
    if (button == Qt::LeftButton)
        base = 0;
    else if (button == Qt::RightButton)
        base = 8;
    else
        return 16;
    const bool s = modifiers & Qt::ShiftModifier;
    const bool c = modifiers & Qt::ControlModifier;
    const bool a = modifiers & Qt::AltModifier;
    // Index by (Shift, Ctrl, Alt) bits into the order of the mode table.
    static const int order[8] = {0, 1, 2, 4, 3, 5, 6, 7};
    // Example: the right button with Shift and Ctrl gives index 3, order[3] is 4, so the mode is 8
    // + 4 = 12.
    return base + order[(s ? 1 : 0) | (c ? 2 : 0) | (a ? 4 : 0)];
}
