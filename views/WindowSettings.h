#pragma once
#include <QString>

class QWidget;

// Geometry and visibility of a window under a group of the program's settings.
void saveWindowSettings(QWidget *w, const QString &group, bool popUp);
void restoreWindowSettings(QWidget *w, const QString &group, bool &popUp);

void applyStyleSheet(QWidget *w, const QString &sheet);

// Lets every push button below root be as narrow as its text (the style's 80-pixel minimum
// for text buttons made the main window wider than a 1280-pixel screen), and as wide as
// its text where a fixed minimum or maximum was smaller. Call after the texts are set
// (translated).
void fitButtonsToTexts(QWidget *root);
