/*
 * Holds the energy-calibration panel. The constructor fills the crystal list, groups the
 * calibration-type buttons and creates the two map-file dialogs. It forwards button presses and
 * the files chosen in those dialogs as its own signals. The accessors parse the panel's text
 * fields on each call. A newly chosen standard spectrum is read, normalized with the chosen
 * background kind, and its edge energy is written into the edge field.
 */
#include "calibration/gui/CalibCtrl.h"
#include "core/NumberText.h"
#include "imaging/gui/EShiftMapDialog.h"
#include <QDebug>

namespace
{
// Monochromator crystals and their lattice spacings [Å].
const struct {
    // The name is what the crystal list shows; the spacing is stored as that item's data and
    // crystalSpacing reads it back.
    const char *name;
    double spacing;
} Crystals[] = {
    {"Si(111)", 3.1355316}, {"Si(311)", 1.637478},  {"Si(333)", 1.0451772},
    {"Ge(111)", 3.2663822}, {"Ge(333)", 1.0887941},
};
} // namespace

CalibCtrl::CalibCtrl(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    for (const auto &c : Crystals)
        SelCrystal->addItem(QString::fromLatin1(c.name), c.spacing);
    SelCrystal->setCurrentIndex(0);
    SelectStd->Select->setText(tr("Select Std."));
    // The group makes the two calibration-type buttons exclusive, so at most one is checked.
    typeGroup.addButton(CalibTypeDMidX);
    typeGroup.addButton(CalibTypeInnerP);

    // The save dialog accepts names of files that do not exist yet; the load dialog keeps its
    // default mode.
    saveMapDialog = std::make_unique<EShiftMapDialog>(QString(), nullptr);
    saveMapDialog->setFileMode(QFileDialog::AnyFile);
    saveMapDialog->setAcceptMode(QFileDialog::AcceptSave);
    loadMapDialog = std::make_unique<EShiftMapDialog>(QString(), nullptr);

    connect(LoadMap, &QPushButton::clicked, loadMapDialog.get(), &QWidget::show);
    // These connect to the panel's own signals, so a chosen file or a press passes straight to
    // whoever listens to CalibCtrl.
    connect(loadMapDialog.get(), &QFileDialog::fileSelected, this, &CalibCtrl::loadEMap);
    connect(SaveMap, &QPushButton::clicked, saveMapDialog.get(), &QWidget::show);
    connect(saveMapDialog.get(), &QFileDialog::fileSelected, this, &CalibCtrl::saveEMap);
    connect(SelectStd, &XafsFileSelect::newFile, this, &CalibCtrl::newFile);
    connect(ExecCalib, &QPushButton::clicked, this, &CalibCtrl::execCalibration);
    connect(StdBGVictreen, &QRadioButton::toggled, this, &CalibCtrl::stdBGToggled);
    connect(ClearMap, &QPushButton::clicked, this, &CalibCtrl::clearMap);
}

CalibCtrl::~CalibCtrl() = default;

int CalibCtrl::xOffset() const
{
    return NumberText::intOf(XOffset->text());
}
int CalibCtrl::yOffset() const
{
    return NumberText::intOf(YOffset->text());
}
double CalibCtrl::initialERange() const
{
    return NumberText::doubleOf(DEw->text());
}
double CalibCtrl::eStep() const
{
    return NumberText::doubleOf(DEs->text());
}
double CalibCtrl::minEStep() const
{
    return NumberText::doubleOf(MinDEs->text());
}
double CalibCtrl::crystalSpacing() const
{
    return SelCrystal->currentData().toDouble();
}
double CalibCtrl::edgeEV() const
{
    return NumberText::doubleOf(EdgeEeV->text());
}

void CalibCtrl::loadStd(const QString &fname)
{
    SelectStd->load(fname);
}

void CalibCtrl::progress(double p)
{
    // One decimal in a field five wide, for example 3.14159 gives "  3.1" and 42.0 gives " 42.0".
    Progress->setText(QStringLiteral("%1").arg(p, 5, 'f', 1));
}

void CalibCtrl::newFile(const QString &fname)
{
    // The old standard is replaced before the read. On a failed read, standard() returns an unread
    // spectrum, the selector is cleared and newStdFileLoaded is not emitted.
    stdSpectrum = std::make_unique<XafsSpectrum>();
    if (!stdSpectrum->read(fname)) {
        qDebug() << "Can not read the standard spectrum" << fname;
        SelectStd->clear();
        return;
    }
    stdSpectrum->fitKind = stdBackgroundKind();
    stdSpectrum->normalize(stdSpectrum->fitKind);
    // This overwrites any typed edge energy with the normalized midpoint, to six significant
    // digits.
    EdgeEeV->setText(QString::number(stdSpectrum->midx, 'g', 6));
    emit newStdFileLoaded();
}

void CalibCtrl::stdBGToggled(bool)
{
    // Only StdBGVictreen is connected. The kind is read back from the button, so the flag is not
    // needed. Before any standard is loaded a toggle does nothing, and a later toggle
    // re-normalizes without changing the edge field.
    if (!stdSpectrum)
        return;
    stdSpectrum->fitKind = stdBackgroundKind();
    stdSpectrum->normalize(stdSpectrum->fitKind);
}
