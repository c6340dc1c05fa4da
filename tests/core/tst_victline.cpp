/*
 * Checks VictLine, a background curve fitted to a Spectrum over an energy range. It is either a
 * straight line (kind 1) or the form A + C·λ³ + B·λ⁴ with λ = HC_EV_ANGSTROM/E (kind 0). The fit
 * tests cover the range ends, use of the spectrum's energy offset, and failures from too few
 * points. The genCorrectionInPost and genCorrectionInPre tests bend a straight line past its own
 * range toward another line. They cover each correctionMode, and read the result through value,
 * with formValue giving the unbent form. spectrumOf builds spectra, and straight builds lines
 * without fitting.
 */
#include "core/VictLine.h"
#include <QtTest>
#include <cmath>

namespace
{
Spectrum spectrumOf(const QList<QPointF> &pts)
{
    Spectrum s;
    for (const QPointF &p : pts)
        s.append(p.x(), p.y());
    return s;
}

// Sets only the form fields, so correctionValid and the fit results stay as a default VictLine has
// them.
VictLine straight(double a, double slope, double from, double to)
{
    VictLine l;
    l.kind = 1;
    l.A = a;
    l.slope = slope;
    l.from = from;
    l.to = to;
    return l;
}
} // namespace

class TestVictLine : public QObject
{
    Q_OBJECT
  private slots:
    void fitLinear_data()
    {
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("count");
        // The lower end of the range is included and the upper end is not. With to = 4 the point
        // at 4 drops out, leaving 3 points, and with to = 10 all four are used.
        QTest::newRow("upper end excluded") << 4.0 << 3;
        QTest::newRow("all points") << 10.0 << 4;
    }
    void fitLinear()
    {
        QFETCH(double, to);
        QFETCH(int, count);
        VictLine l;
        QVERIFY(l.fit(spectrumOf({{1, 3}, {2, 5}, {3, 7}, {4, 9}}), 1, to, 1));
        QVERIFY(l.fitOk);
        QVERIFY(std::fabs(l.slope - 2) < 1e-12);
        QVERIFY(std::fabs(l.A - 1) < 1e-12);
        QVERIFY(l.rms < 1e-12);
        QCOMPARE(l.count, count);
        // Without a generated correction, value is the plain line even far outside the range.
        QCOMPARE(l.value(100), l.A + l.slope * 100);
    }

    void offsetAppliesToFit()
    {
        // The offset moves the stored energies 11…14 to 1…4 for the fit, so y = 2x + 1 gives A = 1
        // rather than −19.
        Spectrum s = spectrumOf({{11, 3}, {12, 5}, {13, 7}, {14, 9}});
        s.setEnergyOffset(10);
        VictLine l;
        QVERIFY(l.fit(s, 1, 10, 1));
        QVERIFY(std::fabs(l.A - 1) < 1e-9);
        QVERIFY(std::fabs(l.slope - 2) < 1e-9);
    }

    void tooFewPointsLeaveFields()
    {
        VictLine l;
        l.A = 5;
        l.slope = 7;
        l.rms = 3;
        l.count = 9;
        // With a two-point spectrum the straight fit fails and writes nothing. Three points are
        // too few for the Victoreen form, which needs four, and kind stays at its default 0.
        QVERIFY(!l.fit(spectrumOf({{1, 1}, {2, 2}}), 0, 10, 1));
        QCOMPARE(l.A, 5.0);
        QCOMPARE(l.slope, 7.0);
        QCOMPARE(l.rms, 3.0);
        QCOMPARE(l.count, 9);
        QVERIFY(!l.fit(spectrumOf({{1, 1}, {2, 2}, {3, 3}}), 0, 10, 0)); // Victoreen needs 4
        QCOMPARE(l.A, 5.0);
        QCOMPARE(l.kind, 0);
    }

