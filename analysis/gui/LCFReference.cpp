/*
 * Runs one reference row of the linear-combination fit, the row object being the spectrum itself.
 * newFile reads the chosen file, marks a spectrum whose edge cannot be found, normalises it with
 * the background chosen by the Victoreen box and shows its dMut and midx. dE edits shift its
 * energies through setEnergyOffset. setStd sets a whole row from outside in a fixed order:
 * background box, file, use state, then dE.
 */
#include "analysis/gui/LCFReference.h"
#include "analysis/gui/FieldValues.h"
#include "core/NumberText.h"
#include "views/FieldWidth.h"
#include <QDebug>

namespace
{
// Style sheet for the Show box's indicator, with one look when it is checked and one when it is
// not.
const char *ShowStyle = "::indicator:unchecked { background-color: #ccddcc; border-radius: 5px; border: 2px "
                        "solid #999999; }::indicator:checked   { background-color: #ffffaa; border-radius: "
                        "5px; border: 2px solid #ffaa00; }";

// Empty, "VIC" in any case, or an integer above 0 ask for Victoreen backgrounds.
bool asksVictoreen(const QString &isVic)
{
    // For example, "", "vic" and "3" give true, while "0" and "-1" give false.
    if (isVic.isEmpty() || isVic.toUpper() == QLatin1String("VIC"))
        return true;
    return NumberText::intOf(isVic) > 0;
}
} // namespace

LCFReference::LCFReference(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    Show->setStyleSheet(QString::fromLatin1(ShowStyle));
    XFS->showUse(true);
    // Room for a short file name and six significant digits, in either language.
    FieldWidth::fit(XFS->Selected, {QStringLiteral("Cu-foil-K.dat")});
    FieldWidth::fit(DMut, {QStringLiteral("-1.23457")});
    FieldWidth::fit(MidE, {QStringLiteral("12345.6")});
    // The field's starting dE is applied once, before any file is read.
    offsetInUse = true;
    editedDeltaE();
    fraction = 0;
    connect(XFS, &XafsFileSelect::newFile, this, &LCFReference::newFile);
    connect(XFS, &XafsFileSelect::changedUse, this, &LCFReference::changedUse);
    connect(DeltaE, &QLineEdit::editingFinished, this, &LCFReference::editedDeltaE);
    connect(IsVictreen, &QCheckBox::toggled, this, &LCFReference::toggledIsVictreen);
}

LCFReference::~LCFReference() = default;

Analyzed2DRes *LCFReference::map(int i)
{
    switch (i) {
    case 0:
        return &amountMap;
    case 1:
        return &fractionMap;
    default:
        return nullptr;
    }
}

bool LCFReference::isUsed() const
{
    return XFS->Use->isChecked() && XFS->valid && !edgeFault;
}

void LCFReference::setRatio(double w)
{
    fraction = w;
    // The fraction is shown as a percentage with two decimals, so 0.4567 appears as 45.67.
    R->setText(QString::asprintf("%5.2f", w * 100));
}

void LCFReference::setT(double t)
{
    T->setText(FieldValues::text(t));
}

void LCFReference::newFile(QString fname)
{
    // This is cleared first, so a file that cannot be read carries no fault over from an earlier
    // file; newFileSelected is not emitted for such a file.
    edgeFault = false;
    if (!XafsSpectrum::read(fname)) {
        XFS->fileNameValid(false);
        return;
    }
    // Fitted against, such a reference would turn every point of a map into NaN.
    const QString fault = XafsSpectrum::edgeFault();
    edgeFault = !fault.isEmpty();
    if (edgeFault)
        qDebug().noquote() << "LCF reference" << fname << "not used:" << fault;
    XFS->fileNameValid(!edgeFault);
    normalize(backgroundKind());
    DMut->setText(FieldValues::text(dMut));
    MidE->setText(FieldValues::text(midx));
    emit newFileSelected();
}

void LCFReference::toggledIsVictreen(bool)
{
    // The flag is ignored because backgroundKind reads the box itself; the current spectrum is
    // renormalised with the new background.
    normalize(backgroundKind());
}

void LCFReference::applyDeltaE(double dE)
{
    energyShift = dE;
    setEnergyOffset(dE, true);
}

void LCFReference::editedDeltaE()
{
    applyDeltaE(FieldValues::number(DeltaE));
    emit newDeltaE();
}

void LCFReference::setStd(bool use, double dE, QString fname, QString isVic)
{
    IsVictreen->setChecked(asksVictoreen(isVic));
    XFS->load(fname);
    XFS->setUse(use);
    inUse = use;
    // The exact dE is applied, while the field shows it with six significant digits, so 1.2345678
    // is applied but shown as 1.23457.
    applyDeltaE(dE);
    DeltaE->setText(FieldValues::text(dE));
}
