#pragma once
#include <QString>
#include <QStringList>

// How the command executor reads the arguments of an execution command. A missing argument
// arrives as the empty text and is never an error.
namespace ExecArgs
{
// Decimal 32-bit integer; 0 for anything else (2.5, abc, out of range, empty).
int toInt(const QString &arg);
// Double with a point as separator whatever the locale; 0 for no number. Non-finite values
// count as no number, so they never reach a field, a colour bar or a file.
double toNumber(const QString &arg);
// On exactly when the argument reads as the integer 1 ("01" too; "on", "true", "2" are off).
bool toSwitch(const QString &arg);
// The mode word of the load commands: "NEW" in any case replaces the stack.
bool isNewMode(const QString &arg);
// Plain files of folder (no folders, hidden or system files) matching one of the wildcard
// patterns without regard to case, sorted by name without regard to case, each given as the
// folder text with the name appended directly. No patterns match every file; the empty
// folder text names the working folder. A folder that is missing, is no folder or cannot be
// listed gives an empty list, as does a folder without a match; each writes a debug line why.
QStringList filesOfPattern(const QString &folder, const QStringList &patterns);
} // namespace ExecArgs
