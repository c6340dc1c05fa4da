#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Ordered key/value store: the latest value of each key, looked up exactly and without
// regard to case, plus a history of every set call. Nothing is ever removed.
// Lookups are linear scans; a store is used by one thread.
class ParamStore
{
  public:
    void set(const QString &key, const QString &value, const QString &attribute, const QString &comment);
    QString value(const QString &key, const QString &defaultValue = QString()) const;
    // Also marks the key as used.
    QString exactValue(const QString &key, const QString &defaultValue = QString()) const;
    bool contains(const QString &key) const;
    bool containsExact(const QString &key) const;
    // Attributes of every set call of the key (any case), in call order; marks those calls used.
    QStringList allValues(const QString &key) const;
    QStringList keys() const { return exactKeys; }
    void parseArgs(int argc, char **argv);

    QStringList exactKeys;
    QStringList exactValues;
    QStringList exactAttributes;
    QStringList exactComments;
    QStringList upperKeys;
    QStringList upperValues;
    QStringList upperAttributes;
    QStringList upperComments;
    QStringList historyKeys;
    QStringList historyUpperKeys;
    QStringList historyValues;
    QStringList historyAttributes;
    QStringList historyComments;
    QStringList argWords;
    // Which keys and set calls were read; lookups stay const for their callers.
    mutable QList<bool> exactUsed;
    mutable QList<bool> historyUsed;
};