    void rangeWithOnePoint()
    {
        VictLine l;
        // Here fit fails but still writes results. One point in range gives A = its y (5), slope
        // 0, rms 0 and count 1. An empty range gives A = 0, rms = 1 and count 0.
        QVERIFY(!l.fit(spectrumOf({{1, 3}, {2, 5}, {3, 7}, {4, 9}}), 1.5, 2.5, 1));
        QCOMPARE(l.slope, 0.0);
        QCOMPARE(l.A, 5.0);
        QCOMPARE(l.rms, 0.0);
        QCOMPARE(l.count, 1);
        QVERIFY(!l.fit(spectrumOf({{1, 3}, {2, 5}, {3, 7}, {4, 9}}), 7, 9, 1)); // empty range
        QCOMPARE(l.A, 0.0);
        QCOMPARE(l.rms, 1.0);
        QCOMPARE(l.count, 0);
    }

    void victoreenRecoversForm()
    {
        // y = A + C·λ³ + B·λ⁴ at 5000 … 15000 eV; the point at `to` lies off the curve: it must
        // stay out of the sums but count in the residual.
        const double A = 0.3, C = 0.05, B = -0.004;
        Spectrum s;
        for (double e = 5000; e <= 15000; e += 1000) {
            const double l = HC_EV_ANGSTROM / e;
            // Only the point at 15000 eV gets an extra 1. It is left out of the sums, so the curve
            // is recovered exactly. It still counts in the residual: 11 points with one error of 1
            // give rms = √(1/11).
            s.append(e, A + C * l * l * l + B * l * l * l * l + (e == 15000 ? 1.0 : 0.0));
        }
        VictLine v;
        QVERIFY(v.fit(s, 5000, 15000, 0));
        for (double e = 5000; e < 15000; e += 500) {
            const double l = HC_EV_ANGSTROM / e;
            QVERIFY(std::fabs(v.value(e) - (A + C * l * l * l + B * l * l * l * l)) < 1e-6);
        }
        QCOMPARE(v.count, 11);
        QVERIFY(std::fabs(v.rms - std::sqrt(1.0 / 11)) < 1e-6);

        // The straight line leaves that point out of the residual too.
        Spectrum t = spectrumOf({{1, 3}, {2, 5}, {3, 7}, {4, 100}});
        VictLine ln;
        QVERIFY(ln.fit(t, 1, 4, 1));
        QCOMPARE(ln.count, 3);
        QVERIFY(ln.rms < 1e-12);
    }

    void hyperbolaBendsPreLineTowardsPost()
    {
        // −8.97 + 0.001·8970 = 0, so the pre-edge line is 0 at its upper end. Past 8970 the
        // corrected value starts at 0 with the line's slope 0.001. It then rises steadily, stays
        // below the post-edge level 0.5, and is within 1e-3 of it at 1e7 eV.
        VictLine pre = straight(-8.97, 0.001, 8900, 8970); // 0 at 8970
        const VictLine post = straight(0.5, 0.0, 8990, 9100);
        pre.genCorrectionInPost(post);
        QVERIFY(pre.correctionValid);
        QVERIFY(pre.correctAbove);
        const double h = 1e-4;
        QVERIFY(std::fabs(pre.value(8970)) < 1e-9);
        QVERIFY(std::fabs((pre.value(8970 + h) - pre.value(8970)) / h - 0.001) < 1e-5);
        for (double e = 8971; e < 30000; e *= 1.01) {
            QVERIFY2(pre.value(e) < 0.5, qPrintable(QString::number(e)));
            QVERIFY(pre.value(e) > pre.value(e - 1));
        }
        QVERIFY(0.5 - pre.value(1e7) < 1e-3);
        QCOMPARE(pre.value(8960), -8.97 + 0.001 * 8960); // inside its range: the line
    }

