/*
 * Checks helpers that read, write and scale a "background-color: rgb(r, g, b);" declaration inside
 * Qt style-sheet text. In the parsing rows, a component outside 0…255 makes the whole colour
 * invalid. A component that is missing or does not read as a number becomes 0. The property name
 * must match in lower case. The writers always emit the canonical spacing shown, and scaling
 * clamps each scaled component to 0…255.
 */
#include "core/StyleSheets.h"
#include <QtTest>

class TestStyleSheets : public QObject
{
    Q_OBJECT
  private slots:
    void colours_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("plain") << "background-color: rgb(255, 255, 231);" << QColor(255, 255, 231);
        QTest::newRow("among others") << "color: red; background-color: rgb(1,2,3); x: y" << QColor(1, 2, 3);
        // A value of 300 or −1 gives an invalid QColor. 99999999999 is different: it does not
        // convert to an integer, so it counts as a failed read and becomes 0, like "a".
        QTest::newRow("out of range") << "background-color: rgb(300, 0, 0);" << QColor();
        QTest::newRow("negative") << "background-color: rgb(-1, 0, 0);" << QColor();
        QTest::newRow("missing value") << "background-color: rgb(10, 20);" << QColor(10, 20, 0);
        QTest::newRow("garbage value") << "background-color: rgb(a, 20, 30);" << QColor(0, 20, 30);
        QTest::newRow("huge value") << "background-color: rgb(99999999999, 1, 1);" << QColor(0, 1, 1);
        QTest::newRow("no declaration") << "color: red;" << QColor();
        QTest::newRow("case differs") << "Background-Color: rgb(1, 2, 3);" << QColor();
    }
    void colours()
    {
        QFETCH(QString, sheet);
        QFETCH(QColor, colour);
        QCOMPARE(backgroundColor(sheet), colour);
    }
    void styles()
    {
        QVERIFY(hasBackgroundColor("a; background-color: rgb(1, 2, 3);"));
        QCOMPARE(backgroundStyle({255, 255, 231}), QStringLiteral("background-color: rgb(255, 255, 231);"));
        // Given only two components, backgroundStyle fills the blue component with 0.
        QCOMPARE(backgroundStyle({1, 2}), QStringLiteral("background-color: rgb(1, 2, 0);"));
        QCOMPARE(backgroundStyleOf(QColor(10, 20, 30)), QStringLiteral("background-color: rgb(10, 20, 30);"));
        QCOMPARE(clamp255(-5), 0);
        QCOMPARE(clamp255(300), 255);
        QCOMPARE(clamp255(17), 17);
    }
    void scale_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("result");
        // Each component is multiplied and truncated. With 1.5, 200 gives 300 and is clamped to
        // 255, while 100 gives 150. With 0.999, 199.8 and 99.9 drop to 199 and 99. NaN gives 0
        // throughout. Infinity saturates red and green, but blue is 0·∞, which is NaN and so 0.
        QTest::newRow("brighter") << 1.5 << "background-color: rgb(255, 150, 0);";
        QTest::newRow("negative") << -1.0 << "background-color: rgb(0, 0, 0);";
        QTest::newRow("truncated") << 0.999 << "background-color: rgb(199, 99, 0);";
        QTest::newRow("nan") << std::nan("") << "background-color: rgb(0, 0, 0);";
        QTest::newRow("inf") << HUGE_VAL << "background-color: rgb(255, 255, 0);";
    }
    void scale()
    {
        QFETCH(double, factor);
        QFETCH(QString, result);
        const QString sheet = "color: rgb(1, 1, 1); background-color: rgb(200, 100, 0);";
        // The expected result holds only the rebuilt background declaration, so the "color:" part
        // of the input is not carried over. A sheet with no background declaration comes back
        // unchanged.
        QCOMPARE(scaleBackground(sheet, factor), result);
        QCOMPARE(scaleBackground("color: red;", factor), QStringLiteral("color: red;"));
    }
};

QTEST_GUILESS_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
