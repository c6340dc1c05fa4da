#pragma once
#include <QString>

// One counted loop of a batch, made from the items after ":for":
// name, placeholder, start, end and step, all kept as written.
class BatchLoop
{
  public:
    BatchLoop() = default;
    BatchLoop(int forLine, const QString &joinedArgs);

    // Moves to the next value. Returns the ":for" line while the loop goes on, else
    // nextLine (the ":next" line), leaving current at its last value.
    int step(int nextLine);
    QString paddedNumber(qint64 n) const;

    QString name;
    int line = 0; // index of the ":for" line (its last physical line)
    QString placeholder;
    QString start;
    QString end;
    QString stepText;
    QString current;
};
