/*
 * Reads and writes the background-value fields: getters parse a field through FieldValues::number,
 * and setters write FieldValues::text into it. Nothing is cached here.
 */
#include "analysis/gui/AElemsConds.h"
#include "analysis/gui/FieldValues.h"

AElemsConds::AElemsConds(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
}

double AElemsConds::bgvDMut() const
{
    return FieldValues::number(BGVDMut);
}
double AElemsConds::bgvDE() const
{
    return FieldValues::number(BGVDE);
}
double AElemsConds::bgvROI() const
{
    return FieldValues::number(BGVROI);
}
double AElemsConds::bgvNROI() const
{
    return FieldValues::number(BGVNROI);
}

void AElemsConds::setBGVDMut(double v)
{
    BGVDMut->setText(FieldValues::text(v));
}
// BGVDMutR can be written but has no getter of its own here.
void AElemsConds::setBGVDMutR(double v)
{
    BGVDMutR->setText(FieldValues::text(v));
}
void AElemsConds::setBGVDE(double v)
{
    BGVDE->setText(FieldValues::text(v));
}
void AElemsConds::setBGVROI(double v)
{
    BGVROI->setText(FieldValues::text(v));
}
void AElemsConds::setBGVNROI(double v)
{
    BGVNROI->setText(FieldValues::text(v));
}
