#include "analysis/ElementJumps.h"
#include <QtTest>
#include <cmath>

using Values = QList<double>;
Q_DECLARE_METATYPE(Values)

namespace
{
// Ten points at 0 … 9 eV: μ = 0, then 1 up to 4 eV, then 3. With E0 = 4.5 and d = 2:
// μ⁺ = mean(μ7 … μ9) = 3, μ⁻ = mean(μ1 … μ3) = 1, dmut 2, half level 2 crossed between
// 4 and 5 eV (DE 0); the ROI 5.2 … 7.2 eV covers points 5 and 6 (ROI 2, NROI 1) and the
// ROI 0.2 … 2.2 eV points 0 and 1 (ROI −0.5).
XafsSpectrum tenPoints()
{
    XafsSpectrum s;
    const double mu[10] = {0, 1, 1, 1, 1, 3, 3, 3, 3, 3};
    for (int i = 0; i < 10; ++i)
        s.append(i, mu[i]);
    return s;
}

ElemRowSettings row(double roiStart, double roiEnd, double th, bool noNeg)
{
    ElemRowSettings r;
    r.eng = 4.5;
    r.prePostDE = 2;
    r.roiStart = roiStart;
    r.roiEnd = roiEnd;
    r.thDMut = th;
    r.noNeg = noNeg;
    return r;
}

// Rows: A computed; B with its jump equal to its threshold (background values); C with the
// ROI reversed; D a negative ROI kept; E a negative ROI replaced.
const QList<ElemRowSettings> kRows{row(5.2, 7.2, 0.1, true), row(5.2, 7.2, 2, true), row(7.2, 5.2, 0.1, true),
                                   row(0.2, 2.2, 0.1, false), row(0.2, 2.2, 0.1, true)};

// Smooth edges (0.2 eV wide) of given jumps over a flat 0.5, on half-integer energies so
// that the half-height crossing lies between the two points around each edge.
XafsSpectrum edges(const QList<QPair<double, double>> &edgeJumps)
{
    Spectrum s;
    for (double e = 6900.5; e < 9900; e += 1) {
        double mu = 0.5;
        for (const auto &ej : edgeJumps)
            mu += ej.second * (0.5 + std::atan((e - ej.first) / 0.2) / M_PI);
        s.append(e, mu);
    }
    return XafsSpectrum(s, "edges", 1, 0, SuggestElm());
}
} // namespace

class TestElementJumps : public QObject
{
    Q_OBJECT
  private slots:
    void resultKindsByHand()
    {
        AElemsBackground bg;
        bg.bgvDMut = 0.05;
        bg.bgvDE = 7;
        bg.bgvROI = -1;
        bg.bgvNROI = -2;
        const ElemAnalysis a = ElemAnalysis::of(tenPoints(), kRows, 0, bg);
        QCOMPARE(a.dmuts, Values({2, 2, 2, 2, 2})); // raw, before the background replaces B's
        QCOMPARE(a.elemRes[ElemDMut0], Values({2, 0.05, 2, 2, 2}));
        QCOMPARE(a.elemRes[ElemDMutN], Values({1, 0.025, 1, 1, 1}));
        QCOMPARE(a.elemRes[ElemMuPlus], Values({3, 0.05, 3, 3, 3}));
        QCOMPARE(a.elemRes[ElemMuMinus], Values({1, 0.05, 1, 1, 1}));
        QCOMPARE(a.elemRes[ElemDE], Values({0, 7, 0, 0, 0}));
        QCOMPARE(a.elemRes[ElemROI], Values({2, -1, 0, -0.5, -1}));
        QCOMPARE(a.elemRes[ElemNROI], Values({1, -2, 0, -0.25, -2}));
    }

    // The normalising jump: the target row's kind-0 value, 1 where that is 0 or no row.
    void normalisation_data()
    {
        QTest::addColumn<int>("mainT");
        QTest::addColumn<double>("bgvDMut");
        QTest::addColumn<Values>("normalised");
        QTest::newRow("target A") << 0 << 0.05 << Values{1, 0.025, 1, 1, 1};
        QTest::newRow("target B, the background jump") << 1 << 0.05 << Values{40, 1, 40, 40, 40};
        QTest::newRow("target jump 0") << 1 << 0.0 << Values{2, 0, 2, 2, 2};
        QTest::newRow("target -1") << -1 << 0.05 << Values{2, 0.05, 2, 2, 2};
        QTest::newRow("target past the rows") << 5 << 0.05 << Values{2, 0.05, 2, 2, 2};
    }
    void normalisation()
    {
        QFETCH(int, mainT);
        QFETCH(double, bgvDMut);
        QFETCH(Values, normalised);
        AElemsBackground bg;
        bg.bgvDMut = bgvDMut;
        const ElemAnalysis a = ElemAnalysis::of(tenPoints(), kRows, mainT, bg);
        QCOMPARE(a.elemRes[ElemDMutN].size(), normalised.size());
        for (int i = 0; i < normalised.size(); ++i)
            QVERIFY(std::fabs(a.elemRes[ElemDMutN][i] - normalised[i]) < 1e-12);
    }

