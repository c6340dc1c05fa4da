#include "imaging/gui/_FileDialog.h"

_FileDialog::_FileDialog(const QString &title, QWidget *parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowTitle(title);
}
