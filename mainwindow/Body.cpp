#include "mainwindow/Body.h"
#include <QCloseEvent>

namespace {
// Whole-number field: 0 when not a base-10 int.
int intOf(const QLineEdit *e)
{
    bool ok = false;
    const int v = e->text().toInt(&ok, 10);
    return ok ? v : 0;
}
double doubleOf(const QLineEdit *e)
{
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok ? v : 0.0;
}
// Half sizes beyond this would overflow 2|h|+1; without an image nothing is summed anyway.
constexpr int MaxHalfSizeWithoutImage = 1 << 20;
}

Body::Body(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);

    CBarAll->setText(tr("Set All"));
    dispSourceGroup.addButton(ShowData, 0);
    dispSourceGroup.addButton(ShowI0, 1);
    dispSourceGroup.addButton(ShowShiftMap, 2);
    dispSourceGroup.addButton(ShowResAnalysis, 3);

    imgW = imgH = -1;
    frameOrgX = frameOrgY = mapOrgX = mapOrgY = curX = curY = 0;
    inShowXafsSpectrum = false;
}

Body::~Body()
{
    for (QWidget *w : ownedWindows)
        delete w;
    ownedWindows.clear();
}

void Body::closeEvent(QCloseEvent *)
{
    emit finishing();
}

int Body::boundedBin(const QLineEdit *field, int imageSize) const
{
    const int v = intOf(field);
    const int bound = imageSize > 0 ? imageSize : MaxHalfSizeWithoutImage;
    if (v > bound)
        return bound;
    if (v < -bound)
        return -bound;
    return v;
}

int Body::viewBinW() const { return boundedBin(vHWidth_, imgW); }
int Body::viewBinH() const { return boundedBin(vVWidth_, imgH); }
int Body::analyzeBinW() const { return boundedBin(aHWidth_, imgW); }
int Body::analyzeBinH() const { return boundedBin(aVWidth_, imgH); }
double Body::suggestingEeV() const { return doubleOf(SuggestingEeV); }
double Body::dPreE() const { return doubleOf(DPreE); }
double Body::dPostS() const { return doubleOf(DPostS); }
double Body::thJumpSigma() const { return doubleOf(ThJumpSigma); }
double Body::darkExpTime() const { return doubleOf(DarkExpTime); }
