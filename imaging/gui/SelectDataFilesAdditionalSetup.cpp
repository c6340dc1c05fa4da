/*
 * Holds one stack's less used settings. The dark-area buttons are passed on as signals, and the
 * dark area is shown as integer corners. The bad-pixel list is loaded from a chosen file, or at
 * start-up from the configured ErrPoints file, and its inUse flag follows the Use check box.
 */
#include "imaging/gui/SelectDataFilesAdditionalSetup.h"

#include "core/ConfigParams.h"
#include <QDebug>
#include <cmath>
#include <limits>

namespace
{
// Integer part toward zero; a coordinate that is not finite shows as 0.
int truncated(double v)
{
    // Coordinates that are not finite, such as NaN or infinity, are logged and shown as 0.
    if (!std::isfinite(v)) {
        qDebug() << "Dark area with a coordinate that is not a number:" << v;
        return 0;
    }
    // trunc moves toward zero, so 3.7 gives 3 and -2.5 gives -2.
    const double t = std::trunc(v);
    // Clamping comes before the cast because converting a double outside int's range is undefined;
    // 1e12, for example, becomes INT_MAX.
    if (t >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (t <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(t);
}
} // namespace

SelectDataFilesAdditionalSetup::SelectDataFilesAdditionalSetup(QWidget *parent)
    : QFrame(parent), dialog(QString(), nullptr)
{
    setupUi(this);
    connect(SetDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::setDarkArea);
    connect(UpDateDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::updateDarkArea);
    connect(ClearDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::clearDarkArea);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Without a configured file the list simply starts empty; opening "" only made noise.
    const QString errPsDef = MainConfig.value(QStringLiteral("ErrPoints"), QString());
    if (!errPsDef.isEmpty())
        errPsDefSelected(errPsDef);
    connect(SelectErrPsDef, &QPushButton::clicked, &dialog, &QWidget::show);
    connect(&dialog, &QFileDialog::fileSelected, this, &SelectDataFilesAdditionalSetup::errPsDefSelected);
    connect(UseErrPs, &QCheckBox::toggled, this, &SelectDataFilesAdditionalSetup::toggledUseErrPs);
}

void SelectDataFilesAdditionalSetup::errPsDefSelected(const QString &fname)
{
    // On success the name is shown and inUse is taken from the check box; on failure the name
    // field is emptied.
    if (errPoints.load(fname, false)) {
        ErrPsFile->setText(fname);
        errPoints.inUse = UseErrPs->isChecked();
    } else {
        ErrPsFile->setText(QString());
    }
}

void SelectDataFilesAdditionalSetup::toggledUseErrPs(bool f)
{
    errPoints.inUse = f;
}

void SelectDataFilesAdditionalSetup::darkArea(const QRectF &area)
{
    // Each corner is truncated on its own. With x 10.6, y 2, width 5 and height 3, the right edge
    // 15.6 shows as 15, giving (10,2)-(15,5).
    DarkArea->setText(QStringLiteral("(%1,%2)-(%3,%4)")
                          .arg(truncated(area.x()))
                          .arg(truncated(area.y()))
                          .arg(truncated(area.x() + area.width()))
                          .arg(truncated(area.y() + area.height())));
}
