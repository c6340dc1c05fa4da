/*
 * Each added value extends its series' list, its running minimum and maximum, its sum and its sum
 * of squares.
 */
#include "analysis/FVStatistics.h"

void FVStatistics::Series::add(double v)
{
    values.append(v);
    if (v < min)
        min = v;
    if (v > max)
        max = v;
    sum += v;
    sumSq += v * v;
}

void FVStatistics::clear()
{
    dM.clear();
    dE.clear();
}

void FVStatistics::add(const FeatureValue &fv)
{
    dM.add(fv.dM);
    dE.add(fv.E2 - fv.E1);
}
