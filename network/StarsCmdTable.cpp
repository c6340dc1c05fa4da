/*
 * Keeps the node's commands in a list that is searched linearly by id or by name. add refuses, and
 * logs, an entry whose id or name is already taken. An unknown name gives NoCommand or an empty
 * description, and an unknown id gives an empty description.
 */
#include "network/StarsCmdTable.h"
#include <QDebug>
#include <QStringList>

void StarsCmdTable::add(int id, const QString &name, const QString &description)
{
    // The first clash found decides the message, so an entry that repeats both an id and a name is
    // reported once.
    for (const StarsCmd &c : cmds) {
        if (c.id == id) {
            qDebug() << "Duplicated id" << id << name << description;
            return;
        }
        if (c.name == name) {
            qDebug() << "Duplicated msg" << id << name << description;
            return;
        }
    }
    cmds.append({id, name, description});
}

QString StarsCmdTable::commandNames() const
{
    QStringList names;
    // Names starting with "@" or "_" have the answer or event form and are left out of the
    // space-joined list.
    for (const StarsCmd &c : cmds)
        if (!c.name.isEmpty() && !c.name.startsWith(QLatin1Char('@')) && !c.name.startsWith(QLatin1Char('_')))
            names << c.name;
    return names.join(QLatin1Char(' '));
}

int StarsCmdTable::idOf(const QString &name) const
{
    for (const StarsCmd &c : cmds)
        if (c.name == name)
            return c.id;
    return NoCommand;
}

QString StarsCmdTable::descriptionOf(const QString &name) const
{
    for (const StarsCmd &c : cmds)
        if (c.name == name)
            return c.description;
    return QString();
}

QString StarsCmdTable::descriptionOfId(int id) const
{
    for (const StarsCmd &c : cmds)
        if (c.id == id)
            return c.description;
    return QString();
}
