/*
 * Checks the periodic table lookups and the unit formatter. The symbol-to-number lookup is exact
 * in case and does not trim, and it returns −1 on a miss. Row access by number returns an empty
 * row outside the table. The Units object exposes D through an invocable setter.
 */
#include "core/PeriodicTable.h"
#include "core/Units.h"
#include <QtTest>

class TestPeriodicTable : public QObject
{
    Q_OBJECT
  private slots:
    void symbols_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("z");
        QTest::newRow("Cu") << "Cu" << 29;
        QTest::newRow("U") << "U" << 92;
        QTest::newRow("Mt") << "Mt" << 109;
        // The table runs past the named elements, and the symbol "D" maps to row 110.
        QTest::newRow("D") << "D" << 110;
        // Row 0 holds a blank symbol, so a single space maps to 0 while an empty string misses.
        QTest::newRow("blank") << " " << 0;
        QTest::newRow("lower") << "cu" << -1;
        QTest::newRow("upper") << "CU" << -1;
        QTest::newRow("trailing blank") << "Cu " << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("H") << "H" << 1;
        QTest::newRow("Rf") << "Rf" << 104;
    }
    void symbols()
    {
        QFETCH(QString, symbol);
        QFETCH(int, z);
        QCOMPARE(atomicNumberOfSymbol(symbol), z);
    }
    void rows()
    {
        // Each row's z equals its index, and its symbol leads back to the same row.
        for (int z = 0; z < PeriodicTableRows; ++z) {
            QCOMPARE(PeriodicTable[z].z, z);
            QCOMPARE(atomicNumberOfSymbol(PeriodicTable[z].symbol), z); // symbols unique
        }
        QCOMPARE(PeriodicTable[26].atomicWeight, 55.847);
        QCOMPARE(PeriodicTable[92].atomicWeight, 238.051);
        QCOMPARE(PeriodicTable[100].atomicWeight, 257.095);
        // Row 101 holds no weight, which is stored as 0.
        QCOMPARE(PeriodicTable[101].atomicWeight, 0.0);
        QCOMPARE(PeriodicTable[110].atomicWeight, 2.01355321);
        // out of the table: a zero row, never a read past the array
        QCOMPARE(periodicRow(111).z, 0);
        QVERIFY(periodicRow(-1).symbol.isEmpty());
        QCOMPARE(periodicRow(1 << 30).atomicWeight, 0.0);
        QCOMPARE(periodicRow(82).symbol, QStringLiteral("Pb"));
    }
    void units()
    {
        // The result has six significant digits, with a leading space taking the place of the sign
        // for positive values.
        QCOMPARE(formatInUnit(0, 8984.36029), QStringLiteral(" 8984.36"));
        QCOMPARE(formatInUnit(1, 8.98436029), QStringLiteral(" 8.98436"));
        QCOMPARE(formatInUnit(3, -1.5), QStringLiteral("-1.50000"));
        // A unit index past the formatter's range gives an empty string.
        QCOMPARE(formatInUnit(4, 1.0), QString());
        QCOMPARE(UnitTable[2].name, QStringLiteral("A"));
        Units u;
        QCOMPARE(u.D, 3.13553);
        // setD must be reachable through the meta-object, as a slot or invocable method.
        QVERIFY(QMetaObject::invokeMethod(&u, "setD", Q_ARG(double, 3.1356)));
        QCOMPARE(u.D, 3.1356);
    }
};

QTEST_GUILESS_MAIN(TestPeriodicTable)
#include "tst_periodictable.moc"
