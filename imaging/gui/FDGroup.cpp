#include "imaging/gui/FDGroup.h"

#include <QFileDialog>
#include <QFileInfo>

FDGroup::FDGroup(QObject *parent) : QObject(parent) {}

void FDGroup::add(QFileDialog *dialog)
{
    if (!dialog || dialogs.contains(dialog))
        return;
    dialogs.append(dialog);
    connect(dialog, &QFileDialog::currentChanged, this, &FDGroup::currentChanged);
    connect(dialog, &QFileDialog::directoryEntered, this, &FDGroup::directoryEntered);
}

void FDGroup::currentChanged(const QString &path)
{
    follow(QFileInfo(path).canonicalPath());
}

void FDGroup::directoryEntered(const QString &folder)
{
    follow(folder);
}

void FDGroup::follow(const QString &target)
{
    // An emptied selection or a vanished file has no folder; moving to "" would mean the
    // working folder.
    if (target.isEmpty())
        return;
    const QString t = QFileInfo(target).absoluteFilePath();
    const QObject *from = sender();
    for (QFileDialog *d : std::as_const(dialogs)) {
        // Comparing first keeps dialogs that are already there from being moved (and
        // from echoing the move back).
        if (d != from && d->directory().absolutePath() != t)
            d->setDirectory(t);
    }
}
