#pragma once
#include <cfloat>
#include <cstddef>
#include <vector>

// A double image of the alignment panel (edge, binary or reference image), row by row,
// with its value range; the range is empty (DBL_MAX, -DBL_MAX) while nothing is stored.
struct ProcImage {
    std::vector<double> values;
    int width = 0;
    int height = 0;
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;

    ProcImage() = default;
    ProcImage(int w, int h);

    double at(int x, int y) const { return values[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool sameSize(const ProcImage &o) const { return width == o.width && height == o.height; }
    bool isEmpty() const { return values.empty(); }
    // Size and values of o; the range is computed again from the values.
    void copyFrom(const ProcImage &o);
    // Smallest and largest value; values that are not numbers are left out.
    void updateRange();
};
