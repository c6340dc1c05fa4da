/*
 * Checks the element-analysis condition form: its object name, title and starting values, that
 * each of the four readers turns its line edit's text into a double, and that the setters write
 * values with six significant digits.
 */
#include "analysis/gui/AElemsConds.h"
#include <QtTest>

// The background values of the element analysis: numbers in fields, read and written.
class TestAElemsConds : public QObject
{
    Q_OBJECT
  private slots:
    void defaults()
    {
        AElemsConds c;
        QCOMPARE(c.objectName(), QString("AElemsConds"));
        QCOMPARE(c.windowTitle(), QString("Analyze Elems Conditions"));
        QCOMPARE(c.bgvDMut(), 0.0);
        QCOMPARE(c.bgvDE(), 0.0);
        QCOMPARE(c.bgvROI(), -1.0);
        QCOMPARE(c.bgvNROI(), -1.0);
        QCOMPARE(c.BGVDMutR->text(), QString("0"));
    }

    // Each row gives the text put into all four fields and the value every reader must return; a
    // word, empty text, nan and both infinities all read as 0.
    void fieldsReadAsNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("number") << "2.5" << 2.5;
        QTest::newRow("exponent") << "-1e-3" << -1e-3;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("-inf") << "-inf" << 0.0;
    }
    void fieldsReadAsNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        AElemsConds c;
        for (QLineEdit *e : {c.BGVDMut, c.BGVDE, c.BGVROI, c.BGVNROI})
            e->setText(text);
        QCOMPARE(c.bgvDMut(), value);
        QCOMPARE(c.bgvDE(), value);
        QCOMPARE(c.bgvROI(), value);
        QCOMPARE(c.bgvNROI(), value);
    }

    // Six significant digits: 0.000123456789 shows as 0.000123457, and 1234567 switches to
    // exponent form as 1.23457e+06.
    void writersShowSixDigits()
    {
        AElemsConds c;
        c.setBGVROI(0.000123456789);
        QCOMPARE(c.BGVROI->text(), QString("0.000123457"));
        c.setBGVDMut(1234567.0);
        QCOMPARE(c.BGVDMut->text(), QString("1.23457e+06"));
        c.setBGVDMutR(0.5);
        QCOMPARE(c.BGVDMutR->text(), QString("0.5"));
        c.setBGVDE(-3);
        QCOMPARE(c.bgvDE(), -3.0);
        c.setBGVNROI(2);
        QCOMPARE(c.bgvNROI(), 2.0);
    }
};

QTEST_MAIN(TestAElemsConds)
#include "tst_aelemsconds.moc"
