#pragma once
#include <QList>
#include <QObject>

class QFileDialog;

// Keeps several file dialogs in one folder: when the user moves in one, the others follow.
// The dialogs are not owned; they belong to the group's owner and outlive the group.
class FDGroup : public QObject
{
    Q_OBJECT
  public:
    explicit FDGroup(QObject *parent = nullptr);
    void add(QFileDialog *dialog);

  private slots:
    void currentChanged(const QString &path);
    void directoryEntered(const QString &folder);

  private:
    void follow(const QString &target);

    QList<QFileDialog *> dialogs;
};
