#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Analyzer;

// Small helpers shared by the tests.
namespace TestSupport
{
// Writes text to a file; returns false when it cannot be written.
bool writeTextFile(const QString &path, const QByteArray &contents);
// The lines of a text file without the empty one after its last line feed; empty when it
// cannot be read.
QStringList linesOf(const QString &path);
// The panel in its 2-D mode with only the mid-point edge shift enabled.
void onlyDEdge(Analyzer *a);
} // namespace TestSupport
