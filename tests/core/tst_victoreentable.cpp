/*
 * Checks the process-wide Victoreen table, which stays all zero until loadVictoreenTable fills it
 * from a resource file. Its rows are indexed by atomic number and hold edge energies in keV in
 * columns 0–3 (K, LI, LII, LIII), further columns, and the C and D coefficients. The slots check
 * chosen elements, the ordering within every row, the raw layout of the two resource files,
 * edge-name parsing, and that lookups out of range give zero. Qt Test runs private slots in
 * declaration order, so beforeLoadAllZero must stay first: every later slot loads the table.
 */
#include "core/PeriodicTable.h"
#include "core/VictoreenTable.h"
#include <QtTest>
#include <cmath>

class TestVictoreenTable : public QObject
{
    Q_OBJECT
  private slots:
    // Only meaningful while nothing has loaded the table yet, because the rows are shared by every
    // slot.
    void beforeLoadAllZero()
    {
        QCOMPARE(edgeEnergyEV(29, 0), 0.0);
        QCOMPARE(VictoreenTable[29].atomicNumber, 0);
    }
    void telling()
    {
        // Row 29 is copper because rows are indexed by Z, not by line order.
        QVERIFY(loadVictoreenTable());
        const VictoreenRow &cu = VictoreenTable[29];
        QCOMPARE(cu.atomicNumber, 29);
        QCOMPARE(cu.edgeKeV[0], 8.98436029);
        QCOMPARE(cu.edgeKeV[1], 1.1);
        QCOMPARE(cu.edgeKeV[2], 0.954);
        QCOMPARE(cu.edgeKeV[3], 0.935);
        QCOMPARE(cu.victoreenC[0], 176.0);
        QCOMPARE(cu.victoreenD[0], 48.3);
        // Symbol and edge name resolve to Z 29 and column 3, and the keV value is scaled to eV:
        // 0.935 keV gives 935.0.
        QCOMPARE(edgeEnergyEV(atomicNumberOfSymbol("Cu"), edgeIndexOfName("LIII")), 935.0);
        const VictoreenRow &fe = VictoreenTable[26];
        QCOMPARE(fe.edgeKeV[0], 7.11326288);
        QCOMPARE(fe.victoreenC[0], 126.0);
        QCOMPARE(fe.victoreenD[0], 27.2);
        QCOMPARE(fe.edgeKeV[3], 0.709);
        const VictoreenRow &h = VictoreenTable[1];
        // Hydrogen lists no edges, yet its C and D coefficients are still filled in.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(h.edgeKeV[k], 0.0);
        QCOMPARE(h.victoreenC[0], 0.0127);
        QCOMPARE(h.victoreenD[0], 0.00000466);
        const VictoreenRow &u = VictoreenTable[92];
        QCOMPARE(u.edgeKeV[0], 115.009);
        QCOMPARE(u.edgeKeV[3], 17.158);
        QCOMPARE(u.victoreenC[0], 0.0);
        QVERIFY(u.edgeKeV[4] > 0); // M1 wavelength of the heavy elements
        // the header line fills row 0 with zeros; rows past uranium stay zero
        QCOMPARE(VictoreenTable[0].atomicNumber, 0);
        QCOMPARE(VictoreenTable[0].edgeKeV[0], 0.0);
        QCOMPARE(VictoreenTable[93].atomicNumber, 0);
        QCOMPARE(VictoreenTable[99].edgeKeV[0], 0.0);
    }
    void everyRowConsistent()
    {
        // The results must equal those of the first load, so the loader has to restart at row 0
        // rather than append.
        QVERIFY(loadVictoreenTable()); // a second load refills from row 0
        for (int z = 1; z <= 92; ++z) {
            const VictoreenRow &r = VictoreenTable[z];
            QCOMPARE(r.atomicNumber, z);
            // K > LI >= LII >= LIII wherever the edges are given (Mg's LII and LIII coincide)
            double last = 1e9;
            for (int k = 0; k < 4; ++k) {
                const double e = r.edgeKeV[k];
                // Absent edges read as zero; they are skipped and do not move last.
                if (e <= 0)
                    continue;
                // The K edge must lie below last; an L edge may equal the previous given edge but
                // must stay strictly below K.
                QVERIFY2(k == 0 ? e < last : (e <= last && e < r.edgeKeV[0]),
                         qPrintable(QString("Z %1 edge %2").arg(z).arg(k)));
                last = e;
            }
        }
        // K edges rise with Z (Moseley), close to 13.6 eV (Z-1)^2 for the mid-range elements
        for (int z = 20; z <= 40; ++z) {
            const double e = VictoreenTable[z].edgeKeV[0];
            QVERIFY(e > VictoreenTable[z - 1].edgeKeV[0]);
            // For Z 29: 0.0136·28² = 10.66 keV against 8.98 keV gives a ratio of 0.84, inside the
            // ±0.2 band.
            const double moseley = 0.0136 * (z - 1) * (z - 1);
            QVERIFY2(std::abs(e / moseley - 1) < 0.2, qPrintable(QString::number(z)));
        }
    }
    void resourceFormat()
    {
        // each element line: 21 items, K edge times K wavelength is hc
        QFile f(":/Victoreen1.txt");
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // One header line plus one line per element from H to U.
        QCOMPARE(lines.size(), 93);
        QVERIFY(lines[0].simplified().startsWith("= "));
        for (int z = 1; z <= 92; ++z) {
            const QStringList it = lines[z].simplified().split(' ');
            QCOMPARE(it.size(), 21);
            QCOMPARE(it[0], periodicRow(z).symbol);
            // An item of "=" has no number, so the hc product is checked only where both the edge
            // and the wavelength are given.
            if (it[2] != "=" && it[3] != "=")
                QVERIFY(std::abs(it[2].toDouble() * it[3].toDouble() - 12.3984172) < 5e-7);
        }
        QFile lines2(":/xray-KLIII.txt");
        QVERIFY(lines2.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList k = QString::fromUtf8(lines2.readAll()).split('\n', Qt::SkipEmptyParts);
        // One header line plus 90 element lines, Li (Z 3) through U (Z 92).
        QCOMPARE(k.size(), 91);
        QVERIFY(k[0].startsWith('#'));
        for (const QString c : {"Ka2", "Ka1", "Kb", "La2", "La1", "Lb1", "Lb2", "K", "LIII", "LII", "LI"})
            QVERIFY(k[0].split(' ').contains(c));
        QVERIFY(k[1].startsWith("Li 3 "));
        QVERIFY(k[90].startsWith("U 92 "));
    }
    void edgeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("LII") << "LII" << 2;
        QTest::newRow("l2") << "l2" << 2;
        QTest::newRow("Lii") << "Lii" << 2;
        QTest::newRow("L3") << "L3" << 3;
        QTest::newRow("liii") << "liii" << 3;
        QTest::newRow("L1") << "L1" << 1;
        QTest::newRow("LI") << "LI" << 1;
        QTest::newRow("K") << "K" << 0;
        // Unrecognised names, M1 and the empty string among them, fall back to index 0, the same
        // as K.
        QTest::newRow("M1") << "M1" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void edgeNames()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(edgeIndexOfName(name), index);
        // Lower-case and digit spellings are accepted by edgeIndexOfName but are not entries of
        // EdgeNames, so the reverse lookup is checked only for the listed spelling.
        if (name == EdgeNames.value(index))
            QCOMPARE(EdgeNames.indexOf(name), index);
    }
    void outOfTable()
    {
        QVERIFY(loadVictoreenTable());
        for (int e = 0; e < 4; ++e) {
            QCOMPARE(edgeEnergyEV(100, e), 0.0);
            QCOMPARE(edgeEnergyEV(-1, e), 0.0);
            QCOMPARE(edgeEnergyEV(110, e), 0.0); // "D" of the periodic table
        }
        // Only columns 0–3 are edges; column 4 and negative indices give 0 instead of a table
        // value.
        QCOMPARE(edgeEnergyKeV(29, 4), 0.0); // column 4 is a wavelength, no edge
        QCOMPARE(edgeEnergyKeV(29, -1), 0.0);
        // A Z far past the table yields a zero row rather than a failure.
        QCOMPARE(victoreenRow(1000).atomicNumber, 0);
    }
    void clamp()
    {
        QCOMPARE(clampNonNegative(2.5), 2.5);
        QCOMPARE(clampNonNegative(-1.0), 0.0);
        // NaN must map to 0, so the clamp cannot rely on a plain comparison with zero letting NaN
        // through.
        QCOMPARE(clampNonNegative(std::nan("")), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestVictoreenTable)
#include "tst_victoreentable.moc"
