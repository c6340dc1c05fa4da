#pragma once
#include "core/Units.h"
#include "ui_EOFSetup.h"
#include <QFrame>
#include <QVector>

class _FileDialog;

// Window that decides the energy of every image file of one stack, by file number, by a
// number in the file name, or by a reference list of monochromator angles.
class EOFSetup : public QFrame, public Ui_EngOfFilesSetup
{
    Q_OBJECT
  public:
    explicit EOFSetup(QWidget *parent = nullptr);
    ~EOFSetup() override;

    double energyOfFile(const QString &name, int i, int total) const;
    double energyByNumber(int i) const;
    double energyByName(const QString &name, int i) const;
    double energyByRef(int i, int total) const;

    double start() const;
    double delta() const;
    double end() const;
    double nameFactor() const;
    int numOfPoints() const;

    const QVector<double> &referenceEnergies() const { return refEnergies; }
    _FileDialog *referenceDialog() const { return refFileDialog; }

  public slots:
    void setEngByNameFactor(double x);
    void setEngCalcStart(double x);
    void setEngCalcDelta(double x);
    void setEngCalcEnd(double x);
    void setEngCalcNum(int n);
    void setEngByRef(const QString &name);
    void addPattern(const QString &pattern);

  private slots:
    void newStart();
    void newDelta();
    void newEnd();
    void newNumOfPoints();
    void newPattern();
    void newPatternSelected(const QString &pattern);
    void refFileSelected(const QString &fname);

  private:
    Units units;
    QVector<double> refEnergies;
    _FileDialog *refFileDialog;
};
