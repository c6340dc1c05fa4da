#pragma once
#include <cmath>
#include <limits>

// Result maps leave NaN out of their range but not ±inf, so every analysis result that a map
// may take goes through this.
inline double finiteOrNaN(double v)
{
    return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
