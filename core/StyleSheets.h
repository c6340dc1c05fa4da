#pragma once
#include <QColor>
#include <QList>
#include <QString>

// The background colour of a widget style sheet, held as
// "background-color: rgb(r, g, b);". applyStyleSheet (it needs a widget) is in
// views/WindowSettings.h.

bool hasBackgroundColor(const QString &sheet);
// The three values after the declaration's prefix (0 for a missing or bad item);
// empty when the sheet holds no background declaration.
QList<int> backgroundRgb(const QString &sheet);
// Invalid when the sheet has no declaration or a value lies outside 0..255.
QColor backgroundColor(const QString &sheet);
QString backgroundStyle(const QList<int> &v);
QString backgroundStyleOf(const QColor &c);
int clamp255(int i);
QString scaleBackground(const QString &sheet, double factor);