    void hyperbolaBendsPostLineTowardsPre()
    {
        const VictLine pre = straight(0.0, 0.0, 8900, 8970);
        // 1 − 0.001·8990 + 0.001·8990 = 1 at the lower end of the post-edge range. Below it the
        // value keeps slope 0.001, stays above the pre-edge level 0 and falls to within 1e-3 of 0
        // far away.
        VictLine post = straight(1 - 0.001 * 8990, 0.001, 8990, 9100); // 1 at 8990
        post.genCorrectionInPre(pre);
        QVERIFY(post.correctionValid);
        QVERIFY(!post.correctAbove);
        const double h = 1e-4;
        QVERIFY(std::fabs(post.value(8990) - 1) < 1e-9);
        QVERIFY(std::fabs((post.value(8990) - post.value(8990 - h)) / h - 0.001) < 1e-5);
        for (double e = 8989; e > 1000; e -= 7)
            QVERIFY2(post.value(e) > 0, qPrintable(QString::number(e)));
        QVERIFY(post.value(-1e7) < 1e-3);
    }

    void smallerSlopeIsNotBent()
    {
        VictLine pre = straight(0.0, 0.0, 8900, 8970);
        const VictLine post = straight(1.0, 0.001, 8990, 9100);
        // The pre-edge line is flat at 0 and the post-edge line rises. correctionValid is still
        // set, yet the value stays 0 at every tested energy, inside and beyond the range.
        pre.genCorrectionInPost(post);
        QVERIFY(pre.correctionValid);
        for (double e : {8000.0, 8970.0, 9000.0, 20000.0})
            QCOMPARE(pre.value(e), 0.0);
    }

    void victoreenIsNeverBent()
    {
        VictLine pre = straight(1.0, 0.5, 8900, 8970);
        pre.kind = 0;
        pre.C = 0.1;
        const VictLine post = straight(0.5, 0.0, 8990, 9100);
        // For the Victoreen form no correction is made, and value is the plain form A + C·λ³, with
        // B left at 0.
        pre.genCorrectionInPost(post);
        QVERIFY(!pre.correctionValid);
        const double l = HC_EV_ANGSTROM / 9500;
        QCOMPARE(pre.value(9500), 1.0 + 0.1 * l * l * l);
    }

    void otherModesJoinTheLine_data()
    {
        QTest::addColumn<int>("mode");
        // correctionMode 1 is the Bezier join and 0 the cubic join.
        QTest::newRow("bezier") << 1;
        QTest::newRow("cubic") << 0;
    }
    void otherModesJoinTheLine()
    {
        QFETCH(int, mode);
        // Lines that would cross at 9020 eV, inside the post-edge range.
        VictLine pre = straight(-8.97, 0.001, 8900, 8970);
        // −8.97 + 0.001·x = 0.05 gives x = 9020, inside 8990…9050. In both modes the value must
        // meet the line just past 8970 and never rise above the post-edge level 0.05.
        const VictLine post = straight(0.05, 0.0, 8990, 9050);
        pre.correctionMode = mode;
        pre.genCorrectionInPost(post);
        QVERIFY(pre.correctionValid);
        QVERIFY(std::fabs(pre.value(8970.001) - pre.formValue(8970.001)) < 1e-3);
        for (double e = 8971; e <= 9050; e += 1)
            QVERIFY2(pre.value(e) < 0.05 + 1e-9, qPrintable(QString::number(e)));
        // By hand: gap g = 0.05 at xe = 8970, crossing xc = 9020, x2 = 9050.
        if (mode == 1) {
            // The Bezier is stored as 100 samples from 4 control points, with t = 0 and t = 1
            // landing on the end controls. The second control is xe + l = 8972.5 at line height
            // 0.001·2.5 = 0.0025. The third is x2 − l = 9047.5 at the level v.
            QCOMPARE(pre.size(), 100);
            QCOMPARE(pre.bezierControl.size(), 4);
            QCOMPARE(bezierPoint(pre.bezierControl, 0), pre.bezierControl[0]);
            QCOMPARE(bezierPoint(pre.bezierControl, 1), pre.bezierControl[3]);
            // h = 0.5·50/80 = 0.3125, l = 80·0.1·h = 2.5, v = 0.05 − 0.5·h·g = 0.0421875
            const QList<QPointF> expected = {
                {8970, 0}, {8972.5, 0.0025}, {9047.5, 0.0421875}, {9050, 0.0421875}};
            for (int i = 0; i < 4; ++i) {
                QVERIFY(std::fabs(pre.bezierControl[i].x() - expected[i].x()) < 1e-9);
                QVERIFY(std::fabs(pre.bezierControl[i].y() - expected[i].y()) < 1e-12);
            }
        } else {
            // τ = 50/80: at x2 the cubic has the slope 0.001·τ = 0.000625 and the value
            // 0.05 − g·τ = 0.01875; at xe it leaves the line with its slope 0.001.
            const double h = 1e-3;
            QVERIFY(std::fabs(pre.value(9050) - 0.01875) < 1e-6);
            QVERIFY(std::fabs((pre.value(9050 + h) - pre.value(9050 - h)) / (2 * h) - 0.000625) < 1e-5);
            // One-sided difference just above 8970, so the slope is measured on the corrected side
            // only.
            QVERIFY(std::fabs((pre.value(8970 + 2 * h) - pre.value(8970 + h)) / h - 0.001) < 1e-5);
        }
    }

