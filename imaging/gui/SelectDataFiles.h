#pragma once
#include "imaging/LoadTiff.h"
#include "imaging/gui/SelectDataFilesAdditionalSetup.h"
#include "ui_SelectDataFiles.h"
#include <QFrame>
#include <QRectF>
#include <QStringList>

class EOFSetup;
class SelectImgDialog;

// One row through which the user picks the image files of a stack, sees them listed with
// their energies, and sets skip, cuts, exposure time and the energy rule.
class SelectDataFiles : public QFrame, public Ui_SelectDataFiles
{
    Q_OBJECT
  public:
    explicit SelectDataFiles(QWidget *parent = nullptr);
    ~SelectDataFiles() override;

    // Lists a delivered file and returns its energy [eV] by the stack's energy rule.
    double addFile(const QString &name, int fileNo, int totalFiles);
    int skip() const;     // at least 1
    int cutFirst() const; // at least 0
    int cutLast() const;  // at least 0
    double expTimeMS() const;
    // A load request for files with this panel's skip, cuts, "Live" switch and a copy of its
    // bad-pixel list taken now, so later edits of the list never reach a running load.
    // The caller sets the loader's generation.
    LoadRequest loadRequest(const QStringList &files, EX_CMD_ID id);

    SelectDataFilesAdditionalSetup addSetup;
    SelectImgDialog *dialog;
    EOFSetup *eofSetup;

  signals:
    void filesSelected(QStringList files, bool newFile);
    void clear();
    void currentIndexChanged(int idx);
    void setDarkArea();
    void updateDarkArea();
    void clearDarkArea();

  public slots:
    void clearFiles();
    void prev();
    void next();
    void select(int idx);
    void setSkip(int skip);
    void setCutF(int cutF);
    void setCutL(int cutL);
    void setShowLatest(bool f);
    void setEngByName(bool f);
    void setEngByCalc(bool f);
    void setEngCalcStart(double start);
    void setEngCalcDelta(double delta);
    void setEngCalcEnd(double start);
    void setEngCalcNum(int delta);
    void setEvenInEng(bool f);
    void setEvenInDeg(bool f);
    void setDispUnit(int idx);
    void setEngByNameRegExp(QString pattern);
    void setEngByNameFactor(double factor);
    void setExpTimeMS(double ms, bool ok);
    void setEngByRef(QString fname);
    void darkArea(QRectF darkArea);

  private slots:
    void newImageSelected(int i);
    void relayFilesSelected(const QStringList &files);
};
