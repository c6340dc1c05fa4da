#pragma once
#include "analysis/FeatureValue.h"
#include <QList>

// The feature values of one two-dimensional run as two series: dM, and E2 − E1. Point i of
// the run is the i-th value of each series.
class FVStatistics
{
  public:
    struct Series {
        QList<double> values;
        // Empty: the minimum above the maximum, so nothing is inside the range.
        double min = 1.7976931348623157e308;
        double max = -1.7976931348623157e308;
        double sum = 0;
        double sumSq = 0;

        void add(double v);
        void clear() { *this = Series(); }
    };

    void clear();
    void add(const FeatureValue &fv);

    Series dM; // first series: dM of each point
    Series dE; // second series: E2 − E1 of each point
};