    // Reuses the mode rows of the pre-edge case.
    void otherModesJoinThePostLine_data() { otherModesJoinTheLine_data(); }
    void otherModesJoinThePostLine()
    {
        QFETCH(int, mode);
        // Mirror image: the post-edge line would cross the pre-edge line at 8940 eV.
        const VictLine pre = straight(0.0, 0.0, 8900, 8970);
        VictLine post = straight(-8.94, 0.001, 8990, 9100); // 0.05 at 8990
        post.correctionMode = mode;
        post.genCorrectionInPre(pre);
        QVERIFY(post.correctionValid);
        QVERIFY(!post.correctAbove);
        QVERIFY(std::fabs(post.value(8989.999) - post.formValue(8989.999)) < 1e-3);
        for (double e = 8900; e < 8990; e += 1)
            QVERIFY2(post.value(e) > -1e-9, qPrintable(QString::number(e)));
        if (mode == 1)
            for (int i = 1; i < post.size(); ++i)
                QVERIFY(post.x(i) > post.x(i - 1)); // samples kept in ascending energy
    }

    void crossesWithin_data()
    {
        QTest::addColumn<double>("a1");
        QTest::addColumn<double>("s1");
        QTest::addColumn<double>("a2");
        QTest::addColumn<double>("s2");
        QTest::addColumn<bool>("expected");
        // y = x meets y = 5 at x = 5, inside 0…10, and meets y = 20 outside it. Parallel lines
        // never cross, and identical lines count as crossing. Set to the Victoreen kind, the same
        // line never reports a crossing.
        QTest::newRow("cross at 5") << 0.0 << 1.0 << 5.0 << 0.0 << true;
        QTest::newRow("cross at 20") << 0.0 << 1.0 << 20.0 << 0.0 << false;
        QTest::newRow("parallel") << 0.0 << 1.0 << 1.0 << 1.0 << false;
        QTest::newRow("same line") << 2.0 << 1.0 << 2.0 << 1.0 << true;
    }
    void crossesWithin()
    {
        QFETCH(double, a1);
        QFETCH(double, s1);
        QFETCH(double, a2);
        QFETCH(double, s2);
        QFETCH(bool, expected);
        const VictLine l1 = straight(a1, s1, 0, 1), l2 = straight(a2, s2, 0, 1);
        QCOMPARE(l1.crossesWithin(l2, 0, 10), expected);
        VictLine v = l1;
        v.kind = 0;
        QVERIFY(!v.crossesWithin(l2, 0, 10));
    }
};

QTEST_GUILESS_MAIN(TestVictLine)
#include "tst_victline.moc"
