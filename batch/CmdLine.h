#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>

// One batch line taken apart into its command word and arguments. A plain value: it is
// copied into every queued signal that carries it.
class CmdLine
{
  public:
    CmdLine() = default;
    explicit CmdLine(const QString &line);

    void setLine(const QString &line);
    void parse(const QString &line);

    QString argsJoined() const;
    QString firstArg() const;
    QString arg(int i) const;

    bool parsed = false; // a command word was found
    QString raw;         // the line as given
    QString simplified;  // simplified, cut before the first "#"; shown in error messages
    bool ctrl = false;   // the word begins with ":"
    QString word;
    QStringList args; // never holds an empty item
};

Q_DECLARE_METATYPE(CmdLine)
