/*
 * Keeps one target element of the element analysis in its widgets and fields. setElement fills the
 * atomic number, the edge energy and the map names. The getters parse the row's fields back into
 * numbers. The result setters write each value into its field, and setStdRatio, setDMuT and
 * setRatio also keep the value in a member. settings() gathers the parsed fields into one value.
 */
#include "analysis/gui/ElemCtrl.h"
#include "analysis/gui/FieldValues.h"
#include "core/VictoreenTable.h"

namespace
{
// One short kind tag per map index, in the order of maps; every map name is built from it.
const char *const MapKinds[ElemCtrl::MapCount] = {"0", "N", "MP", "MM", "DE", "ROI", "NROI"};
}

ElemCtrl::ElemCtrl(QWidget *parent) : QFrame(parent)
{
    // Until setElement or setMapNames runs, the maps carry names without an element.
    for (int k = 0; k < MapCount; ++k)
        maps[k].name = QStringLiteral("Elem Ctrl %1").arg(QLatin1String(MapKinds[k]));
    setupUi(this);
    connect(StdRatio, &QLineEdit::editingFinished, this, &ElemCtrl::newStdRatio);
}

ElemCtrl::~ElemCtrl() = default;

Analyzed2DRes *ElemCtrl::map(int k)
{
    return (k >= 0 && k < MapCount) ? &maps[k] : nullptr;
}

// Each field is parsed anew on every call; a field holding no number contributes 0.
ElemRowSettings ElemCtrl::settings() const
{
    ElemRowSettings r;
    r.eng = eng();
    r.prePostDE = prePostDE();
    r.roiStart = roiStart();
    r.roiEnd = roiEnd();
    r.thDMut = thDMut();
    r.noNeg = NoNeg->isChecked();
    return r;
}

double ElemCtrl::eng() const
{
    return FieldValues::number(Eng);
}
double ElemCtrl::prePostDE() const
{
    return FieldValues::number(PrePostDE);
}
double ElemCtrl::roiStart() const
{
    return FieldValues::number(ROIs);
}
double ElemCtrl::roiEnd() const
{
    return FieldValues::number(ROIe);
}
double ElemCtrl::thDMut() const
{
    return FieldValues::number(ThDMut);
}

void ElemCtrl::setPrePostDE(double v)
{
    PrePostDE->setText(FieldValues::text(v));
}
void ElemCtrl::setRoiStart(double v)
{
    ROIs->setText(FieldValues::text(v));
}
void ElemCtrl::setRoiEnd(double v)
{
    ROIe->setText(FieldValues::text(v));
}
void ElemCtrl::setThDMut(double v)
{
    ThDMut->setText(FieldValues::text(v));
}

// The energy reaches the Eng field with six significant digits and eng() parses it back from
// there, so 12345.67 eV reads back as 12345.7.
void ElemCtrl::setElement(int Z, int edgeIndex, const QString &name)
{
    z = Z;
    edge = edgeIndex;
    setMapNames(name);
    No->setText(QString::number(Z));
    // Elements and edges the table does not hold have energy 0.
    Eng->setText(FieldValues::text(edgeEnergyEV(Z, edgeIndex)));
}

void ElemCtrl::setMapNames(const QString &name)
{
    Name->setText(name);
    for (int k = 0; k < MapCount; ++k)
        maps[k].name = QStringLiteral("%1 Elem Ctrl %2").arg(name, QLatin1String(MapKinds[k]));
}

void ElemCtrl::setStdRatio(double x)
{
    StdRatio->setText(FieldValues::text(x));
    stdRatio = x;
}

// The edited field goes back through setStdRatio, so it is rewritten in six-digit form, and a
// field with no number sets stdRatio to 0.
void ElemCtrl::newStdRatio()
{
    setStdRatio(FieldValues::number(StdRatio));
}

void ElemCtrl::setDMuT(double x)
{
    DMuT->setText(FieldValues::text(x));
    dmut = x;
}

void ElemCtrl::setRatio(double x)
{
    Ratio->setText(FieldValues::text(x));
    ratio = x;
}

void ElemCtrl::setDE(double x)
{
    DE->setText(FieldValues::text(x));
}
// The ROI fields are narrow: the first five characters of the number.
void ElemCtrl::setROI(double x)
{
    // For example, 123.456 is shown as 123.4.
    ROI->setText(FieldValues::text(x).left(5));
}
void ElemCtrl::setNROI(double x)
{
    NROI->setText(FieldValues::text(x).left(5));
}
