#pragma once
#include <QFileDialog>

// The program's file dialog: never the platform's native one (the owners keep the dialog
// modeless and follow its folder), opening in the data root.
class _FileDialog : public QFileDialog
{
    Q_OBJECT
  public:
    explicit _FileDialog(const QString &title = QString(), QWidget *parent = nullptr);
};
