#pragma once
#include "imaging/gui/_FileDialog.h"

// Opens an energy-shift map file; owners that save one switch it to AnyFile/AcceptSave.
class EShiftMapDialog : public _FileDialog
{
    Q_OBJECT
  public:
    explicit EShiftMapDialog(const QString &title = QString(), QWidget *parent = nullptr);
};
