/*
 * Shows the chosen spectrum file name and passes it on through newFile, whether the name comes
 * from the dialog or from load. The Use box stays hidden until showUse makes it visible.
 */
#include "imaging/gui/XafsFileSelect.h"

#include "imaging/gui/_FileDialog.h"
#include <QFileInfo>

XafsFileSelect::XafsFileSelect(QWidget *parent) : QFrame(parent), dialog(nullptr)
{
    setupUi(this);
    Use->hide();
    // The dialog is parentless, so it is a separate window that the destructor deletes.
    dialog = new _FileDialog(QString(), nullptr);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters({tr("XAFS Data File (*.dat)"), tr("Any Files (* *.*)")});
    connect(Select, &QPushButton::clicked, dialog, &QWidget::show);
    connect(dialog, SIGNAL(fileSelected(QString)), this, SLOT(fileSelected(QString)));
    connect(Use, &QCheckBox::toggled, this, &XafsFileSelect::changedUse);
    // The form's Clear button empties the name, as its label says.
    connect(Clear, &QPushButton::clicked, this, &XafsFileSelect::clear);
}

XafsFileSelect::~XafsFileSelect()
{
    delete dialog;
}

void XafsFileSelect::load(const QString &fname)
{
    fileSelected(fname);
}

void XafsFileSelect::fileSelected(const QString &fname)
{
    // Any name sets valid, even an empty one.
    valid = true;
    Selected->setText(fname);
    const QString folder = QFileInfo(fname).canonicalPath();
    // A name that does not exist has no canonical folder; the dialog then stays where it is.
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    emit newFile(fname);
}

void XafsFileSelect::fileNameValid(bool f)
{
    // The field turns pale yellow when the owner reports the file as read, and pale pink
    // otherwise.
    Selected->setStyleSheet(f ? QStringLiteral("background-color: rgb(255, 255, 224);")
                              : QStringLiteral("background-color: rgb(255, 240, 240);"));
}

void XafsFileSelect::clear()
{
    Selected->setText(QString());
    emit cleared();
}
