/*
 * Finds the program through QUORVEX_BIN and runs it with a timeout, killing it when it overruns,
 * then returns its exit code and captured streams.
 */
#include "support/ProgramRun.h"
#include <QFileInfo>
#include <QProcess>

namespace ProgramRun
{
QString programPath()
{
    const QString bin = qEnvironmentVariable("QUORVEX_BIN");
    return bin.isEmpty() || !QFileInfo::exists(bin) ? QString() : bin;
}

Result run(const QString &bin, const QStringList &args, const QString &workDir, int timeoutMs,
           const QProcessEnvironment &env)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProcessEnvironment(env);
    p.start(bin, args);
    Result r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    // A crash or the kill gives -1 instead of an exit code with no meaning.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    // Standard error is read once and appended after standard output, so output holds both streams
    // but not how they interleaved.
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput()) + r.errors;
    return r;
}
} // namespace ProgramRun
