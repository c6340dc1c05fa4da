#pragma once
#include "imaging/gui/_FileDialog.h"

// Picks detector image files: one, or several at once.
class SelectImgDialog : public _FileDialog
{
    Q_OBJECT
  public:
    SelectImgDialog(bool single, const QString &caption = QString(), QWidget *parent = nullptr);
};
