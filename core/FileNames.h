#pragma once
#include <QString>

// Names of output files derived from a given one.

QString replaceSuffix(const QString &fileName, const QString &suffix, bool keepOwn, bool absolute);
QString addFileNameTag(const QString &fileName, const QString &tag, bool absolute);
QString fileInSubFolder(const QString &fileName, const QString &subFolder);
// Creates the file's folder with all missing parents; false when it cannot be made.
bool ensureParentFolder(const QString &fileName);
