/*
 * Qt Test suite for the element rows of the analysis panel. setTargetElements turns a text of
 * element names into rows, using the Victoreen table loaded once in initTestCase for atomic
 * numbers and edge energies; the batch setters then find rows by name or by index. The tests also
 * cover rebuilding, which is refused while a 2-D run is marked, and the correlation of the rows'
 * ratios with their standard ratios, both as one number in a colour-coded field and as per-point
 * maps.
 */
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "core/VictoreenTable.h"
#include "views/XafsView.h"
#include <QButtonGroup>
#include <QtTest>

namespace
{
// Row names in row order, for comparing with expected lists.
QStringList namesOf(const Analyzer &a)
{
    QStringList l;
    for (const ElemCtrl *e : a.elements())
        l << e->Name->text();
    return l;
}
// The exact style sheets the correlation field takes when above and when below the threshold; they
// are compared as text.
const char *AboveStyle = "background-color: rgb(211, 255, 241);";
const char *BelowStyle = "background-color: rgb(176, 192, 192);";
} // namespace

// The element rows of the analysis panel: built from the names, looked up by the batch
// operations, and compared with their standard ratios.
class TestAnalyzerElems : public QObject
{
    Q_OBJECT
  private slots:
    // Every later slot relies on the table, so a failed load stops the suite.
    void initTestCase() { QVERIFY(loadVictoreenTable()); }

