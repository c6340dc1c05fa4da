#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Small helpers shared by the tests.
namespace TestSupport
{
// Writes text to a file; returns false when it cannot be written.
bool writeTextFile(const QString &path, const QByteArray &contents);
// The lines of a text file without the empty one after its last line feed; empty when it
// cannot be read.
QStringList linesOf(const QString &path);
} // namespace TestSupport
