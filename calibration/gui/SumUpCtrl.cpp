/*
 * Keeps a list of image-number ranges parallel to the SumUps combo box, so item i of the box
 * labels range i of the list; add appends to both and del removes the selected entry from both.
 */
#include "calibration/gui/SumUpCtrl.h"
#include "core/NumberText.h"

SumUpCtrl::SumUpCtrl(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    connect(AddSumUp, &QPushButton::clicked, this, &SumUpCtrl::add);
    connect(DelSumUp, &QPushButton::clicked, this, &SumUpCtrl::del);
}

int SumUpCtrl::sumUpFrom() const
{
    return NumberText::intOf(SumUpFrom->text());
}

int SumUpCtrl::sumUpTo() const
{
    return NumberText::intOf(SumUpTo->text());
}

QString SumUpCtrl::rangeLabel(const SumUpRange &r)
{
    return QStringLiteral("%1-%2").arg(r.from).arg(r.to);
}

void SumUpCtrl::add()
{
    const SumUpRange r{sumUpFrom(), sumUpTo()};
    sumUps.append(r);
    SumUps->addItem(rangeLabel(r));
}

void SumUpCtrl::del()
{
    const int i = SumUps->currentIndex();
    if (SumUps->count() == 0 || i < 0)
        return;
    // Selecting the previous item first leaves a neighbouring range selected once this one is
    // removed.
    if (i > 0)
        SumUps->setCurrentIndex(i - 1);
    SumUps->removeItem(i);
    if (i < sumUps.size())
        sumUps.removeAt(i);
}
