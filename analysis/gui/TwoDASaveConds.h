#pragma once
#include "ui_TwoDASaveConds.h"
#include <QFrame>
#include <memory>

class _FileDialog;

// Where and how the result images of a finished 2-D run are saved: a base folder, a base
// name and an additional tag, as PNG and/or TIFF.
class TwoDASaveConds : public QFrame, public Ui_TwoDASaveConds
{
    Q_OBJECT
  public:
    explicit TwoDASaveConds(QWidget *parent = nullptr);
    ~TwoDASaveConds() override;

    _FileDialog *folderDialog() const { return dialog.get(); }

  public slots:
    void setAutoSaveAfterAnalysis(bool f) { AutoSaveAfterAnalysis->setChecked(f); }
    void setBaseFolder(QString folder) { BaseFolder->setText(folder); }
    void setBaseName(QString name) { BaseName->setText(name); }
    void setAdditionalTag(QString tag) { AdditionalTag->setText(tag); }
    void setAsTiff(bool f) { AsTiff->setChecked(f); }
    void setAsPng(bool f) { AsPng->setChecked(f); }

  private:
    std::unique_ptr<_FileDialog> dialog;
};
