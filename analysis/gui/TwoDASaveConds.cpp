#include "analysis/gui/TwoDASaveConds.h"
#include "imaging/gui/_FileDialog.h"

TwoDASaveConds::TwoDASaveConds(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    dialog = std::make_unique<_FileDialog>(QString(), nullptr);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(tr("Any Files (* *.*)"));
    // The dialog opens in the data root; the base folder starts there too.
    BaseFolder->setText(dialog->directory().absolutePath());
    connect(SelBaseFolderB, &QPushButton::clicked, dialog.get(), &QWidget::show);
    connect(dialog.get(), &QFileDialog::fileSelected, BaseFolder, &QLineEdit::setText);
}

TwoDASaveConds::~TwoDASaveConds() = default;
