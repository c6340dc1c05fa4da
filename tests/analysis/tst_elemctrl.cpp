/*
 * Exercises one element-row widget: its defaults, setting an element and edge from the Victoreen
 * edge table, reading its numeric fields, and writing and formatting its results. Readers parse
 * the line edits and give 0 for text that is not a number. Writers format values into the fields;
 * for dMuT, the ratio and the standard ratio they also keep the numeric member. Each row owns
 * seven maps, indexed 0 … 6, and once an element is set, their names take the element name as a
 * prefix.
 */
#include "analysis/gui/ElemCtrl.h"
#include "core/VictoreenTable.h"
#include <QtTest>

// One element row: its element and edge, its windows, its results and its maps.
class TestElemCtrl : public QObject
{
    Q_OBJECT
  private slots:
    // The edge energies used below come from this table, so it must load before any row is built.
    void initTestCase() { QVERIFY(loadVictoreenTable()); }

    void defaults()
    {
        ElemCtrl e;
        QCOMPARE(e.Name->text(), QString("H"));
        QCOMPARE(e.No->text(), QString("1"));
        QVERIFY(e.Name->isReadOnly() && e.No->isReadOnly() && e.DMuT->isReadOnly() && e.Ratio->isReadOnly());
        QCOMPARE(e.prePostDE(), 20.0);
        QCOMPARE(e.roiStart(), 7000.0);
        QCOMPARE(e.roiEnd(), 7005.0);
        QCOMPARE(e.thDMut(), 0.1);
        QVERIFY(e.NoNeg->isChecked() && e.Use->isChecked());
        QVERIFY(!e.MainTarget->isChecked() && !e.Show->isChecked());
        QCOMPARE(e.z, 0);
        QCOMPARE(e.dmut, 0.0);
        QCOMPARE(e.ratio, 1.0);
        QCOMPARE(e.stdRatio, 1.0);
        // Before an element is set, the map names carry no element prefix.
        QCOMPARE(e.map(0)->name, QString("Elem Ctrl 0"));
        QCOMPARE(e.map(6)->name, QString("Elem Ctrl NROI"));
        // Indices outside 0 … 6 give null instead of a map.
        QVERIFY(!e.map(7) && !e.map(-1));
    }

    // The energy comes from the edge table; elements and edges it does not hold give 0.
    void setElement_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("eV");
        // The expected energy is the table's edge in keV times 1000, shown with six significant
        // digits.
        QTest::newRow("Cu K") << 29 << 0 << VictoreenTable[29].edgeKeV[0] * 1000;
        QTest::newRow("Pb LIII") << 82 << 3 << VictoreenTable[82].edgeKeV[3] * 1000;
        // z 103 lies past the table and edge index 4 lies past LIII; both cases read 0 eV.
        QTest::newRow("beyond the table") << 103 << 0 << 0.0;
        QTest::newRow("far beyond") << 1000000 << 0 << 0.0;
        QTest::newRow("edge beyond LIII") << 29 << 4 << 0.0;
    }
    void setElement()
    {
        QFETCH(int, z);
        QFETCH(int, edge);
        QFETCH(double, eV);
        ElemCtrl e;
        e.setElement(z, edge, "X-K");
        QCOMPARE(e.z, z);
        QCOMPARE(e.edge, edge);
        QCOMPARE(e.No->text(), QString::number(z));
        QCOMPARE(e.Eng->text(), QString::number(eV, 'g', 6));
        QCOMPARE(e.elemName(), QString("X-K"));
        QCOMPARE(e.map(1)->name, QString("X-K Elem Ctrl N"));
        QCOMPARE(e.map(2)->name, QString("X-K Elem Ctrl MP"));
        QCOMPARE(e.map(3)->name, QString("X-K Elem Ctrl MM"));
        QCOMPARE(e.map(4)->name, QString("X-K Elem Ctrl DE"));
        QCOMPARE(e.map(5)->name, QString("X-K Elem Ctrl ROI"));
    }
    void copperKEdgeIsNearItsKnownEnergy()
    {
        ElemCtrl e;
        e.setElement(29, 0, "Cu-K");
        // eng() is read through the ElemMarker base to check that the energy reaches that
        // interface.
        const ElemMarker &m = e;
        QVERIFY2(qAbs(m.eng() - 8979) < 10, qPrintable(e.Eng->text()));
    }

    void readersTreatNonNumbersAsZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("word") << "abc";
        // The texts nan and inf must read 0 as well, not as non-finite values.
        QTest::newRow("nan") << "nan";
        QTest::newRow("inf") << "inf";
    }
    void readersTreatNonNumbersAsZero()
    {
        QFETCH(QString, text);
        ElemCtrl e;
        for (QLineEdit *f : {e.Eng, e.PrePostDE, e.ROIs, e.ROIe, e.ThDMut, e.StdRatio})
            f->setText(text);
        QCOMPARE(e.eng(), 0.0);
        QCOMPARE(e.prePostDE(), 0.0);
        QCOMPARE(e.roiStart(), 0.0);
        QCOMPARE(e.roiEnd(), 0.0);
        QCOMPARE(e.thDMut(), 0.0);
        // stdRatio is read back only when editing finishes; the field is then rewritten with the
        // parsed value, here "0".
        emit e.StdRatio->editingFinished();
        QCOMPARE(e.stdRatio, 0.0);
        QCOMPARE(e.StdRatio->text(), QString("0"));
    }

    void writers()
    {
        ElemCtrl e;
        e.setPrePostDE(15.5);
        e.setRoiStart(8000);
        e.setRoiEnd(8010.25);
        e.setThDMut(0.05);
        QCOMPARE(e.prePostDE(), 15.5);
        QCOMPARE(e.ROIe->text(), QString("8010.25"));
        QCOMPARE(e.thDMut(), 0.05);
        e.setDMuT(0.1234567);
        // The field shows six significant digits while dmut keeps the full value: 0.1234567 is
        // shown as "0.123457".
        QCOMPARE(e.DMuT->text(), QString("0.123457"));
        QCOMPARE(e.dmut, 0.1234567);
        e.setRatio(2.5);
        QCOMPARE(e.ratio, 2.5);
        QCOMPARE(e.Ratio->text(), QString("2.5"));
        e.setDE(-1.25);
        QCOMPARE(e.DE->text(), QString("-1.25"));
        e.StdRatio->setText("3");
        emit e.StdRatio->editingFinished();
        QCOMPARE(e.stdRatio, 3.0);
    }

    // ROI and NROI are narrow: five characters of the six-digit form.
    void roiFieldsShowFiveCharacters_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // The six-digit form "0.123456" is cut to five characters, giving "0.123".
        QTest::newRow("long fraction") << 0.123456 << "0.123";
        QTest::newRow("negative") << -1.23456 << "-1.23";
        QTest::newRow("short") << 2.0 << "2";
        // The six-digit form of 1.5e-7 is "1.5e-07", and its first five characters are "1.5e-".
        QTest::newRow("exponent") << 1.5e-7 << "1.5e-";
    }
    void roiFieldsShowFiveCharacters()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        ElemCtrl e;
        e.setROI(value);
        e.setNROI(value);
        QCOMPARE(e.ROI->text(), shown);
        QCOMPARE(e.NROI->text(), shown);
    }
};

QTEST_MAIN(TestElemCtrl)
#include "tst_elemctrl.moc"
