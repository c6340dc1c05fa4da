/*
 * Checks XafsSpectrum's edge normalisation on synthetic spectra. sampled() turns a curve into a
 * Spectrum, and the constructor normalises it at once. The tests then read midx (the edge midpoint
 * energy), dMut (the jump), the pre and post fits, and the two double-normalised curves. The
 * helper curves are a sharp step at 9000 eV, a linear ramp, and an edge with a peak for the shift
 * correlation. Further slots cover suggestion flags, finite results on degenerate points,
 * findEShift's search and its refusals, copies, and whether normalizeAnew on a reused object
 * matches a new one.
 */
#include "core/XafsSpectrum.h"
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
using Curve = std::function<double(double)>;

// The defaults give 101 points from 8950 to 9050 eV. The 1e-9 slack keeps the end point when a
// fractional step drifts: 8960 to 9060 at 1.5 eV gives 67 points ending at 9059.
Spectrum sampled(const Curve &mu, double from = 8950, double to = 9050, double step = 1)
{
    Spectrum s;
    for (double e = from; e <= to + 1e-9; e += step)
        s.append(e, mu(e));
    return s;
}

double stepAt9000(double e)
{
    // The jump falls exactly on a sample, so a midpoint within one sample of 9000 is expected.
    return e >= 9000 ? 1.0 : 0.0;
}

// Linear ramp from 8995 to 9005 eV: the smoothed curve stays linear over the ramp's middle, so
// the level r is crossed at 8995 + 10 r exactly.
double ramp(double e)
{
    // The clamp holds flat plateaus at 0 below 8995 and 1 above 9005, leaving a 10 eV linear rise
    // between them.
    return std::clamp((e - 8995) / 10, 0.0, 1.0);
}

// Edge with a white line, to give the correlation a clear peak.
double edgeWithPeak(double e)
{
    // An arctangent step from 0 to 1 centred at 9000 eV, plus a Gaussian of height 0.6 at 9006 eV.
    return 0.5 + std::atan((e - 9000) / 2) / M_PI + 0.6 * std::exp(-std::pow((e - 9006) / 4, 2));
}

// Only inUse, edgeEnergy and jumpFactor are set; every other field keeps the SuggestElm default.
SuggestElm suggestion(double e0, double jumpFactor = 1.0)
{
    SuggestElm se;
    se.inUse = true;
    se.edgeEnergy = e0;
    se.jumpFactor = jumpFactor;
    return se;
}

// Non-finite values for the bad-point rows, which must never leak into midx or dMut.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
} // namespace

class TestXafsSpectrum : public QObject
{
    Q_OBJECT
  private slots:
    void defaults()
    {
        XafsSpectrum x;
        QCOMPARE(x.name, QString("No Name"));
        QCOMPARE(x.fitKind, 1);
        QCOMPARE(x.midx, 0.0);
        QCOMPARE(x.midRatio, 0.5);
        QVERIFY(!x.suggestElm.inUse);
        // The default suggested edge equals copper's K edge, 8.98436029 keV, in eV, but it is not
        // in use.
        QCOMPARE(x.suggestElm.edgeEnergy, 8984.36029);
        XafsSpectrum e(Spectrum(), "empty", 1, 0, SuggestElm());
        QCOMPARE(e.midx, 0.0);
        QCOMPARE(e.dMut, 0.0);
        QVERIFY(!e.outOfRange && !e.tooNoisy);
        e.midx = 5;
        // With no points, normalize leaves earlier results as they were, so midx keeps the 5 set
        // above.
        e.normalize(1); // nothing to normalise: results stay
        QCOMPARE(e.midx, 5.0);
    }

