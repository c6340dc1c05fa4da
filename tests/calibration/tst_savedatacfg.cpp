/*
 * Drives a fresh SaveDataCfg window in each slot through its setters and getters, and checks the
 * boxes, enabled frames and text fields they change. The two scale getters return whatever the
 * scale fields hold as text: typing into a field changes what they give back, and text that is not
 * a number reads as 0.
 */
#include "calibration/gui/SaveDataCfg.h"
#include <QtTest>

// The save-configuration window: what the user sees first, the two exclusive pairs of text
// options, the frames that follow the TIFF/text choice and the scale fields.
class TestSaveDataCfg : public QObject
{
    Q_OBJECT

  private slots:
    void defaults()
    {
        SaveDataCfg c;
        QCOMPARE(c.windowTitle(), QString("Save Data Configuration"));
        QVERIFY(c.SaveAsTiff->isChecked());
        QVERIFY(!c.SaveAsTextData->isChecked());
        QVERIFY(c.TiffFixedScale->isChecked());
        QVERIFY(c.TiffAsAnalyzed->isChecked());
        QCOMPARE(c.TiffScaleMin->text(), QString("0"));
        QCOMPARE(c.TiffScaleMax->text(), QString("10"));
        QVERIFY(c.DataCommaSeparated->isChecked());
        QVERIFY(!c.DataSpaceSeparated->isChecked());
        QVERIFY(c.DataXYVal->isChecked());
        QVERIFY(!c.DataValValVal->isChecked());
        QVERIFY(c.TiffCfg->isEnabled());
        QVERIFY(!c.TextCfg->isEnabled());
        // These getters match the starting texts "0" and "10" in the scale fields.
        QCOMPARE(c.saveTiffScaleMin(), 0.0);
        QCOMPARE(c.saveTiffScaleMax(), 10.0);
    }

    void choosingTextOrTiff()
    {
        SaveDataCfg c;
        // Choosing text unchecks the TIFF box and swaps which of the two frames is enabled; the
        // reverse call brings back the enabled state checked in defaults.
        c.setSaveAsText();
        QVERIFY(!c.SaveAsTiff->isChecked());
        QVERIFY(!c.TiffCfg->isEnabled());
        QVERIFY(c.TextCfg->isEnabled());
        c.setSaveAsTiff();
        QVERIFY(!c.SaveAsTextData->isChecked());
        QVERIFY(c.TiffCfg->isEnabled());
        QVERIFY(!c.TextCfg->isEnabled());
    }

    // Separator and layout are chosen independently of each other.
    void textOptions()
    {
        SaveDataCfg c;
        c.setSaveTextAsSSV();
        QVERIFY(c.DataSpaceSeparated->isChecked() && !c.DataCommaSeparated->isChecked());
        QVERIFY(c.DataXYVal->isChecked());
        // Switching the layout keeps the separator set by the call before it, which the next check
        // confirms.
        c.setSaveTextAsValValVal();
        QVERIFY(c.DataValValVal->isChecked() && !c.DataXYVal->isChecked());
        QVERIFY(c.DataSpaceSeparated->isChecked());
        c.setSaveTextAsCSV();
        c.setSaveTextAsXYVal();
        QVERIFY(c.DataCommaSeparated->isChecked() && !c.DataSpaceSeparated->isChecked());
        QVERIFY(c.DataXYVal->isChecked() && !c.DataValValVal->isChecked());
        // The two TIFF flags are not an exclusive pair: both can be off at once.
        c.setSaveTiffScaleFixed(false);
        c.setSaveTiffAsAnalyzed(false);
        QVERIFY(!c.TiffFixedScale->isChecked() && !c.TiffAsAnalyzed->isChecked());
    }

    void scaleFields_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // The expected texts have six significant digits in %g form: 1234567 is shown as
        // 1.23457e+06, and -0.000123456789 is rounded to -0.000123457.
        QTest::newRow("six digits") << 1234567.0 << "1.23457e+06";
        QTest::newRow("plain") << 12.5 << "12.5";
        QTest::newRow("negative small") << -0.000123456789 << "-0.000123457";
    }
    void scaleFields()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        SaveDataCfg c;
        c.setSaveTiffScaleMax(value);
        c.setSaveTiffScaleMin(value);
        QCOMPARE(c.TiffScaleMax->text(), shown);
        QCOMPARE(c.TiffScaleMin->text(), shown);
        // The getter returns the rounded text parsed back, not the exact value that was set, so
        // digits past the sixth are lost.
        QCOMPARE(c.saveTiffScaleMax(), shown.toDouble());
    }
    void notANumberIsZero()
    {
        SaveDataCfg c;
        // Text that cannot be parsed and an empty field both read as 0 rather than failing.
        c.TiffScaleMax->setText("abc");
        c.TiffScaleMin->setText("");
        QCOMPARE(c.saveTiffScaleMax(), 0.0);
        QCOMPARE(c.saveTiffScaleMin(), 0.0);
    }
};

QTEST_MAIN(TestSaveDataCfg)
#include "tst_savedatacfg.moc"
