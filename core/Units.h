#pragma once
#include <QObject>
#include <QString>

// Display units of an energy-like axis with the printf format of their numbers.
struct UnitRow {
    QString name;
    const char *format;
};

constexpr int UnitTableRows = 4;
extern const UnitRow UnitTable[UnitTableRows]; // "eV", "keV", "A", "deg"

// v printed with the format of unit row; empty for a row outside the table.
QString formatInUnit(int row, double v);

// Lattice spacing D [angstrom] of the monochromator crystal, Si(111) at first.
class Units : public QObject
{
    Q_OBJECT
  public:
    explicit Units(QObject *parent = nullptr) : QObject(parent) {}
    double D = 3.13553;

  public slots:
    void setD(double d) { D = d; }
};
