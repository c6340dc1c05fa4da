/*
 * Tests one reference row of the linear-combination fit, LCFReference, against a step spectrum
 * that initTestCase writes once into a temporary directory. Files are loaded through the row's
 * selector XFS. The tests then read the tint on the file name, the edge fields MidE and DMut, the
 * background kind, the use flags and the signals newFileSelected and newDeltaE. Bad files are
 * built by reordering or cutting the step's lines, and each must leave the row unused with one
 * debug line naming the file. One test drives a full 2-D run through Body and Analyzer to show
 * that a bad row is skipped while the good row's fraction map is filled.
 */
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/LCFReference.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include "support/TestSupport.h"
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// A two-column spectrum: a smooth step of height 1 at 8980 eV on a flat base of 0.1.
QByteArray stepSpectrum()
{
    QByteArray out;
    for (double e = 8800; e <= 9200; e += 2)
        out += QByteArray::number(e) + ' ' +
               QByteArray::number(0.1 + 1 / (1 + std::exp(-(e - 8980) / 2)), 'g', 12) + '\n';
    return out;
}
// The same points in the order given by keep (indices into the step spectrum's lines).
QByteArray linesOf(const QByteArray &text, const QList<int> &keep)
{
    // The final newline leaves an empty last entry after the split, and the indices used here stay
    // within 0 … 200.
    const QList<QByteArray> lines = text.split('\n');
    QByteArray out;
    for (int i : keep)
        out += lines.at(i) + '\n';
    return out;
}
// These are the style sheets the selector puts on its file name after a good read and after a
// failed one.
const char *ValidTint = "background-color: rgb(255, 255, 224);";
const char *InvalidTint = "background-color: rgb(255, 240, 240);";
} // namespace