    void rowsFromNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QStringList>("names");
        // A bare symbol gets "-K", "Fe-" is kept as written, and lowercase symbols, a lone edge
        // and unknown symbols make no row; with sorting on, rows follow atomic number, otherwise
        // the text order.
        QTest::newRow("commas, blanks and edges")
            << "Fe, Cu Zn-K Pb-L3" << true << QStringList{"Fe-K", "Cu-K", "Zn-K", "Pb-L3"};
        QTest::newRow("trailing dash") << "Fe-" << true << QStringList{"Fe-"};
        QTest::newRow("not symbols") << "fe -K Xx" << true << QStringList{};
        QTest::newRow("sorted by atomic number") << "Zn Fe Cu" << true << QStringList{"Fe-K", "Cu-K", "Zn-K"};
        QTest::newRow("in text order") << "Zn Fe Cu" << false << QStringList{"Zn-K", "Fe-K", "Cu-K"};
        QTest::newRow("blank runs") << "  Cu ,, ,Fe  " << false << QStringList{"Cu-K", "Fe-K"};
    }
    void rowsFromNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, sort);
        QFETCH(QStringList, names);
        Analyzer a;
        a.setSortByANo(sort);
        a.setTargetElements(text);
        QCOMPARE(namesOf(a), names);
        for (int i = 0; i < a.elements().size(); ++i) {
            ElemCtrl *e = a.elements()[i];
            // Both button groups number the rows in order, and the first row is checked in each.
            QCOMPARE(a.elemTargets()->id(e->MainTarget), i);
            QCOMPARE(a.elemShows()->id(e->Show), i);
            QCOMPARE(e->MainTarget->isChecked(), i == 0);
            QCOMPARE(e->Show->isChecked(), i == 0);
        }
        // The view gets one row per element.
        QCOMPARE(a.xafsView()->elemRows().size(), names.size());
    }

    void rowsTakeTheirEdges()
    {
        Analyzer a;
        // Sorting is on at start, so the rows are Fe, Cu, Pb: "Fe-" has edge 0, "LII" edge 2 and
        // "L3" edge 3.
        a.setTargetElements("Pb-L3 Fe- Cu-LII");
        const QList<ElemCtrl *> &rows = a.elements();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->z, 26);
        QCOMPARE(rows[0]->edge, 0);
        QCOMPARE(rows[1]->edge, 2);
        // eng() is the table's edge energy in keV times 1000.
        QCOMPARE(rows[1]->eng(), VictoreenTable[29].edgeKeV[2] * 1000);
        QCOMPARE(rows[2]->edge, 3);
        // Map names are the row name plus " Elem Ctrl " and the map index.
        QCOMPARE(rows[2]->map(0)->name, QString("Pb-L3 Elem Ctrl 0"));
    }

    // A rebuild drops the earlier rows and their settings, telling the views first.
    void rebuildReplacesRows()
    {
        Analyzer a;
        a.setTargetElements("Fe Cu");
        ElemCtrl *old = a.elements()[0];
        // A changed setting on the old row shows that the new row starts from the default of 20
        // instead of inheriting it.
        old->setPrePostDE(5);
        QPointer<ElemCtrl> gone(old);
        QSignalSpy dropping(&a, &Analyzer::mapsDropping);
        a.setTargetElements("Fe");
        QCOMPARE(dropping.count(), 1);
        // The signal carries the maps of the rows being dropped: 14 for the two rows, including
        // the old Fe row's map 6.
        const auto maps = dropping.first().first().value<QList<Analyzed2DRes *>>();
        QCOMPARE(maps.size(), 14);
        QVERIFY(maps.contains(old->map(6)));
        QCOMPARE(a.elements().size(), 1);
        QCOMPARE(a.elements()[0]->prePostDE(), 20.0);
        // The old rows are deleted by deferred deletion, so the posted events are flushed before
        // the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
    }

    // While a run writes into the rows' maps they are neither rebuilt nor deleted.
    void noRebuildDuringARun()
    {
        Analyzer a;
        a.setTargetElements("Fe Cu");
        const QList<ElemCtrl *> rows = a.elements();
        QSignalSpy dropping(&a, &Analyzer::mapsDropping);
        // While marked running, the call only logs a debug message and leaves the rows and their
        // maps alone.
        a.setRunning2D(true);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("kept while a 2-D analysis runs"));
        a.setTargetElements("Zn");
        QCOMPARE(a.elements(), rows);
        QCOMPARE(dropping.count(), 0);
        a.setRunning2D(false);
        // After the run, newElems builds the rows from the text given during the run.
        a.newElems();
        QCOMPARE(namesOf(a), QStringList{"Zn-K"});
    }

    void lookupByNameOrIndex_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("row");
        // A key is tried as a row name, then as an index; text that is neither converts to 0 and
        // picks the first row, while a number outside the rows changes nothing and emits nothing.
        QTest::newRow("by name") << "Zn-K" << 2;
        QTest::newRow("by index") << "1" << 1;
        QTest::newRow("neither name nor number") << "xyz" << 0;
        QTest::newRow("beyond the rows") << "7" << -1;
        QTest::newRow("negative") << "-1" << -1;
    }
    void lookupByNameOrIndex()
    {
        QFETCH(QString, key);
        QFETCH(int, row);
        Analyzer a;
        a.setTargetElements("Fe Cu Zn");
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        a.selectElemsTarget(key);
        // The first row is checked from the start, so a failed lookup leaves id 0 checked.
        QCOMPARE(a.elemTargets()->checkedId(), row >= 0 ? row : 0);
        QCOMPARE(changed.count(), row >= 0 ? 1 : 0);
        a.selectElemsShow(key);
        QCOMPARE(changed.count(), row >= 0 ? 2 : 1);
        QCOMPARE(a.elemShows()->checkedId(), row >= 0 ? row : 0);
        a.setElemUse(key, false);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(a.elements()[i]->Use->isChecked(), i != row);
    }

    // A name that is a number names its row before the index does.
    void nameBeforeIndex()
    {
        Analyzer a;
        a.setTargetElements("Fe Cu Zn");
        // Renaming the first row to "2" makes the key match it by name before index 2 is tried.
        a.elements()[0]->setMapNames("2");
        a.selectElemsTarget("2");
        QVERIFY(a.elements()[0]->MainTarget->isChecked());
    }

    void operationsByName()
    {
        Analyzer a;
        a.setTargetElements("Fe Cu");
        a.setElemROI("Cu-K", 9000, 9010);
        a.setElemThDMut("Cu-K", 0.5);
        a.setElemNoNeg("Cu-K", false);
        a.setElemROI("Cu", 1, 2);
        QCOMPARE(a.elements()[1]->roiStart(), 9000.0);
        QCOMPARE(a.elements()[1]->roiEnd(), 9010.0);
        QCOMPARE(a.elements()[1]->thDMut(), 0.5);
        QVERIFY(!a.elements()[1]->NoNeg->isChecked());
        // The first row keeps its default ROI start of 7000 and its checked NoNeg box.
        QCOMPARE(a.elements()[0]->roiStart(), 7000.0);
        QVERIFY(a.elements()[0]->NoNeg->isChecked());
        // setElemsDE sets the same value on every row.
        a.setElemsDE(12.5);
        for (ElemCtrl *e : a.elements())
            QCOMPARE(e->prePostDE(), 12.5);
    }

    void displayModes()
    {
        Analyzer a;
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        const QList<QRadioButton *> radios = {a.ShowElemsDMut0,  a.ShowElemsDMutN,   a.ShowElemsCorr,
                                              a.ShowElemsCorrTh, a.ShowElemsMutPlus, a.ShowElemsMutMinus,
                                              a.ShowElemsDE,     a.ShowElemsROI,     a.ShowElemsNROI};
        // Modes 0 to 8 check the radios in list order.
        for (int m = 0; m < radios.size(); ++m) {
            a.selectElemsDispMode(m);
            QVERIFY(radios[m]->isChecked());
        }
        // Mode 9 is out of range and leaves the last radio checked, yet changedSelection is still
        // emitted, giving ten in all.
        a.selectElemsDispMode(9);
        QVERIFY(a.ShowElemsNROI->isChecked());
        QCOMPARE(changed.count(), 10);
    }

    // Correlation shown against the threshold: equal counts as not above.
    void correlationColours()
    {
        Analyzer a;
        const QString start = a.ElemsCorrelation->styleSheet();
        // The style changes only when the value moves to the other side of the threshold: the
        // first value that is not above keeps the start style, and after an above value it turns
        // to the below style.
        a.setCorrelation(0.999);
        QCOMPARE(a.ElemsCorrelation->text(), QString("0.999"));
        QCOMPARE(a.ElemsCorrelation->styleSheet(), start);
        a.setCorrelation(0.9995);
        QCOMPARE(a.ElemsCorrelation->styleSheet(), QString(AboveStyle));
        a.setCorrelation(0.999);
        QCOMPARE(a.ElemsCorrelation->styleSheet(), QString(BelowStyle));
        QCOMPARE(a.currentCorrelation(), 0.999);
        a.CorTh->setText("0.5");
        // editingFinished is emitted by hand so the panel rereads CorTh.
        emit a.CorTh->editingFinished();
        QCOMPARE(a.correlationThreshold(), 0.5);
        a.setCorrelation(0.6);
        QCOMPARE(a.ElemsCorrelation->styleSheet(), QString(AboveStyle));
    }

    // The shown value is the sum of ratio times standard over the used rows, divided by the square
    // root of the product of the two sums of squares; for example (2·1 + 4·2) / sqrt(20 · 5) = 1,
    // and a single used row always gives 1.
    void correlationOfTheCurrentRatios_data()
    {
        QTest::addColumn<QList<double>>("ratios");
        QTest::addColumn<QList<double>>("stds");
        QTest::addColumn<QList<bool>>("used");
        QTest::addColumn<double>("shown");
        QTest::newRow("proportional")
            << QList<double>{2, 4} << QList<double>{1, 2} << QList<bool>{true, true} << 1.0;
        QTest::newRow("one used row")
            << QList<double>{3, -1} << QList<double>{2, 5} << QList<bool>{true, false} << 1.0;
        // (1·1 + 0·1) / sqrt(1 · 2)
        QTest::newRow("half way") << QList<double>{1, 0} << QList<double>{1, 1} << QList<bool>{true, true}
                                  << 1 / std::sqrt(2.0);
        // Undefined: nothing shown, the field keeps "1.0".
        QTest::newRow("all ratios 0")
            << QList<double>{0, 0} << QList<double>{1, 1} << QList<bool>{true, true} << -99.0;
        // With no used rows, or all ratios 0, the denominator is 0; -99 marks such rows as
        // undefined.
        QTest::newRow("none used") << QList<double>{1, 1} << QList<double>{1, 1} << QList<bool>{false, false}
                                   << -99.0;
    }
    void correlationOfTheCurrentRatios()
    {
        QFETCH(QList<double>, ratios);
        QFETCH(QList<double>, stds);
        QFETCH(QList<bool>, used);
        QFETCH(double, shown);
        Analyzer a;
        a.setTargetElements("Fe Cu");
        for (int i = 0; i < 2; ++i) {
            a.elements()[i]->setRatio(ratios[i]);
            a.elements()[i]->setStdRatio(stds[i]);
            a.elements()[i]->Use->setChecked(used[i]);
        }
        a.calcCorrelation();
        if (shown < -1)
            QCOMPARE(a.ElemsCorrelation->text(), QString("1.0"));
        else
            QCOMPARE(a.ElemsCorrelation->text().toDouble(), QString::number(shown, 'g', 6).toDouble());
    }

    // Per point: the correlation of the rows' normalised-jump maps with the standard ratios.
    void correlationMaps()
    {
        Analyzer a;
        a.setTargetElements("Fe Cu Zn");
        AnalyzeCond c;
        // A three-point map along x at y = 0, which the data below fills.
        c.set(3, 1, 0, 0, QRectF(0, 0, 3, 1), -1, -1);
        // Fe and Cu: point 0 (1, 2) matches the standards (1, 2); point 1 (2, 1) gives
        // (2 + 2) / sqrt(5 · 5) = 0.8; point 2 (0, 0) has no defined correlation. Zn is unused.
        const double fe[] = {1, 2, 0}, cu[] = {2, 1, 0};
        a.elements()[0]->setStdRatio(1);
        a.elements()[1]->setStdRatio(2);
        a.elements()[2]->Use->setChecked(false);
        for (int r = 0; r < 3; ++r)
            a.elements()[r]->map(1)->setAnalyzeCond(c);
        for (int x = 0; x < 3; ++x) {
            a.elements()[0]->map(1)->setData(x, 0, 0, 0, fe[x]);
            a.elements()[1]->map(1)->setData(x, 0, 0, 0, cu[x]);
            // Zn's value of 7 would change every point if an unused row were counted.
            a.elements()[2]->map(1)->setData(x, 0, 0, 0, 7);
        }
        a.mapElemsCor.setAnalyzeCond(c);
        a.mapElemsCorTh.setAnalyzeCond(c);
        QSignalSpy changed(&a, &Analyzer::changedSelection);
        // Setting the threshold computes both maps, sets the progress to "100.00" and emits
        // changedSelection once.
        a.setCorTh(0.9);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(a.Progress->text(), QString("100.00"));
        QVERIFY(qAbs(a.mapElemsCor.values[0] - 1) < 1e-12);
        QVERIFY(qAbs(a.mapElemsCor.values[1] - 0.8) < 1e-12);
        // An undefined point is stored as 0.
        QCOMPARE(a.mapElemsCor.values[2], 0.0);
        QVERIFY(qAbs(a.mapElemsCorTh.values[0] - 1) < 1e-12);
        // The threshold map keeps a value above 0.9 and stores 0 otherwise, so 0.8 becomes 0.
        QCOMPARE(a.mapElemsCorTh.values[1], 0.0);
        QVERIFY(a.mapElemsCor.imageMade && a.mapElemsCorTh.imageMade);

        // Set STD takes the current ratios as the standards.
        a.elements()[0]->setRatio(2);
        a.elements()[1]->setRatio(1);
        // Set STD copies the current ratios (2, 1) into the standards and recomputes the maps, so
        // point 1 now matches and point 0 gives 0.8.
        a.SetSTD->click();
        QCOMPARE(a.elements()[0]->stdRatio, 2.0);
        QVERIFY(qAbs(a.mapElemsCor.values[1] - 1) < 1e-12);
        QVERIFY(qAbs(a.mapElemsCor.values[0] - 0.8) < 1e-12);
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot.
QTEST_MAIN(TestAnalyzerElems)
#include "tst_analyzerelems.moc"