    void emptyInputs()
    {
        const ElemAnalysis none = ElemAnalysis::of(tenPoints(), {}, 0, AElemsBackground());
        QVERIFY(none.dmuts.isEmpty());
        for (const Values &l : none.elemRes)
            QVERIFY(l.isEmpty());
        // A spectrum without points reads 0 everywhere: no jump, background values.
        AElemsBackground bg;
        bg.bgvDMut = 0.5;
        const ElemAnalysis empty = ElemAnalysis::of(XafsSpectrum(), {row(5.2, 7.2, 0.1, true)}, 0, bg);
        QCOMPARE(empty.dmuts, Values({0}));
        QCOMPARE(empty.elemRes[ElemDMut0], Values({0.5}));
        QCOMPARE(empty.elemRes[ElemDMutN], Values({1}));
    }

    void nonFiniteIsNaN()
    {
        XafsSpectrum s = tenPoints();
        s.points[8].setY(std::numeric_limits<double>::infinity());
        const ElemAnalysis a = ElemAnalysis::of(s, {row(5.2, 7.2, 0.1, true)}, 0, AElemsBackground());
        QVERIFY(std::isnan(a.dmuts[0]));
        QVERIFY(std::isnan(a.elemRes[ElemDMut0][0])); // an infinite jump still counts as above
        QVERIFY(std::isnan(a.elemRes[ElemMuPlus][0]));
        QCOMPARE(a.elemRes[ElemMuMinus][0], 1.0);
        for (const Values &l : a.elemRes)
            QVERIFY(!std::isinf(l[0]));
    }

    // Jumps of three elements on a generated spectrum, each within 1 % of the truth.
    void jumpsOfGeneratedEdges()
    {
        const XafsSpectrum s = edges({{7112, 0.8}, {8979, 0.3}, {9659, 1.2}});
        QList<ElemRowSettings> rows;
        for (double e0 : {7112.0, 8979.0, 9659.0}) {
            ElemRowSettings r;
            r.eng = e0;
            r.roiStart = e0 + 20;
            r.roiEnd = e0 + 40;
            rows.append(r);
        }
        const ElemAnalysis a = ElemAnalysis::of(s, rows, 1, AElemsBackground());
        const Values truth{0.8, 0.3, 1.2};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(std::fabs(a.elemRes[ElemDMut0][i] / truth[i] - 1) < 0.01,
                     qPrintable(QString::number(a.elemRes[ElemDMut0][i])));
            QVERIFY(std::fabs(a.elemRes[ElemDMutN][i] / (truth[i] / 0.3) - 1) < 0.01);
            QCOMPARE(a.elemRes[ElemDE][i], 0.0);
            QVERIFY(std::fabs(a.elemRes[ElemNROI][i] - 1) < 0.01); // the ROI lies above the edge
        }
    }

    void parseTargets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("zs");
        QTest::addColumn<QList<int>>("edgeIdx");
        QTest::newRow("list") << "Fe, Cu Zn-K Pb-L3" << QStringList{"Fe-K", "Cu-K", "Zn-K", "Pb-L3"}
                              << QList<int>{26, 29, 30, 82} << QList<int>{0, 0, 0, 3};
        QTest::newRow("blanks and commas")
            << "  Cu,,Fe-LI   " << QStringList{"Cu-K", "Fe-LI"} << QList<int>{29, 26} << QList<int>{0, 1};
        QTest::newRow("empty line") << "Fe-" << QStringList{"Fe-"} << QList<int>{26} << QList<int>{0};
        QTest::newRow("lower case") << "fe" << QStringList{} << QList<int>{} << QList<int>{};
        QTest::newRow("leading dash") << "-K" << QStringList{} << QList<int>{} << QList<int>{};
        QTest::newRow("empty") << "" << QStringList{} << QList<int>{} << QList<int>{};
    }
    void parseTargets()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, zs);
        QFETCH(QList<int>, edgeIdx);
        const QList<ElementTarget> t = parseElementTargets(text);
        QStringList gotNames;
        QList<int> gotZ, gotEdge;
        for (const ElementTarget &e : t) {
            gotNames << e.name;
            gotZ << e.z;
            gotEdge << e.edge;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotZ, zs);
        QCOMPARE(gotEdge, edgeIdx);
    }

    void sortByZ()
    {
        QList<ElementTarget> t = parseElementTargets("Zn Fe Cu");
        sortByAtomicNumber(t, [](const ElementTarget &e) { return e.z; });
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[0].name, QString("Fe-K"));
        QCOMPARE(t[1].name, QString("Cu-K"));
        QCOMPARE(t[2].name, QString("Zn-K"));
        // Equal z: the first of the smallest is swapped forward, so equal rows may trade places.
        QList<QPair<int, char>> rows{{30, 'a'}, {26, 'b'}, {30, 'c'}, {26, 'd'}};
        sortByAtomicNumber(rows, [](const QPair<int, char> &r) { return r.first; });
        QCOMPARE(rows, (QList<QPair<int, char>>{{26, 'b'}, {26, 'd'}, {30, 'c'}, {30, 'a'}}));
    }
};

QTEST_GUILESS_MAIN(TestElementJumps)
#include "tst_elementjumps.moc"
