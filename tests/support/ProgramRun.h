#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The real program, started as a child process by the end-to-end tests.
namespace ProgramRun
{
struct Result {
    bool finished = false;
    int exitCode = -1; // -1 also when it crashed or was killed
    QString output;    // standard output, then standard error
    QString errors;    // standard error alone
};

// The program named by QUORVEX_BIN; empty when that is unset or names no file.
QString programPath();

// Runs bin in workDir; a run that outlasts timeoutMs is killed and reported unfinished.
Result run(const QString &bin, const QStringList &args, const QString &workDir, int timeoutMs,
           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
} // namespace ProgramRun
