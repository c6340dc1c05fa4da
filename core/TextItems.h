#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

// Item, comment and number helpers shared by every reader of line-oriented text
// (configuration, batch lines, Stars messages, error-point and mask files, headers).
// All are reentrant; the worst they do is write a warning on the debug output.

extern const QString BlankString; // 101 blanks

// Rest of the line after its first item; the item (quotes dropped) goes to item.
QString takeFirstItem(const QString &line, QString &item);
QStringList splitItems(const QString &line);
QStringList itemsAfterKey(const QString &line, const QString &key);
bool startsWithKey(const QString &line, const QString &key);
bool parseKeyItems(const QString &line, const QString &key, QStringList &items, int minCount);

bool cutContinuation(QString &line);
QString withoutContinuation(const QString &line);

QString splitComment(const QString &line, QString &comment);
QString stripComment(const QString &line);
QString takeComment(QString &line);
bool isBlankOrComment(const QString &line);
QString trimBlanks(const QString &text);
QString joinQuoted(const QStringList &list);

QString takeCsvItem(const QString &text, QString &item);
QString takeCsvItemSimple(const QString &text, QString &item);
QString toCsvItem(const QString &text);
QString escapeQuotes(const QString &text);
QString quoteEscaped(const QString &text);
QString commaQuoteEscaped(const QString &text);
// Control characters (Unicode category Cc, NUL among them) have no place in a file name: a
// NUL cuts it short where the system takes it. Messages show them as \xNN, so a line that
// holds one is printed whole and can be told from one that does not.
bool hasControlChars(const QString &text);
QString escapeControlChars(const QString &text);

bool isNumber(const QString &text);
bool isInteger(const QString &text);
bool isDigits(const QString &text);

QString takeFieldAfter(const QString &text, const QString &key, QString &field, const QString &separator);
QString addThousandsSeparators(const QString &text);

QString blanks(int n);
QString padRight(const QString &text, int width);
QString padRightWith(const QString &text, int width, QChar fill);
QString padLeft(const QString &text, int width, QChar fill);
QString repeatChar(int n, QChar c);
