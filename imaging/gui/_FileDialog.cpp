/*
 * Every file dialog built on this one is non-native and opens in DataRoot.
 */
#include "imaging/gui/_FileDialog.h"

#include "core/Globals.h"

_FileDialog::_FileDialog(const QString &title, QWidget *parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowTitle(title);
    setDirectory(DataRoot);
}
