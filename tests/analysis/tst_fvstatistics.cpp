/*
 * Checks that FVStatistics starts both series, dM and dE, empty with zero sums, the minimum at the
 * largest finite double and the maximum at its negative, that add updates values, extrema, sum and
 * sum of squares, and that clear restores that start.
 */
#include "analysis/FVStatistics.h"
#include <QtTest>

class TestFVStatistics : public QObject
{
    Q_OBJECT
  private slots:
    void emptyAddClear()
    {
        FVStatistics st;
        for (const FVStatistics::Series *s : {&st.dM, &st.dE}) {
            QVERIFY(s->values.isEmpty());
            QCOMPARE(s->min, 1.7976931348623157e308);
            QCOMPARE(s->max, -1.7976931348623157e308);
            QCOMPARE(s->sum, 0.0);
            QCOMPARE(s->sumSq, 0.0);
        }
        // dE is the third value less the second: 9030 − 9010 = 20, 9017 − 9012 = 5 and 8990 − 0 =
        // 8990.
        st.add({0.5, 9010, 9030});
        st.add({-1.5, 9012, 9017});
        st.add({2.0, 0, 8990});
        QCOMPARE(st.dM.values, QList<double>({0.5, -1.5, 2.0}));
        QCOMPARE(st.dM.min, -1.5);
        QCOMPARE(st.dM.max, 2.0);
        QCOMPARE(st.dM.sum, 1.0);
        QCOMPARE(st.dM.sumSq, 0.25 + 2.25 + 4.0);
        QCOMPARE(st.dE.values, QList<double>({20, 5, 8990}));
        QCOMPARE(st.dE.min, 5.0);
        QCOMPARE(st.dE.max, 8990.0);
        QCOMPARE(st.dE.sum, 9015.0);
        QCOMPARE(st.dE.sumSq, 400.0 + 25.0 + 8990.0 * 8990.0);
        st.clear();
        QVERIFY(st.dM.values.isEmpty() && st.dE.values.isEmpty());
        QCOMPARE(st.dM.min, 1.7976931348623157e308);
        QCOMPARE(st.dE.max, -1.7976931348623157e308);
        QCOMPARE(st.dE.sum, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestFVStatistics)
#include "tst_fvstatistics.moc"
