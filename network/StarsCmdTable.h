#pragma once
#include <QList>
#include <QString>

struct StarsCmd {
    int id = 0;
    QString name;
    QString description;
};

// The node's own commands, in registration order; ids and names are unique.
class StarsCmdTable
{
  public:
    static constexpr int NoCommand = 4;

    void add(int id, const QString &name, const QString &description);
    QString commandNames() const;
    int idOf(const QString &name) const;
    QString descriptionOf(const QString &name) const;
    QString descriptionOfId(int id) const;
    const QList<StarsCmd> &entries() const { return cmds; }

  private:
    QList<StarsCmd> cmds;
};
