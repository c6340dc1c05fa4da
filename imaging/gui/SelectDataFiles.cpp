/*
 * Gathers one stack's file choice and load settings. The image dialog's selection is forwarded
 * together with whether it replaces or extends the stack, and each delivered file is listed with
 * the energy EOFSetup assigns to it. The numeric fields are read back with lower bounds. The
 * public setters drive the same widgets, partly by reaching into EOFSetup and the additional-setup
 * panel directly. The dialog and the EOFSetup window are parentless windows that the destructor
 * deletes, while addSetup is a plain member.
 */
#include "imaging/gui/SelectDataFiles.h"

#include "core/NumberText.h"
#include "imaging/FileEnergy.h"
#include "imaging/gui/EOFSetup.h"
#include "imaging/gui/SelectImgDialog.h"
#include <QButtonGroup>

SelectDataFiles::SelectDataFiles(QWidget *parent)
    : QFrame(parent), addSetup(nullptr), dialog(nullptr), eofSetup(nullptr)
{
    setupUi(this);
    // The group is a child of this frame and makes "load new" and "add" exclusive, so only one of
    // them is checked.
    auto *newOrAdd = new QButtonGroup(this);
    newOrAdd->addButton(LoadNewFiles);
    newOrAdd->addButton(AddFiles);
    LoadNewFiles->setChecked(true);
    // Both are created without a parent, so they open as separate windows and are not deleted by
    // Qt.
    dialog = new SelectImgDialog(false, QString(), nullptr);
    eofSetup = new EOFSetup(nullptr);

    // This is a string-based connection; the slot forwards the index only while the view follows
    // the newest file.
    connect(Selected, SIGNAL(currentIndexChanged(int)), this, SLOT(newImageSelected(int)));
    connect(Select, &QPushButton::clicked, dialog, &QWidget::show);
    connect(dialog, &QFileDialog::filesSelected, this, &SelectDataFiles::relayFilesSelected);
    connect(Clear, &QPushButton::clicked, this, &SelectDataFiles::clear);
    connect(EngOfFilesSetup, &QPushButton::clicked, eofSetup, &QWidget::show);
    connect(AdditionalSetup, &QPushButton::clicked, &addSetup, &QWidget::show);
    connect(&addSetup, &SelectDataFilesAdditionalSetup::setDarkArea, this, &SelectDataFiles::setDarkArea);
    connect(&addSetup, &SelectDataFilesAdditionalSetup::updateDarkArea, this,
            &SelectDataFiles::updateDarkArea);
    connect(&addSetup, &SelectDataFilesAdditionalSetup::clearDarkArea, this, &SelectDataFiles::clearDarkArea);
}

SelectDataFiles::~SelectDataFiles()
{
    // Deleted at once: at shutdown no event loop is left to run a deferred delete.
    delete dialog;
    delete eofSetup;
}

double SelectDataFiles::addFile(const QString &name, int fileNo, int totalFiles)
{
    const double energy = eofSetup->energyOfFile(name, fileNo, totalFiles);
    // The energy is stored as the entry's item data. On an empty list addItem also makes the new
    // entry current, which goes through newImageSelected.
    Selected->addItem(name, energy);
    // Count always shows the list's own length, so clearFiles resets it separately.
    Count->setText(QString::number(Selected->count()));
    return energy;
}

int SelectDataFiles::skip() const
{
    const int v = NumberText::intOf(Skip->text());
    // Values below 1, such as 0 or -3, become 1.
    return v < 1 ? 1 : v;
}

int SelectDataFiles::cutFirst() const
{
    const int v = NumberText::intOf(CutFirst->text());
    // A negative cut becomes 0.
    return v < 0 ? 0 : v;
}

int SelectDataFiles::cutLast() const
{
    const int v = NumberText::intOf(CutLast->text());
    return v < 0 ? 0 : v;
}

double SelectDataFiles::expTimeMS() const
{
    return NumberText::finiteOf(ExpTime->text());
}

