#pragma once
#include <QString>
#include <QStringList>

// One line received from the Stars server, "from>to command params...", split into its
// addresses, command and parameters.
struct AMsg {
    enum Kind { Answer = 0, Event = 1, Request = 2, NotParsed = 3 };

    bool ok = false;
    QString message;
    QString header;
    QString body;
    QString from;
    QString to;
    QString fromNode;
    QString fromCh;
    QString fromFull;
    QString toNode;
    QString toCh;
    QString toFull;
    QString command;
    QString firstParam;
    QStringList params;
    QString paramsText;
    int kind = NotParsed;

    bool parse(const QString &line);
};

// Items of a message text, taken by index so that long lines stay linear: whitespace is
// skipped, a quoted item runs to the next quote (quotes dropped). pos moves past the item;
// a text with nothing but whitespace left gives an empty item and pos at the end.
QString nextStarsItem(const QString &text, int &pos);
