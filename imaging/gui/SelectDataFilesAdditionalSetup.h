#pragma once
#include "imaging/ErrPoints.h"
#include "imaging/gui/_FileDialog.h"
#include "ui_SelectDataFilesAdditionalSetup.h"
#include <QFrame>
#include <QRectF>

// Less used settings of one stack: dark-area buttons and label, whether the view follows
// the newest file, whether "Live" files are skipped, and the stack's bad-pixel list.
class SelectDataFilesAdditionalSetup : public QFrame, public Ui_SelectDataFilesAdditionalSetup
{
    Q_OBJECT
  public:
    explicit SelectDataFilesAdditionalSetup(QWidget *parent = nullptr);

    _FileDialog dialog;
    // The stack's bad-pixel list. Loaders never read it directly: each load request
    // carries a copy taken when the request is made.
    ErrPoints errPoints;

  signals:
    void setDarkArea();
    void updateDarkArea();
    void clearDarkArea();

  public slots:
    void darkArea(const QRectF &area);

  private slots:
    void errPsDefSelected(const QString &fname);
    void toggledUseErrPs(bool f);
};
