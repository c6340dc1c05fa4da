#pragma once
#include <QByteArray>
#include <QString>

// Process-wide values written by the GUI thread at start-up, read everywhere afterwards.

class ColorBar;

extern QString BatchRoot; // folder of batch files
extern QString DataRoot;  // folder of data files, "$DataRoot$" in batch lines
extern bool ShowAnalyzer2Button;
extern int DefaultImageFormat;    // QImage::Format_Grayscale8
extern ColorBar *CurrentColorBar; // set by the main window; never dereferenced in core

// First step of start-up: folders, flags, colour tables, batch keyword tables.
void initGlobals();

// One debug line: the text and the local time "yyMMdd hh:mm:ss.zzz".
void debugLog(const QString &text);

// Value after key in a header of key=value items, up to the delimiter (or to the end
// when no delimiter follows); def when the key is absent.
QString headerValue(const QByteArray &header, const QString &key, char delimiter, const QString &def);
