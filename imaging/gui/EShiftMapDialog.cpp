/*
 * Sets the dialog to open one existing .emp file, with an any-file filter besides.
 */
#include "imaging/gui/EShiftMapDialog.h"

EShiftMapDialog::EShiftMapDialog(const QString &title, QWidget *parent) : _FileDialog(title, parent)
{
    setNameFilters({tr("Energy Shift Map File (*.emp)"), tr("Any Files (* *.*)")});
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}
