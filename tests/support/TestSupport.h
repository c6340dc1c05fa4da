#pragma once
#include <QString>
#include <QTemporaryDir>

// Small helpers shared by the tests.
namespace TestSupport {
// Writes text to a file; returns false when it cannot be written.
bool writeTextFile(const QString &path, const QByteArray &contents);
}