    void stepEdge_data()
    {
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("jump");
        QTest::addColumn<int>("kind");
        QTest::newRow("flat, straight lines") << 0.0 << 1.0 << 1;
        QTest::newRow("sloped, straight lines") << 0.002 << 0.7 << 1;
        QTest::newRow("flat, Victoreen") << 0.0 << 1.0 << 0;
    }
    void stepEdge()
    {
        QFETCH(double, slope);
        QFETCH(double, jump);
        QFETCH(int, kind);
        // The slope applies on both sides of the edge, so the straight-line fits share it and
        // their gap equals jump at every energy.
        const Spectrum s = sampled([=](double e) { return 0.3 + slope * (e - 8950) + jump * stepAt9000(e); });
        const XafsSpectrum x(s, "step", kind, 0, SuggestElm());
        QVERIFY(std::fabs(x.midx - 9000) <= 1);
        QVERIFY(std::fabs(x.dMut - jump) < 1e-6);
        QVERIFY(!x.outOfRange && !x.tooNoisy);
        QCOMPARE(x.doubleNormalizedPreBase.size(), s.size());
        QCOMPARE(x.doubleNormalizedPostBase.size(), s.size());
        for (int i = 0; i < s.size(); ++i) {
            const double e = s.x(i), n = x.doubleNormalizedPreBase.y(i);
            const double p = x.doubleNormalizedPostBase.y(i);
            QCOMPARE(x.doubleNormalizedPreBase.x(i), e);
            // Points within 10 eV of the edge are left unchecked. Elsewhere the pre-base curve is
            // 0 then 1, and the post-base curve is the same curve lowered by 1.
            if (e < 8990 || e > 9010) {
                QVERIFY2(std::fabs(n - stepAt9000(e)) < 1e-6, qPrintable(QString::number(e)));
                QVERIFY2(std::fabs(p - (stepAt9000(e) - 1)) < 1e-6, qPrintable(QString::number(e)));
            }
        }
    }

    void offsetMovesEnergies()
    {
        Spectrum s = sampled(stepAt9000);
        // An offset of 10 lowers every energy by 10, so the first point becomes 8940 and the edge
        // 8990.
        s.setEnergyOffset(10);
        const XafsSpectrum x(s, "offset", 1, 0, SuggestElm());
        QVERIFY(std::fabs(x.midx - 8990) <= 1);
        QCOMPARE(x.doubleNormalizedPreBase.x(0), 8940.0);
    }

