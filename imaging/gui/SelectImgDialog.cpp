/*
 * Sets up an image-file dialog whose file mode, decided by single, lets the user pick one existing
 * file or several.
 */
#include "imaging/gui/SelectImgDialog.h"

SelectImgDialog::SelectImgDialog(bool single, const QString &caption, QWidget *parent)
    : _FileDialog(caption, parent)
{
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    // This call overrides the mode set above: ExistingFile when single is true, ExistingFiles
    // otherwise.
    setFileMode(single ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    setNameFilters(
        {tr("VRKT Files, IMG Files, Tiff Files (*.dat *.img *.tif *.tiff)"), tr("Any Files (* *.*)")});
}
