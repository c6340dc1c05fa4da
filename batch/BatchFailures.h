#pragma once
#include <QString>

// The batch lines of one run that went wrong: unknown words, the executor's error path and
// files that could not be written. A script reads the outcome from the exit status.
class BatchFailures
{
  public:
    void note(const QString &line);
    int count() const { return failed; }
    QString first() const { return firstLine; }
    // One line for the standard error output, control characters of the line escaped (a NUL
    // would end it there); empty when nothing failed.
    QString summary() const;
    // 1 when a line failed, else 0.
    int exitStatus() const { return failed > 0 ? 1 : 0; }

  private:
    int failed = 0;
    QString firstLine;
};