    void midPointAtLevel_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("0.3") << 0.3;
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("0.7") << 0.7;
    }
    void midPointAtLevel()
    {
        QFETCH(double, ratio);
        const XafsSpectrum x(sampled(ramp), "ramp", 1, 0, SuggestElm());
        // The default midRatio of 0.5 puts midx at 8995 + 10·0.5 = 9000 on the ramp.
        QVERIFY(std::fabs(x.midx - 9000) < 1e-9);
        QVERIFY(std::fabs(x.findMidPoint(ratio) - (8995 + 10 * ratio)) < 1e-9);
        XafsSpectrum y = x;
        // setMidRatio returns the crossing at the new level and stores the ratio, but leaves midx
        // as it was.
        QVERIFY(std::fabs(y.setMidRatio(ratio) - (8995 + 10 * ratio)) < 1e-9);
        QCOMPARE(y.midRatio, ratio);
        QCOMPARE(y.midx, x.midx);
    }

    void suggestionFlags_data()
    {
        QTest::addColumn<double>("e0");
        QTest::addColumn<double>("jumpFactor");
        QTest::addColumn<double>("preNoise");
        QTest::addColumn<double>("postNoise");
        QTest::addColumn<bool>("outOfRange");
        QTest::addColumn<bool>("tooNoisy");
        // 8900 eV lies below the sampled 8950–9050, so the suggestion is out of range.
        QTest::newRow("edge outside window") << 8900.0 << 1.0 << 0.0 << 0.0 << true << false;
        QTest::newRow("jump in noise") << 9000.0 << 1000.0 << 0.01 << 0.01 << false << true;
        // With noise before the edge only, the large jumpFactor still does not mark the spectrum
        // too noisy.
        QTest::newRow("only one line noisy") << 9000.0 << 1000.0 << 0.01 << 0.0 << false << false;
        QTest::newRow("clean edge") << 9000.0 << 1.0 << 0.01 << 0.01 << false << false;
    }
    void suggestionFlags()
    {
        QFETCH(double, e0);
        QFETCH(double, jumpFactor);
        QFETCH(double, preNoise);
        QFETCH(double, postNoise);
        QFETCH(bool, outOfRange);
        QFETCH(bool, tooNoisy);
        const Spectrum s = sampled([=](double e) {
            // The sign alternates at each whole eV, giving a zig-zag of the given amplitude.
            const double sign = (int(e) % 2) ? 1.0 : -1.0;
            return stepAt9000(e) + sign * (e < 9000 ? preNoise : postNoise);
        });
        const XafsSpectrum x(s, "suggested", 1, 0, suggestion(e0, jumpFactor));
        // With a suggestion in use, the window bounds come out at −20 and +20 in every row.
        QCOMPARE(x.preWindowEnd, -20.0);
        QCOMPARE(x.postWindowStart, 20.0);
        QCOMPARE(x.outOfRange, outOfRange);
        QCOMPARE(x.tooNoisy, tooNoisy);
        // A flagged spectrum keeps the suggested edge as midx and reports no jump.
        if (outOfRange || tooNoisy) {
            QCOMPARE(x.midx, e0);
            QCOMPARE(x.dMut, 0.0);
        } else {
            QVERIFY(std::fabs(x.midx - 9000) <= 1);
            QVERIFY(std::fabs(x.dMut - 1) < 0.05);
        }
    }

    void invertedLinesGivePositiveJump()
    {
        // A high pre-edge plateau, a dip, then the edge: the fitted pre-edge line (2) lies above
        // the post-edge line (1); they are parted by 0.55 of the gap each.
        const Spectrum s = sampled([](double e) { return e < 8990 ? 2.0 : stepAt9000(e); });
        const XafsSpectrum x(s, "inverted", 1, 0, SuggestElm());
        QVERIFY(std::fabs(x.pre.value(8960) - 1.45) < 1e-9);
        QVERIFY(std::fabs(x.post.value(9040) - 1.55) < 1e-9);
        QVERIFY(std::fabs(x.dMut - 0.1) < 1e-9);
    }

    void badPointsGiveFiniteResults_data()
    {
        QTest::addColumn<QList<QPointF>>("pts");
        QTest::newRow("one point") << QList<QPointF>{{9000, 1}};
        QTest::newRow("two points") << QList<QPointF>{{9000, 1}, {9001, 2}};
        QTest::newRow("flat") << QList<QPointF>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
        QTest::newRow("falling") << QList<QPointF>{{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}};
        QTest::newRow("nan value") << QList<QPointF>{{1, 0}, {2, kNaN}, {3, 1}, {4, 1}, {5, 1}};
        QTest::newRow("inf value") << QList<QPointF>{{1, 0}, {2, 0}, {3, kInf}, {4, 1}, {5, 1}};
        QTest::newRow("nan energy") << QList<QPointF>{{kNaN, 0}, {2, 0}, {3, 1}, {4, 1}};
        // Every energy is the same, so any division by the energy spread would be by zero.
        QTest::newRow("same energy") << QList<QPointF>{{1, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}};
    }
    void badPointsGiveFiniteResults()
    {
        QFETCH(QList<QPointF>, pts);
        Spectrum s;
        for (const QPointF &p : pts)
            s.append(p.x(), p.y());
        // Both fit kinds are checked: 0 for Victoreen and 1 for straight lines.
        for (int kind : {0, 1}) {
            // The suggested edge at 3 eV lies inside the small energy ranges of most rows.
            XafsSpectrum x(s, "bad", kind, 0, suggestion(3));
            QVERIFY(std::isfinite(x.midx));
            QVERIFY(std::isfinite(x.dMut));
            // Turning the suggestion off makes normalize search for the edge by itself, a second
            // path that must also stay finite.
            x.suggestElm.inUse = false;
            x.normalize(kind);
            QVERIFY(std::isfinite(x.midx));
            QVERIFY(std::isfinite(x.dMut));
            QVERIFY(std::isfinite(x.findMidPoint(0.3)));
        }
    }

    void noCrossingKeepsTheGuess()
    {
        const XafsSpectrum x(sampled([](double e) { return 9100 - e; }), "falling", 1, 0, SuggestElm());
        // The curve falls everywhere, so no crossing replaces the starting guess at the first
        // energy.
        QCOMPARE(x.midx, 8950.0); // the first energy: no rise anywhere
    }

    void findEShiftRecoversShift_data()
    {
        QTest::addColumn<double>("shift");
        QTest::newRow("none") << 0.0;
        QTest::newRow("+3.7 eV") << 3.7;
        QTest::newRow("-6.25 eV") << -6.25;
    }
    void findEShiftRecoversShift()
    {
        QFETCH(double, shift);
        // 0.5 eV sampling over 8900–9100 keeps fractional shifts such as 3.7 and −6.25 resolvable.
        const XafsSpectrum ref(sampled(edgeWithPeak, 8900, 9100, 0.5), "ref", 1, 0, SuggestElm());
        const XafsSpectrum moved(sampled([=](double e) { return edgeWithPeak(e - shift); }, 8900, 9100, 0.5),
                                 "moved", 1, 0, SuggestElm());
        // The arguments are range 10, step 1 and minimum step 0.01; the result must hit the true
        // shift within 0.02.
        QVERIFY(std::fabs(moved.findEShift(ref, 10, 1, 0.01) - shift) < 0.02);
        QVERIFY(std::fabs(moved.correlation(shift, ref) - 1) < 1e-3);
    }

    void findEShiftWithoutOverlapTakesFirstCandidate()
    {
        const XafsSpectrum a(sampled(stepAt9000), "a", 1, 0, SuggestElm());
        XafsSpectrum b(sampled([](double e) { return stepAt9000(e - 11000); }, 19950, 20050), "b", 1, 0,
                       SuggestElm());
        // With midx 0, every candidate shift leaves the spectra without overlap. All correlations
        // are then zero, so the first candidate wins: a.midx − 0 − 10.
        b.midx = 0; // centres the scan far from b's energies
        QCOMPARE(a.findEShift(b, 10, 1, 0.5), a.midx - b.midx - 10);
        // Spectra with no shared energies correlate to exactly 0.
        QCOMPARE(a.correlation(0, b), 0.0);
    }

    void findEShiftRefusesBadSteps_data()
    {
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("minStep");
        QTest::addColumn<bool>("said"); // a debug line tells why nothing was searched
        // A step below the minimum, and a NaN step, are refused without any debug line. The other
        // rows are expected to print one.
        QTest::newRow("step below minimum") << 10.0 << 1.0 << 2.0 << false;
        QTest::newRow("zero step and minimum") << 10.0 << 0.0 << 0.0 << true;
        QTest::newRow("zero minimum") << 10.0 << 1.0 << 0.0 << true;
        QTest::newRow("negative step") << 10.0 << -1.0 << -2.0 << true;
        QTest::newRow("nan step") << 10.0 << kNaN << 0.1 << false;
        QTest::newRow("infinite step") << 10.0 << kInf << 0.1 << true;
        QTest::newRow("infinite range") << kInf << 1.0 << 0.1 << true;
        // 1e12 eV at 1e-3 eV per step is far too many candidates to evaluate.
        QTest::newRow("too many candidates") << 1e12 << 1e-3 << 1e-4 << true;
    }
    void findEShiftRefusesBadSteps()
    {
        QFETCH(double, range);
        QFETCH(double, step);
        QFETCH(double, minStep);
        QFETCH(bool, said);
        const XafsSpectrum a(sampled(stepAt9000), "a", 1, 0, SuggestElm());
        const XafsSpectrum b(sampled([](double e) { return stepAt9000(e - 3); }), "b", 1, 0, SuggestElm());
        if (said)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^findEShift: range .* no shift searched$"));
        // Every refusal returns a shift of 0.
        QCOMPARE(a.findEShift(b, range, step, minStep), 0.0);
    }

    void setNameAndElementResets()
    {
        XafsSpectrum x(sampled(stepAt9000), "old", 0, 2.5, SuggestElm());
        x.format = 0;
        // It resets fitKind, format, the shift and the results, but keeps the 101 points and does
        // not normalise them, so midx stays 0.
        x.setNameAndElement("new", suggestion(9000));
        QCOMPARE(x.name, QString("new"));
        QCOMPARE(x.fitKind, 1);
        QCOMPARE(x.format, 1);
        QCOMPARE(x.energyShift, 0.0);
        QCOMPARE(x.midx, 0.0);
        QCOMPARE(x.preWindowEnd, -20.0);
        QCOMPARE(x.size(), 101);
    }

    void copyCarriesEverything()
    {
        const XafsSpectrum x(sampled(ramp), "orig", 1, 1.5, SuggestElm());
        XafsSpectrum c = x;
        // A QVariant round trip must carry every field, just as a plain copy does.
        QVariant v = QVariant::fromValue(x);
        const XafsSpectrum viaVariant = v.value<XafsSpectrum>();
        for (const XafsSpectrum *y : {static_cast<const XafsSpectrum *>(&c), &viaVariant}) {
            QCOMPARE(y->midx, x.midx);
            QCOMPARE(y->pre.A, x.pre.A);
            QCOMPARE(y->post.correctionValid, x.post.correctionValid);
            QCOMPARE(y->doubleNormalizedPreBase.points, x.doubleNormalizedPreBase.points);
            QCOMPARE(y->smoothed, x.smoothed);
            QCOMPARE(y->energyShift, 1.5);
        }
        // Changing the copy must leave the original's points and curves untouched.
        c.append(9100, 1);
        c.normalize(1);
        QCOMPARE(x.size(), 101);
        QCOMPARE(x.doubleNormalizedPreBase.size(), 101);
    }

    // One object normalising spectrum after spectrum gives what a new spectrum of the same
    // points gives, whatever the one before left (a shorter one, a Victoreen fit, none).
    void normalizeAnewForgetsTheLast_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("suggest");
        QTest::newRow("after an edge, straight lines") << 0 << 1 << false;
        QTest::newRow("after an edge, Victoreen") << 0 << 0 << true;
        QTest::newRow("after three points") << 1 << 1 << true;
        QTest::newRow("after an empty one") << 2 << 0 << false;
    }
    void normalizeAnewForgetsTheLast()
    {
        QFETCH(int, before);
        QFETCH(int, kind);
        QFETCH(bool, suggest);
        const Spectrum points = sampled(edgeWithPeak, 8960, 9060, 1.5);
        const SuggestElm se = suggest ? suggestion(9001) : SuggestElm();
        const XafsSpectrum fresh(points, "p", kind, 2.5, se);
        XafsSpectrum reused;
        // Three earlier states to start from: a ramp, a three-point step, and an empty spectrum.
        const Spectrum last[] = {sampled(ramp), sampled(stepAt9000, 8999, 9001), Spectrum()};
        // Assigning through the Spectrum base replaces only the points, leaving the XafsSpectrum
        // fields from any previous work.
        static_cast<Spectrum &>(reused) = last[before];
        // A first run with the opposite kind, a negative shift and another suggestion leaves state
        // that the second run must clear.
        reused.normalizeAnew("q", 1 - kind, -1, suggestion(8990, 3));
        // Points and bounds are copied field by field so that the input equals the fresh object's
        // input exactly.
        reused.points = points.points;
        reused.minX = points.minX;
        reused.maxX = points.maxX;
        reused.minY = points.minY;
        reused.maxY = points.maxY;
        reused.normalizeAnew("p", kind, 2.5, se);
        QCOMPARE(reused.name, fresh.name);
        QCOMPARE(reused.fitKind, fresh.fitKind);
        QCOMPARE(reused.energyShift, fresh.energyShift);
        QCOMPARE(reused.preWindowEnd, fresh.preWindowEnd);
        QCOMPARE(reused.midx, fresh.midx);
        QCOMPARE(reused.dMut, fresh.dMut);
        QCOMPARE(reused.outOfRange, fresh.outOfRange);
        QCOMPARE(reused.tooNoisy, fresh.tooNoisy);
        QCOMPARE(reused.smoothed, fresh.smoothed);
        // Both fits must match in every coefficient, in rms and in correctionValid.
        for (auto [a, b] : {std::pair{&reused.pre, &fresh.pre}, std::pair{&reused.post, &fresh.post}}) {
            QCOMPARE(a->A, b->A);
            QCOMPARE(a->B, b->B);
            QCOMPARE(a->C, b->C);
            QCOMPARE(a->slope, b->slope);
            QCOMPARE(a->rms, b->rms);
            QCOMPARE(a->correctionValid, b->correctionValid);
        }
        QCOMPARE(reused.doubleNormalizedPreBase.points, fresh.doubleNormalizedPreBase.points);
        QCOMPARE(reused.doubleNormalizedPostBase.points, fresh.doubleNormalizedPostBase.points);
        // minY of the derived curve must be recomputed too, not carried over from the earlier
        // spectrum.
        QCOMPARE(reused.doubleNormalizedPostBase.minY, fresh.doubleNormalizedPostBase.minY);
    }
};

QTEST_GUILESS_MAIN(TestXafsSpectrum)
#include "tst_xafsspectrum.moc"
