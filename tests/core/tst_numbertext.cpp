/*
 * One data table drives four NumberText parsers over the same text: intOf, intOfTrimmed, doubleOf
 * and finiteOf. Every row that does not parse for a given function expects 0 from it, and NaN rows
 * are compared through same().
 */
#include "core/NumberText.h"
#include <QtTest>
#include <cmath>
#include <limits>

namespace
{
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();
// NaN never equals itself, so two NaNs count as the same value here.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
} // namespace

class TestNumberText : public QObject
{
    Q_OBJECT
  private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<int>("trimmedInteger");
        QTest::addColumn<double>("number");
        QTest::addColumn<double>("finite");
        QTest::newRow("integer") << "42" << 42 << 42 << 42.0 << 42.0;
        QTest::newRow("negative") << "-7" << -7 << -7 << -7.0 << -7.0;
        QTest::newRow("plus sign") << "+7" << 7 << 7 << 7.0 << 7.0;
        QTest::newRow("leading zeros stay decimal") << "010" << 10 << 10 << 10.0 << 10.0;
        QTest::newRow("ascii blanks") << " \t12\n" << 12 << 12 << 12.0 << 12.0;
        // intOf accepts only ASCII blanks around the digits. intOfTrimmed and the two floating
        // parsers also strip Unicode spaces such as U+00A0 and U+3000.
        QTest::newRow("no-break space") << QString(QChar(0x00a0)) + "12" << 0 << 12 << 12.0 << 12.0;
        QTest::newRow("ideographic space") << "12" + QString(QChar(0x3000)) << 0 << 12 << 12.0 << 12.0;
        // Both integer parsers reject a fraction, an exponent and even "3.0", while the floating
        // parsers accept them.
        QTest::newRow("fraction") << "1.5" << 0 << 0 << 1.5 << 1.5;
        QTest::newRow("exponent") << "1e3" << 0 << 0 << 1000.0 << 1000.0;
        QTest::newRow("whole with point") << "3.0" << 0 << 0 << 3.0 << 3.0;
        // Hex notation and a comma as decimal mark are rejected by all four parsers.
        QTest::newRow("hex is not decimal") << "0x10" << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("comma decimal") << "1,5" << 0 << 0 << 0.0 << 0.0;
        // A value beyond int range gives 0 from the integer parsers but parses as a double.
        QTest::newRow("int overflow") << "99999999999" << 0 << 0 << 99999999999.0 << 99999999999.0;
        QTest::newRow("int max") << "2147483647" << 2147483647 << 2147483647 << 2147483647.0 << 2147483647.0;
        // The minimum is written as −2147483647 − 1 because 2147483648 does not fit in an int
        // literal.
        QTest::newRow("int min") << "-2147483648" << int(-2147483647 - 1) << int(-2147483647 - 1)
                                 << -2147483648.0 << -2147483648.0;
        QTest::newRow("empty") << "" << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("blank") << "  " << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("word") << "abc" << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("trailing garbage") << "12abc" << 0 << 0 << 0.0 << 0.0;
        // doubleOf passes NaN and infinities through, and finiteOf turns them into 0.
        QTest::newRow("nan") << "nan" << 0 << 0 << NaN << 0.0;
        QTest::newRow("inf") << "inf" << 0 << 0 << Inf << 0.0;
        QTest::newRow("minus inf") << "-inf" << 0 << 0 << -Inf << 0.0;
        // A double overflow gives 0, not infinity.
        QTest::newRow("double overflow") << "1e999" << 0 << 0 << 0.0 << 0.0;
        // Digits outside ASCII are not accepted by any parser.
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0662") << 0 << 0 << 0.0 << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(int, trimmedInteger);
        QFETCH(double, number);
        QFETCH(double, finite);
        QCOMPARE(NumberText::intOf(text), integer);
        QCOMPARE(NumberText::intOfTrimmed(text), trimmedInteger);
        const double d = NumberText::doubleOf(text);
        QVERIFY2(same(d, number), qPrintable(QString::number(d)));
        QCOMPARE(NumberText::finiteOf(text), finite);
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