LoadRequest SelectDataFiles::loadRequest(const QStringList &files, EX_CMD_ID id)
{
    LoadRequest r;
    r.files = files;
    r.ignoreLive = addSetup.IgnoreLiveFiles->isChecked();
    r.skip = skip();
    r.cutFirst = cutFirst();
    r.cutLast = cutLast();
    // errPs points at the live list, while snapshot is taken from that same list at this call.
    r.errPs = &addSetup.errPoints;
    r.loadCmdId = id;
    r.snapshot = LoadSnapshot::take(&addSetup.errPoints);
    return r;
}

void SelectDataFiles::clearFiles()
{
    Selected->clear();
    Count->setText(QStringLiteral("0"));
}

void SelectDataFiles::prev()
{
    const int i = Selected->currentIndex();
    // Nothing happens at the first entry, or on an empty list where the index is -1.
    if (i >= 1)
        Selected->setCurrentIndex(i - 1);
}

void SelectDataFiles::next()
{
    const int i = Selected->currentIndex();
    // Nothing moves at the last entry, or on an empty list, where -1 < -1 fails.
    if (i < Selected->count() - 1)
        Selected->setCurrentIndex(i + 1);
}

void SelectDataFiles::select(int idx)
{
    // Indices outside the list are ignored.
    if (idx >= 0 && idx < Selected->count())
        Selected->setCurrentIndex(idx);
}

void SelectDataFiles::setSkip(int skip)
{
    Skip->setText(QString::number(skip, 10));
}
void SelectDataFiles::setCutF(int cutF)
{
    CutFirst->setText(QString::number(cutF, 10));
}
void SelectDataFiles::setCutL(int cutL)
{
    CutLast->setText(QString::number(cutL, 10));
}
void SelectDataFiles::setShowLatest(bool f)
{
    addSetup.ShowLatest->setChecked(f);
}
void SelectDataFiles::setEngByName(bool f)
{
    eofSetup->FromFileName->setChecked(f);
}
void SelectDataFiles::setEngByCalc(bool f)
{
    eofSetup->FromFileNum->setChecked(f);
}
void SelectDataFiles::setEngCalcStart(double start)
{
    eofSetup->setEngCalcStart(start);
}
void SelectDataFiles::setEngCalcDelta(double delta)
{
    eofSetup->setEngCalcDelta(delta);
}
void SelectDataFiles::setEngCalcEnd(double start)
{
    eofSetup->setEngCalcEnd(start);
}
void SelectDataFiles::setEngCalcNum(int delta)
{
    eofSetup->setEngCalcNum(delta);
}
void SelectDataFiles::setEvenInEng(bool f)
{
    eofSetup->EvenInEnergy->setChecked(f);
}
void SelectDataFiles::setEvenInDeg(bool f)
{
    eofSetup->EvenInAngle->setChecked(f);
}

void SelectDataFiles::setDispUnit(int idx)
{
    // Indices past the end of the unit list are ignored.
    if (idx < eofSetup->DisplayUnit->count())
        eofSetup->DisplayUnit->setCurrentIndex(idx);
}

void SelectDataFiles::setEngByNameRegExp(QString pattern)
{
    // Only the text changes here: newPattern does not run, so the factor and the pattern list stay
    // as they were until the field is edited.
    eofSetup->Pattern->setText(pattern);
}
void SelectDataFiles::setEngByNameFactor(double factor)
{
    eofSetup->setEngByNameFactor(factor);
}

void SelectDataFiles::setExpTimeMS(double ms, bool ok)
{
    // The value shows with six significant digits, so 1234.5678 appears as 1234.57. A value the
    // caller flags as not ok tints the field pink instead of white.
    ExpTime->setText(QString::number(ms, 'g', 6));
    ExpTime->setStyleSheet(ok ? QStringLiteral("background-color: rgb(255, 255, 255);")
                              : QStringLiteral("background-color: rgb(255, 192, 192);"));
}

void SelectDataFiles::setEngByRef(QString fname)
{
    eofSetup->setEngByRef(fname);
}
void SelectDataFiles::darkArea(QRectF darkArea)
{
    addSetup.darkArea(darkArea);
}

void SelectDataFiles::newImageSelected(int i)
{
    if (addSetup.ShowLatest->isChecked())
        emit currentIndexChanged(i);
}

void SelectDataFiles::relayFilesSelected(const QStringList &files)
{
    // newFile is true when "load new" is checked and false when the files are to be added.
    emit filesSelected(files, LoadNewFiles->isChecked());
}
