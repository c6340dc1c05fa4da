#pragma once
#include "analysis/Analyzed2DRes.h"
#include "core/XafsSpectrum.h"
#include "ui_LCFReference.h"
#include <QFrame>
#include <QList>

// One reference row of the linear-combination fit: the reference spectrum itself (read from
// the row's file, its energies always less the row's dE), its background type, the fraction
// and amount of the last fit, and the row's two result maps.
class LCFReference : public QFrame, public Ui_LCFReference, public XafsSpectrum
{
    Q_OBJECT
  public:
    explicit LCFReference(QWidget *parent = nullptr);
    ~LCFReference() override;

    static constexpr int MapCount = 2;
    // Map 0 holds the amount, map 1 the fraction; null for any other index.
    Analyzed2DRes *map(int i);

    // What the fits count as a used row: the selector's use box is checked and it was given
    // a file (whether or not the file could be read), unless the file read holds a spectrum
    // without a findable edge.
    bool isUsed() const;
    // The row's dE as last applied to the spectrum.
    double deltaE() const { return offset; }
    XafsSpectrum &spectrum() { return *this; }
    const XafsSpectrum &spectrum() const { return *this; }

    void setRatio(double w);
    void setT(double t);

    // The use state as last reported by the selector, setStd or the panel.
    bool inUse = false;
    // Stored fraction of the last fit outside a 2-D run; the fitted curve is built from it.
    double fraction = 0;

  signals:
    void newFileSelected();
    void newDeltaE();

  public slots:
    void newFile(QString fname);
    void toggledIsVictreen(bool f);
    void editedDeltaE();
    void changedUse(bool f) { inUse = f; }
    void setStd(bool use, double dE, QString fname, QString isVic);

  private:
    int backgroundKind() const { return IsVictreen->isChecked() ? 0 : 1; }
    void applyDeltaE(double dE);

    // The last file read has too few points or energies that do not strictly increase.
    bool edgeFault = false;
    Analyzed2DRes amountMap{QStringLiteral("LCF Ref 1")};
    Analyzed2DRes fractionMap{QStringLiteral("LCF Ref 2")};
};