// One reference row of the linear-combination fit: its file, dE, background type, use flag
// and stored fraction.
class TestLCFReference : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // It is written once by initTestCase and shared by every test, and the temporary directory
    // lives as long as the test object.
    QString stepFile;

  private slots:
    void initTestCase()
    {
        stepFile = dir.filePath("step.dat");
        QVERIFY(TestSupport::writeTextFile(stepFile, stepSpectrum()));
    }

    void construction()
    {
        LCFReference r;
        QCOMPARE(r.objectName(), QString("LCFReference"));
        QCOMPARE(r.DeltaE->text(), QString("0"));
        QVERIFY(!r.IsVictreen->isChecked());
        QVERIFY(!r.XFS->Use->isHidden());
        QVERIFY(r.offsetInUse);
        QCOMPARE(r.deltaE(), 0.0);
        QCOMPARE(r.fraction, 0.0);
        QVERIFY(!r.inUse);
        // map(0) and map(1) exist and are named from 1, while index 2 is past them and gives null.
        QCOMPARE(r.map(0)->name, QString("LCF Ref 1"));
        QCOMPARE(r.map(1)->name, QString("LCF Ref 2"));
        QVERIFY(!r.map(2));
        QVERIFY(r.Show->styleSheet().contains("#ffffaa"));
    }

    void readsAndShowsItsFile()
    {
        LCFReference r;
        QSignalSpy read(&r, &LCFReference::newFileSelected);
        // One good read emits newFileSelected once and puts MidE near the step's 8980 eV and DMut
        // near its height of 1.
        r.XFS->load(stepFile);
        QCOMPARE(read.count(), 1);
        QCOMPARE(r.XFS->Selected->styleSheet(), QString(ValidTint));
        QVERIFY2(qAbs(r.MidE->text().toDouble() - 8980) < 1, qPrintable(r.MidE->text()));
        QVERIFY2(qAbs(r.DMut->text().toDouble() - 1) < 0.05, qPrintable(r.DMut->text()));
        QCOMPARE(r.pre.kind, 1);
        // Ticking IsVictreen switches the background to kind 0 without a new read, so the spy
        // count stays at 1.
        r.IsVictreen->setChecked(true);
        QCOMPARE(r.pre.kind, 0);
        QCOMPARE(read.count(), 1);
    }

    // An unreadable file tints the name and changes nothing else; the row still counts as
    // used since the selector was given a name.
    void unreadableFile()
    {
        LCFReference r;
        r.XFS->load(stepFile);
        const QString midE = r.MidE->text();
        QSignalSpy read(&r, &LCFReference::newFileSelected);
        // For a missing file there is no signal and the name gets the invalid tint, but MidE keeps
        // the value from the earlier read.
        r.XFS->load(dir.filePath("missing.dat"));
        QCOMPARE(read.count(), 0);
        QCOMPARE(r.XFS->Selected->styleSheet(), QString(InvalidTint));
        QCOMPARE(r.MidE->text(), midE);
        QVERIFY(r.isUsed());
    }

    // A file read whose spectrum has no findable edge: one debug line with the file, the
    // name tinted, the row not used until a good file comes.
    void referenceWithoutEdge_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        // There are 201 indices, one per line of the step. Setting index 100 to 99 puts 8998 eV on
        // two consecutive lines, so the energies no longer rise strictly.
        QList<int> all(201);
        std::iota(all.begin(), all.end(), 0);
        QList<int> reversed = all;
        std::reverse(reversed.begin(), reversed.end());
        QList<int> repeated = all;
        repeated[100] = 99;
        QTest::newRow("decreasing energies")
            << linesOf(stepSpectrum(), reversed) << "not strictly increasing";
        QTest::newRow("one energy twice") << linesOf(stepSpectrum(), repeated) << "not strictly increasing";
        // One or two points are too few to find an edge, and the logged reason names the count.
        QTest::newRow("one point") << linesOf(stepSpectrum(), {90}) << "1 points";
        QTest::newRow("two points") << linesOf(stepSpectrum(), {80, 100}) << "2 points";
    }
    void referenceWithoutEdge()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const QString bad = dir.filePath("bad.dat");
        QVERIFY(TestSupport::writeTextFile(bad, text));
        LCFReference r;
        // ignoreMessage also requires the line, so the test fails if it is not printed. The path
        // is escaped because it may hold regex characters.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^LCF reference " + QRegularExpression::escape(bad) +
                                                " not used: .*" + reason));
        r.XFS->load(bad);
        // Use stays checked and only isUsed drops, and a later good load restores it together with
        // the valid tint.
        QVERIFY(r.XFS->Use->isChecked());
        QVERIFY(!r.isUsed());
        QCOMPARE(r.XFS->Selected->styleSheet(), QString(InvalidTint));
        r.XFS->load(stepFile);
        QVERIFY(r.isUsed());
        QCOMPARE(r.XFS->Selected->styleSheet(), QString(ValidTint));
    }

    // A 2-D run with a bad row and a good one: the bad row is left out, and the good row's
    // maps carry its fit; every pixel's spectrum is the good reference's step.
    void runSkipsBadRow()
    {
        initGlobals();
        Body b;
        Analyzer *a = b.analysisPanel();
        const int w = 6, h = 3;
        // Each of the 121 frames, at 8920 … 9040 eV in 1 eV steps, is a uniform 6 × 3 image of
        // 40000·exp(−mu). Here mu is a step of height 1 at 8980 eV on a base of 0.3, the same
        // shape as the reference file.
        for (int k = 0; k < 121; ++k) {
            auto *t = new TiffData;
            t->width = w;
            t->height = h;
            t->pixelType = RawU16;
            const double e = 8920 + k;
            const double mu = 0.3 + 1 / (1 + std::exp(-(e - 8980) / 2));
            for (int y = 0; y < h; ++y) {
                auto *row = new quint16[w];
                std::fill(row, row + w, quint16(std::lround(40000 * std::exp(-mu))));
                t->rows.append(row);
            }
            // loadedI1 is called through the meta-object system with a direct connection, so it
            // runs before the loop goes on, with the frame, its index k and the total of 121.
            QMetaObject::invokeMethod(&b, "loadedI1", Qt::DirectConnection, Q_ARG(TiffData *, t),
                                      Q_ARG(int, k), Q_ARG(int, 121), Q_ARG(int, 0));
            t->energy = e;
        }
        // The selection covers the whole image, so every pixel is analysed.
        b.dispA->areaSelected = true;
        b.dispA->selX = b.dispA->selY = 0;
        b.dispA->selW = w;
        b.dispA->selH = h;
        b.aHWidth_->setText("1");
        b.aVWidth_->setText("1");
        b.vHWidth_->setText("1");
        b.vVWidth_->setText("1");
        b.SuggestingEeV->setText("8980");
        // The 2-D analysis runs with MLCF on, while Sel2DADEdgeA, Sel2DAElemA, Sel2DARAA and
        // Sel2DAFVA are unchecked below.
        a->Sel2DA->setChecked(true);
        a->Sel2DAMLCFA->setChecked(true);
        for (QAbstractButton *o :
             {static_cast<QAbstractButton *>(a->Sel2DADEdgeA), static_cast<QAbstractButton *>(a->Sel2DAElemA),
              static_cast<QAbstractButton *>(a->Sel2DARAA), static_cast<QAbstractButton *>(a->Sel2DAFVA)})
            o->setChecked(false);
        // The fit window of 8940 … 9030 eV lies inside both the frames' range and the reference
        // file's range.
        a->setLCFRange(8940, 9030);

        QList<int> reversed(201);
        // The reverse iterators fill the list from the back, so index 0 holds 200, the same order
        // as the reversed rows above.
        std::iota(reversed.rbegin(), reversed.rend(), 0);
        const QString bad = dir.filePath("reversed.dat");
        QVERIFY(TestSupport::writeTextFile(bad, linesOf(stepSpectrum(), reversed)));
        const QList<LCFReference *> refs = a->references();
        // Row 0 gets the reversed file and must log it, while row 1 gets the good step.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^LCF reference .*reversed.dat not used"));
        refs.at(0)->XFS->load(bad);
        refs.at(1)->XFS->load(stepFile);
        QVERIFY(!refs.at(0)->isUsed());
        QVERIFY(refs.at(1)->isUsed());

        QSignalSpy done(&b, &Body::finishBatchExec);
        b.start2DAnalysis(QString());
        // QTRY_COMPARE keeps the event loop running until finishBatchExec has fired once.
        QTRY_COMPARE(done.count(), 1);
        // Since the good row is the only used one, its fraction from map(1) should be close to 1
        // at every pixel.
        const Analyzed2DRes *fraction = refs.at(1)->map(1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double f = fraction->values[x + y * w];
                QVERIFY2(std::abs(f - 1) < 0.05, qPrintable(QString("(%1, %2): %3").arg(x).arg(y).arg(f)));
            }
    }

    void useFollowsTheSelector()
    {
        LCFReference r;
        QVERIFY(r.XFS->Use->isChecked());
        // Use starts checked, but isUsed also needs a file name, and a missing file still counts
        // because the name was given.
        QVERIFY(!r.isUsed()); // no file given yet
        r.XFS->load(dir.filePath("missing.dat"));
        QVERIFY(r.isUsed());
        // Unchecking Use clears inUse as well, and checking it again sets inUse again.
        r.XFS->Use->setChecked(false);
        QVERIFY(!r.isUsed() && !r.inUse);
        r.XFS->Use->setChecked(true);
        QVERIFY(r.inUse);
    }

    void deltaEShiftsTheReference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("dE");
        QTest::newRow("number") << "2.5" << 2.5;
        // Text that is not a finite number reads as a dE of 0, and that includes nan and inf.
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
    }
    void deltaEShiftsTheReference()
    {
        QFETCH(QString, text);
        QFETCH(double, dE);
        LCFReference r;
        r.XFS->load(stepFile);
        QSignalSpy edited(&r, &LCFReference::newDeltaE);
        r.DeltaE->setText(text);
        // The edit takes effect on editingFinished, which is emitted here by hand because setText
        // alone does not send it.
        emit r.DeltaE->editingFinished();
        QCOMPARE(edited.count(), 1);
        QCOMPARE(r.deltaE(), dE);
        // dE becomes the spectrum's energyShift with the offset kept in use, so x(0) for 2.5 is
        // 8797.5.
        QCOMPARE(r.energyShift, dE);
        QVERIFY(r.offsetInUse);
        // The first point of the file lies at 8800 eV; every read subtracts dE.
        QCOMPARE(r.XafsSpectrum::x(0), 8800 - dE);
    }

    void setStdChoosesBackground_data()
    {
        QTest::addColumn<QString>("isVic");
        QTest::addColumn<bool>("victoreen");
        // Empty text, vic in any case, or exactly 1 choose kind 0, which is Victoreen. Other
        // numbers, 1.5 included, and other words choose kind 1.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("vic") << "vic" << true;
        QTest::newRow("VIC") << "VIC" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-2") << "-2" << false;
        QTest::newRow("lin") << "lin" << false;
        QTest::newRow("1.5") << "1.5" << false;
    }
    void setStdChoosesBackground()
    {
        QFETCH(QString, isVic);
        QFETCH(bool, victoreen);
        LCFReference r;
        // Starting the box in the opposite state makes every row test a real change.
        r.IsVictreen->setChecked(!victoreen);
        QSignalSpy edited(&r, &LCFReference::newDeltaE);
        QSignalSpy read(&r, &LCFReference::newFileSelected);
        // The arguments are the use flag, dE, the file and the background text. Here dE is applied
        // without emitting newDeltaE, unlike an edit of DeltaE.
        r.setStd(false, -1.5, stepFile, isVic);
        QCOMPARE(r.IsVictreen->isChecked(), victoreen);
        QCOMPARE(r.pre.kind, victoreen ? 0 : 1);
        QCOMPARE(read.count(), 1);
        QCOMPARE(r.XFS->Selected->text(), stepFile);
        QVERIFY(!r.XFS->Use->isChecked() && !r.inUse);
        QCOMPARE(r.DeltaE->text(), QString("-1.5"));
        QCOMPARE(r.deltaE(), -1.5);
        QCOMPARE(r.energyShift, -1.5);
        QCOMPARE(edited.count(), 0);
        // A second call with the use flag true turns the row on.
        r.setStd(true, 0, stepFile, isVic);
        QVERIFY(r.XFS->Use->isChecked() && r.inUse && r.isUsed());
    }

    void storedFractionAndAmount()
    {
        LCFReference r;
        // The fraction is shown as a percentage with two decimals, five characters wide, so
        // 0.12345 shows as 12.35 and 0.01 as " 1.00" with a leading space.
        r.setRatio(0.12345);
        QCOMPARE(r.fraction, 0.12345);
        QCOMPARE(r.R->text(), QString("12.35"));
        r.setRatio(0.01);
        QCOMPARE(r.R->text(), QString(" 1.00"));
        // The value is shown to six significant digits, so 0.000123456789 shows as 0.000123457.
        r.setT(0.000123456789);
        QCOMPARE(r.T->text(), QString("0.000123457"));
    }
};

// QTEST_MAIN is used rather than the GUI-less form because the rows and Body are widgets.
QTEST_MAIN(TestLCFReference)
#include "tst_lcfreference.moc"
