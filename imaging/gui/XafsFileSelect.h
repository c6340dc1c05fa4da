#pragma once
#include "ui_XafsFileSelect.h"
#include <QFrame>

class _FileDialog;

// One-line chooser of a spectrum file. It does not read the file: the owner reads it on
// newFile and answers with fileNameValid, which tints the name field.
class XafsFileSelect : public QFrame, public Ui_XafsFileSelect
{
    Q_OBJECT
  public:
    explicit XafsFileSelect(QWidget *parent = nullptr);
    ~XafsFileSelect() override;

    bool valid = false; // a name was given (not that the file could be read)
    _FileDialog *dialog;

  signals:
    void changedUse(bool f);
    void newFile(const QString &fname);
    void cleared();

  public slots:
    void load(const QString &fname);
    void fileSelected(const QString &fname);
    void fileNameValid(bool f);
    void clear();
    void setUse(bool f) { Use->setChecked(f); }
    void showUse(bool f) { Use->setVisible(f); }
    void setMaxSelectBW(int max) { Select->setMaximumWidth(max); }
    void setMaxClearBW(int max) { Clear->setMaximumWidth(max); }
};
