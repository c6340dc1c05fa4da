#pragma once
#include <QString>

class QWidget;

// Geometry and visibility of a window under a group of the program's settings.
void saveWindowSettings(QWidget *w, const QString &group, bool popUp);
void restoreWindowSettings(QWidget *w, const QString &group, bool &popUp);

void applyStyleSheet(QWidget *w, const QString &sheet);
