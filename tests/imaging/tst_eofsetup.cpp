/*
 * Exercises the energy-of-file setup panel through its widgets and setters. It covers the default
 * form, the three rules that give a file its energy, and the Start, Delta, End and count fields
 * that keep one another consistent. It also covers the file-name patterns with their factor, and
 * the reference list. energyOfFile(name, index, total) is the single query, and its answer follows
 * whichever rule radio is checked.
 */
#include "imaging/gui/EOFSetup.h"
#include "imaging/gui/_FileDialog.h"
#include "support/TestSupport.h"
#include <QtTest>

namespace
{
// Replaces the whole text and presses Return, so the field's edit-finished handling runs as it
// would for a user; setText alone would not trigger it.
void enterText(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}
} // namespace

class TestEOFSetup : public QObject
{
    Q_OBJECT
  private slots:
    void form()
    {
        EOFSetup s;
        QCOMPARE(s.windowTitle(), QStringLiteral("Frame"));
        QVERIFY(s.FromFileName->isChecked());
        QCOMPARE(s.FromFileName->text(), QStringLiteral("Energy Cal. from File Name"));
        QCOMPARE(s.FromFileNum->text(), QStringLiteral("Energy Cal. from File No."));
        QCOMPARE(s.FromRefFile->text(), QStringLiteral("Energy Cal. from Ref. File"));
        QVERIFY(s.CorrespondFromEnd->isChecked());
        QVERIFY(s.EvenInAngle->isChecked());
        QCOMPARE(s.DisplayUnit->count(), 3);
        QCOMPARE(s.DisplayUnit->itemText(2), QStringLiteral("deg"));
        QCOMPARE(s.PatternList->count(), 10);
        QCOMPARE(s.Pattern->text(), QStringLiteral("(\\d|)\\d\\d\\d\\d_\\d\\d\\d\\d"));
        QCOMPARE(s.PatternList->itemText(9), QStringLiteral("\\d_\\d\\d\\d\\d\\d\\dKeV"));
        // The defaults agree: (9000 - 8000) / 1000 is the Delta of 1.
        QCOMPARE(s.Factor->text(), QStringLiteral("1"));
        QCOMPARE(s.Start->text(), QStringLiteral("8000"));
        QCOMPARE(s.Delta->text(), QStringLiteral("1"));
        QCOMPARE(s.End->text(), QStringLiteral("9000"));
        QCOMPARE(s.NumOfPoints->text(), QStringLiteral("1000"));
        QVERIFY(s.End->alignment() & Qt::AlignRight);
        QVERIFY(s.Factor->alignment() & Qt::AlignRight);
        QCOMPARE(s.Pattern->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
        QCOMPARE(s.RefFilePath->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 231);"));
        QVERIFY(s.RefFilePath->isReadOnly());
        QCOMPARE(s.referenceDialog()->nameFilters(),
                 QStringList({"XAFS Data File (*.dat)", "Any Files (* *.*)"}));
        // The rule radios exclude each other; a checked one stays checked when asked off.
        s.FromFileNum->setChecked(true);
        QVERIFY(!s.FromFileName->isChecked());
        s.FromFileNum->setChecked(false);
        QVERIFY(s.FromFileNum->isChecked());
        QVERIFY(s.EvenInAngle->isChecked());
    }

    void ruleChoice()
    {
        EOFSetup s;
        const QString name = QStringLiteral("/d/s08979_5000.tif");
        // The default pattern matches 08979_5000, which reads as 8979.5 with factor 1.
        QCOMPARE(s.energyOfFile(name, 500, 1000), 8979.5);
        s.FromFileNum->setChecked(true);
        // File 500 of 1000 between the 8000 and 9000 eV defaults is the middle step in angle, not
        // 8500.
        QVERIFY(qAbs(s.energyOfFile(name, 500, 1000) - 8469.7438) < 1e-3);
        s.FromRefFile->setChecked(true);
        // With no reference list the answer falls back to 8000 + 5.
        QCOMPARE(s.energyOfFile(name, 5, 10), 8005.0); // no reference energies yet
    }

    void fieldConsistency()
    {
        EOFSetup s;
        enterText(s.End, QStringLiteral("9500"));
        // End changed, so Delta = (9500 - 8000) / 1000 = 1.5.
        QCOMPARE(s.Delta->text(), QStringLiteral("1.5"));
        enterText(s.Start, QStringLiteral("8100"));
        // Start changed, so Delta is kept and End = 8100 + 1.5 * 1000 = 9600.
        QCOMPARE(s.End->text(), QStringLiteral("9600"));
        enterText(s.NumOfPoints, QStringLiteral("750"));
        // Count changed, so Delta = (9600 - 8100) / 750 = 2.
        QCOMPARE(s.Delta->text(), QStringLiteral("2"));
        enterText(s.Delta, QStringLiteral("0.5"));
        // Delta changed, so End = 8100 + 0.5 * 750 = 8475.
        QCOMPARE(s.End->text(), QStringLiteral("8475"));

        s.setEngCalcEnd(9000.123456);
        // The setters follow the same rules, and fields show six significant digits. Delta =
        // (9000.123456 - 8100) / 750 = 1.2001646, shown as 1.20016; then Start 8000 puts End at
        // 8900.12.
        QCOMPARE(s.End->text(), QStringLiteral("9000.12"));
        QCOMPARE(s.Delta->text(), QStringLiteral("1.20016"));
        s.setEngCalcStart(8000);
        QCOMPARE(s.End->text(), QStringLiteral("8900.12"));
        s.setEngCalcDelta(2);
        QCOMPARE(s.End->text(), QStringLiteral("9500"));
        s.setEngCalcNum(500);
        QCOMPARE(s.Delta->text(), QStringLiteral("3"));
        // A count of 0 leaves a finite step, never "inf" or "nan".
        s.setEngCalcNum(0);
        QCOMPARE(s.Delta->text(), QStringLiteral("0"));
        s.setEngCalcEnd(8000);
        QCOMPARE(s.Delta->text(), QStringLiteral("0"));
        s.FromFileNum->setChecked(true);
        // Start and End both at 8000 with a count of 0 still give a finite by-number energy.
        QVERIFY(qIsFinite(s.energyOfFile(QString(), 10, 20)));
    }

    void patterns()
    {
        EOFSetup s;
        // A user's keV pattern sets the factor and joins the list, selected.
        enterText(s.Pattern, QStringLiteral("\\d\\d\\d_\\dKEV"));
        // A pattern ending in KEV sets the factor to 1000 and is appended after the ten built-in
        // entries, as item 10.
        QCOMPARE(s.Factor->text(), QStringLiteral("1000"));
        QCOMPARE(s.PatternList->count(), 11);
        QCOMPARE(s.PatternList->currentIndex(), 10);
        // Choosing a listed one copies it into the field and resets the factor.
        s.PatternList->setCurrentIndex(1);
        QCOMPARE(s.Pattern->text(), QStringLiteral("\\d\\d\\d\\d_\\d\\d\\d\\d"));
        QCOMPARE(s.Factor->text(), QStringLiteral("1"));
        s.PatternList->setCurrentIndex(8);
        QCOMPARE(s.Factor->text(), QStringLiteral("1000"));
        // The listed keV pattern reads 08_979500 as 8.9795, then multiplies by 1000.
        QCOMPARE(s.energyOfFile(QStringLiteral("/d/a_08_979500KeV.tif"), 0, 1), 8979.5);
        // With no match, the energy is the factor times the file index: 1000 * 3.
        QCOMPARE(s.energyOfFile(QStringLiteral("/d/none.tif"), 3, 4), 3000.0);
        // Typing a listed pattern selects it without adding it again.
        enterText(s.Pattern, QStringLiteral("\\d\\d\\d\\d\\.\\d"));
        QCOMPARE(s.PatternList->currentIndex(), 7);
        QCOMPARE(s.PatternList->count(), 11);
        s.setEngByNameFactor(2.5);
        QCOMPARE(s.Factor->text(), QStringLiteral("2.5"));
    }

    void referenceFile()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("ref.dat"));
        // The 9809 layout: lines up to Offset are header, then each line holds an index and an
        // angle in degrees, giving three energies.
        QVERIFY(TestSupport::writeTextFile(good, "9809 x\nOffset\n1 14.5\n2 12.0\n3 12.0\n"));
        EOFSetup s;
        s.setEngByRef(good);
        QVERIFY(s.FromRefFile->isChecked());
        QCOMPARE(s.RefFilePath->text(), good);
        QCOMPARE(s.referenceEnergies().size(), 3);
        // Last file takes the last energy; file 0 of 2 takes index 1.
        QVERIFY(qAbs(s.energyOfFile(QString(), 0, 2) - 9509.258) < 1e-3);
        QVERIFY(qAbs(s.energyOfFile(QString(), 0, 3) - 7896.3411) < 1e-3);
        s.CorrespondFromEnd->setChecked(false);
        // Counted from the start, file 0 takes index 0.
        QVERIFY(qAbs(s.energyOfFile(QString(), 0, 2) - 7896.3411) < 1e-3);

        // An unreadable choice in the dialog changes nothing.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Can't open ref file"));
        emit s.referenceDialog()->fileSelected(dir.filePath(QStringLiteral("missing.dat")));
        QCOMPARE(s.RefFilePath->text(), good);
        QCOMPARE(s.referenceEnergies().size(), 3);

        s.setEngByRef(QString());
        QVERIFY(s.FromRefFile->isChecked());
        QCOMPARE(s.referenceEnergies().size(), 3);
    }
};

QTEST_MAIN(TestEOFSetup)
#include "tst_eofsetup.moc"
