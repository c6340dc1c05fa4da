#pragma once
#include "analysis/Analyzed2DRes.h"
#include "analysis/ElementJumps.h"
#include "ui_ElemCtrl.h"
#include "views/ElemMarker.h"
#include <QFrame>

// One target element of the element analysis: the element and edge, the windows of its
// jump and ROI, its last results, its standard ratio and its seven result maps (kinds 0 to
// 6: dmut, normalised dmut, mu+, mu-, dE, ROI, NROI).
class ElemCtrl : public QFrame, public Ui_ElemCtrl, public ElemMarker
{
    Q_OBJECT
  public:
    explicit ElemCtrl(QWidget *parent = nullptr);
    ~ElemCtrl() override;

    static constexpr int MapCount = 7;
    // The map of kind k; null for any other index.
    Analyzed2DRes *map(int k);

    // Expected edge energy and the element name, for the spectrum plot's markers too.
    double eng() const override;
    QString elemName() const override { return Name->text(); }
    double prePostDE() const;
    double roiStart() const;
    double roiEnd() const;
    double thDMut() const;
    // What the element analysis reads of this row, as a value for another thread.
    ElemRowSettings settings() const;

    void setPrePostDE(double v);
    void setRoiStart(double v);
    void setRoiEnd(double v);
    void setThDMut(double v);
    void setElement(int Z, int edgeIndex, const QString &name);
    void setMapNames(const QString &name);
    void setStdRatio(double x);
    void setDMuT(double x);
    void setRatio(double x);
    void setDE(double x);
    void setROI(double x);
    void setNROI(double x);

    int z = 0;
    int edge = 0;
    double dmut = 0.0;
    double ratio = 1.0;
    double stdRatio = 1.0;
    double muPlus = 0;
    double muMinus = 0;

  public slots:
    void newStdRatio();

  private:
    Analyzed2DRes maps[MapCount];
};
