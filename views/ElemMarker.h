#pragma once
#include <QString>

// What the spectrum plot reads of an element row of the analysis panel: the edge
// energy it marks and the element name written along the marker. The rows
// implement it; the plot never owns them.
class ElemMarker
{
  public:
    virtual ~ElemMarker() = default;
    // Edge energy in eV (the row's "Eng" field, 0 when not a number).
    virtual double eng() const = 0;
    // Text of the row's "Name" field.
    virtual QString elemName() const = 0;
};
