#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include "support/TiffFixtures.h"
#include "views/XafsView.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// The spectrum at a point against hand computations over tiny stacks whose box sums are
// known, and against the generator's known edge.
//
// Frames are 4 x 3. I1 frame k: b_k + x + 3y in columns 0..2 and 6 + k in column 3 (the dark
// column); I0 frame k: c_k in columns 0..2 and 5 in column 3. The dark frame is 4 everywhere,
// taken with 50 ms. The box of half sizes (1, 1) at (1, 1) covers columns 0..2:
//   S1_k = 9 b_k + 36, S0_k = 9 c_k, dark box sum 36.
// With exposure times I1 100 ms and I0 25 ms: dI1 = 36 / 50 * 100 = 72, dI0 = 36 / 50 * 25 = 18.
// Dark areas over column 3: I1 value (6 + k) - 4 = 2 + k, I0 value 5 - 4 = 1, each times n = 9.
namespace
{
const double B[2] = {100, 50}, C[2] = {400, 300};
const double E[2] = {8979, 8990};
double S1(int k)
{
    return 9 * B[k] + 36;
}
double S0(int k)
{
    return 9 * C[k];
}

QVector<quint16> i1Values(int k)
{
    QVector<quint16> v;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            v << quint16(x < 3 ? B[k] + x + 3 * y : 6 + k);
    return v;
}
QVector<quint16> i0Values(int k)
{
    QVector<quint16> v;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            v << quint16(x < 3 ? C[k] : 5);
    return v;
}
} // namespace

struct Row {
    bool useI0, fluo, dark, areas, total;
    double mu0, mu1;
};
Q_DECLARE_METATYPE(Row)

class TestBodySpectrum : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QStringList i1, i0;
    QString darkFile, totalFile, twoColumnFile;

    static QString name(const QString &prefix, double e)
    {
        return QStringLiteral("%1_%2_0000.tif").arg(prefix).arg(int(e), 5, 10, QChar('0'));
    }

    // Loads both stacks through the loaders, waits for both closing steps.
    static void load(Body &b, const QStringList &a, const QStringList &z)
    {
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(a, true);
        b.readI0Files(z, true);
        QTRY_COMPARE(done.count(), 2);
        QCOMPARE(b.i1Stack().size(), a.size());
        QCOMPARE(b.i0Stack().size(), z.size());
    }

    static void darkColumn(Body &b)
    {
        b.dispA->selX = 3;
        b.dispA->selY = 0;
        b.dispA->selW = 0;
        b.dispA->selH = 2;
    }

  private slots:
    void initTestCase()
    {
        initGlobals();
        QVERIFY(dir.isValid());
        TiffFixtures::TiffLayout s;
        s.width = 4;
        s.height = 3;
        for (int k = 0; k < 2; ++k) {
            i1 << dir.filePath(name("i1", E[k]));
            i0 << dir.filePath(name("i0", E[k]));
            QVERIFY(TiffFixtures::writeTiff(i1.last(), s, i1Values(k)));
            QVERIFY(TiffFixtures::writeTiff(i0.last(), s, i0Values(k)));
        }
        s.exposureSeconds = 0.05;
        darkFile = dir.filePath("dark.tif");
        QVERIFY(TiffFixtures::writeTiff(darkFile, s, {4}));
        // A "9809" file with one point: I0 = 1800 for frame 0, none for frame 1.
        totalFile = dir.filePath("total.dat");
        QVERIFY(TestSupport::writeTextFile(totalFile, "9809     KEK-PF   BL12C\nMono\nOffset  0 0 0 0\n"
                                                      "1 12.0 0 1800 900\n"));
        twoColumnFile = dir.filePath("two.dat");
        QVERIFY(TestSupport::writeTextFile(twoColumnFile, "8979 1.0\n8990 2.0\n"));
    }

    void handComputed_data()
    {
        QTest::addColumn<Row>("row");
        auto ln = [](double a) { return std::log(a); };
        QTest::newRow("transmission, no I0: I0 = n")
            << Row{false, false, false, false, false, ln(9 / S1(0)), ln(9 / S1(1))};
        QTest::newRow("transmission with I0")
            << Row{true, false, false, false, false, ln(S0(0) / S1(0)), ln(S0(1) / S1(1))};
        QTest::newRow("transmission, I0, dark") << Row{true,
                                                       false,
                                                       true,
                                                       false,
                                                       false,
                                                       ln((S0(0) - 18) / (S1(0) - 72)),
                                                       ln((S0(1) - 18) / (S1(1) - 72))};
        QTest::newRow("transmission, I0, dark, dark areas") << Row{
            true, false, true, true, false, ln((S0(0) - 27) / (S1(0) - 90)), ln((S0(1) - 27) / (S1(1) - 99))};
        QTest::newRow("fluorescence, no I0") << Row{false, true, false, false, false, S1(0) / 9, S1(1) / 9};
        QTest::newRow("fluorescence, I0, dark")
            << Row{true, true, true, false, false, (S1(0) - 72) / (S0(0) - 18), (S1(1) - 72) / (S0(1) - 18)};
        QTest::newRow("fluorescence, dark areas, no I0")
            << Row{false, true, true, true, false, (S1(0) - 90) / 9, (S1(1) - 99) / 9};
        // The total-I0 column replaces the stacks and their dark terms; past its end I0 is 0,
        // which must not put an infinite value into the spectrum.
        QTest::newRow("transmission, total I0")
            << Row{true, false, true, false, true, ln(1800 / (S1(0) - 72)), 1.0};
        QTest::newRow("fluorescence, total I0")
            << Row{true, true, true, false, true, (S1(0) - 72) / 1800, 1.0};
        QTest::newRow("transmission, total I0 without Use")
            << Row{false, false, true, false, true, ln(1800 / (S1(0) - 72)), 1.0};
    }
    void handComputed()
    {
        QFETCH(Row, row);
        Body b;
        load(b, i1, i0);
        b.UseI0->setChecked(row.useI0);
        b.FluoType->setChecked(row.fluo);
        b.SelectI1Files->ExpTime->setText("100");
        b.SelectI0Files->ExpTime->setText("25");
        if (row.dark) {
            b.selectedDark(darkFile);
            QVERIFY(b.dark());
            QCOMPARE(b.DarkExpTime->text(), QString("50"));
        }
        if (row.areas) {
            // Setting an area gives the band back, so each stack's area is picked anew.
            darkColumn(b);
            b.setI1DarkArea();
            QCOMPARE(b.dispA->selW, 0.0);
            darkColumn(b);
            b.setI0DarkArea();
            QCOMPARE(b.i1DarkAreaValues(), (QList<double>{2, 3}));
            QCOMPARE(b.i0DarkAreaValues(), (QList<double>{1, 1}));
        }
        if (row.total)
            b.newTotalI0ofI1File(totalFile);
        const Spectrum s = b.xafsSpectrumAt(1, 1, 1, 1);
        QCOMPARE(s.size(), 2);
        QCOMPARE(s.x(0), E[0]);
        QCOMPARE(s.x(1), E[1]);
        QVERIFY2(std::abs(s.y(0) - row.mu0) < 1e-12, qPrintable(QString::number(s.y(0), 'g', 15)));
        QVERIFY2(std::abs(s.y(1) - row.mu1) < 1e-12, qPrintable(QString::number(s.y(1), 'g', 15)));
        // Negative half sizes are the same box.
        const Spectrum m = b.xafsSpectrumAt(1, 1, -1, -1);
        QCOMPARE(m.y(0), s.y(0));
        const Spectrum raw = b.rawSpectrumAt(1, 1, 1, 1);
        QCOMPARE(raw.y(0), S1(0));
        QCOMPARE(raw.y(1), S1(1));
    }

    // A box over the frame's corner: the pixels outside add 0, but the dark-area term still
    // counts the whole box, n = 9. At (0, 0) the box holds (0..1, 0..1):
    //   I1 4 b_k + 8, I0 4 c_k, dark 16, so dI1 = 16 / 50 * 100 = 32, dI0 = 16 / 50 * 25 = 8;
    //   D1 = 32 + 9 (2 + k), D0 = 8 + 9.
    void boxOverFrameCorner()
    {
        Body b;
        load(b, i1, i0);
        b.SelectI1Files->ExpTime->setText("100");
        b.SelectI0Files->ExpTime->setText("25");
        b.selectedDark(darkFile);
        darkColumn(b);
        b.setI1DarkArea();
        darkColumn(b);
        b.setI0DarkArea();
        const Spectrum s = b.xafsSpectrumAt(0, 0, 1, 1);
        QCOMPARE(s.size(), 2);
        QVERIFY2(std::abs(s.y(0) - std::log(1583.0 / 358.0)) < 1e-12,
                 qPrintable(QString::number(s.y(0), 'g', 15)));
        QVERIFY2(std::abs(s.y(1) - std::log(1183.0 / 149.0)) < 1e-12,
                 qPrintable(QString::number(s.y(1), 'g', 15)));
        const Spectrum raw = b.rawSpectrumAt(0, 0, 1, 1);
        QCOMPARE(raw.y(0), 408.0);
        QCOMPARE(raw.y(1), 208.0);
    }

    // Use I0 over an empty I0 stack: I0 = 1 less the I0 dark term.
    void useI0WithoutI0Stack_data()
    {
        QTest::addColumn<bool>("fluo");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("mu0");
        QTest::newRow("transmission: I0 = 1") << false << false << std::log(1 / S1(0));
        QTest::newRow("fluorescence: I0 = 1") << true << false << S1(0);
        QTest::newRow("fluorescence: I0 = 1 - dI0") << true << true << (S1(0) - 72) / (1.0 - 18);
        QTest::newRow("transmission: t x I0 < 0 gives 1") << false << true << 1.0;
    }
    void useI0WithoutI0Stack()
    {
        QFETCH(bool, fluo);
        QFETCH(bool, dark);
        QFETCH(double, mu0);
        Body b;
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(i1, true);
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(b.i0Stack().isEmpty());
        b.UseI0->setChecked(true);
        b.FluoType->setChecked(fluo);
        b.SelectI1Files->ExpTime->setText("100");
        b.SelectI0Files->ExpTime->setText("25");
        if (dark)
            b.selectedDark(darkFile);
        const Spectrum s = b.xafsSpectrumAt(1, 1, 1, 1);
        QCOMPARE(s.size(), 2);
        QVERIFY2(std::abs(s.y(0) - mu0) < 1e-12, qPrintable(QString::number(s.y(0), 'g', 15)));
    }

    // Profiles across the shown frame (I1 frame 1 after the load: b = 50, E = 8990; I0 frame 1:
    // c = 300) with half sizes (1, 1). Column sums of I1 frame 1 over the three rows:
    // 159, 162, 165, 21; row sums over columns 0..2: 153, 162, 171. I0: 900 per column or row
    // of the first three, 15 for column 3.
    void profiles_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("normalise");
        QTest::addColumn<bool>("fluo");
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<QList<double>>("ys");
        auto ln = [](double a) { return std::log(a); };
        QTest::newRow("row, normalised")
            << true << 1 << true << false << QList<double>{0, 1, 2, 3}
            << QList<double>{ln(1800.0 / 321), ln(2700.0 / 486), ln(1815.0 / 348), ln(915.0 / 186)};
        QTest::newRow("row, fluorescence")
            << true << 1 << true << true << QList<double>{0, 1, 2, 3}
            << QList<double>{321.0 / 1800, 486.0 / 2700, 348.0 / 1815, 186.0 / 915};
        QTest::newRow("row of I0, raw") << true << 1 << false << false << QList<double>{0, 1, 2, 3}
                                        << QList<double>{1800, 2700, 1815, 915};
        QTest::newRow("column, normalised, abscissa imgH - row")
            << false << 1 << true << false << QList<double>{3, 2, 1}
            << QList<double>{ln(1800.0 / 315), ln(2700.0 / 486), ln(1800.0 / 333)};
        QTest::newRow("row below the image")
            << true << 3 << true << false << QList<double>{} << QList<double>{};
        QTest::newRow("row above the image")
            << true << -1 << true << false << QList<double>{} << QList<double>{};
        QTest::newRow("column right of the image")
            << false << 4 << true << false << QList<double>{} << QList<double>{};
    }
    void profiles()
    {
        QFETCH(bool, row);
        QFETCH(int, at);
        QFETCH(bool, normalise);
        QFETCH(bool, fluo);
        QFETCH(QList<double>, xs);
        QFETCH(QList<double>, ys);
        Body b;
        load(b, i1, i0);
        QCOMPARE(b.SelectI1Files->Selected->currentIndex(), 1);
        // The profiles take neither the dark terms nor the Use box.
        b.selectedDark(darkFile);
        b.UseI0->setChecked(false);
        b.FluoType->setChecked(fluo);
        const Spectrum p = row ? b.rowProfile(at, 1, 1, normalise) : b.columnProfile(at, 1, 1, normalise);
        QCOMPARE(p.size(), xs.size());
        for (int i = 0; i < xs.size(); ++i) {
            QCOMPARE(p.x(i), xs.at(i));
            QVERIFY2(std::abs(p.y(i) - ys.at(i)) < 1e-12,
                     qPrintable(QString("%1: %2").arg(i).arg(p.y(i), 0, 'g', 15)));
        }
    }

    // Outside the image, and before any frame, every builder gives nothing.
    void emptyResults()
    {
        Body b;
        QCOMPARE(b.xafsSpectrumAt(0, 0, 0, 0).size(), 0);
        QCOMPARE(b.rawSpectrumAt(0, 0, 0, 0).size(), 0);
        load(b, i1, i0);
        for (QPoint p : {QPoint(4, 0), QPoint(0, -1), QPoint(-1, 0), QPoint(0, 3)}) {
            QCOMPARE(b.xafsSpectrumAt(p.x(), p.y(), 1, 1).size(), 0);
            QCOMPARE(b.rawSpectrumAt(p.x(), p.y(), 1, 1).size(), 0);
        }
        QCOMPARE(b.xafsSpectrumAt(3, 2, 0, 0).size(), 2);
    }

    // A zero pixel has no transmission: the stand-in 1.0; a pixel on its own is ln(1 / v).
    void singlePixel()
    {
        Body b;
        load(b, i1, i0);
        b.UseI0->setChecked(false);
        const Spectrum s = b.xafsSpectrumAt(2, 2, 0, 0);
        QCOMPARE(s.y(0), std::log(1.0 / (B[0] + 8)));
    }

    // The I0 stack shorter than I1 with an I0 dark area: the missing values are never read
    // past the list's end; its last value stands in.
    void shortI0StackWithDarkArea()
    {
        Body b;
        load(b, i1, i0.mid(0, 1));
        darkColumn(b);
        b.setI0DarkArea();
        QCOMPARE(b.i0DarkAreaValues().size(), 1);
        const Spectrum s = b.xafsSpectrumAt(1, 1, 1, 1);
        QCOMPARE(s.size(), 2);
        // One I0 frame: its box sum at every energy, less the area value 5 times n.
        QCOMPARE(s.y(1), std::log((S0(0) - 45) / S1(1)));
    }

    void totalI0Files()
    {
        Body b;
        load(b, i1, i0);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("has no I0 column; not taken"));
        b.newTotalI0ofI1File(twoColumnFile);
        QCOMPARE(b.totalI0OfI1().size(), 0);
        QCOMPARE(b.xafsSpectrumAt(1, 1, 1, 1).y(0), std::log(S0(0) / S1(0)));
        b.newTotalI0ofI1File(totalFile);
        QCOMPARE(b.totalI0OfI1().i0Spectrum.size(), 1);
        // A later file without the column leaves nothing of the earlier one.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("has no I0 column; not taken"));
        b.newTotalI0ofI1File(twoColumnFile);
        QCOMPARE(b.totalI0OfI1().i0Spectrum.size(), 0);
        QCOMPARE(b.xafsSpectrumAt(1, 1, 1, 1).y(1), std::log(S0(1) / S1(1)));
    }

    // An unusable dark exposure time is tinted and leaves the dark counts unscaled.
    void darkExposureUnusable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "0";
        QTest::newRow("word") << "abc";
        QTest::newRow("negative") << "-5";
        QTest::newRow("not a number") << "nan";
    }
    void darkExposureUnusable()
    {
        QFETCH(QString, text);
        Body b;
        load(b, i1, i0);
        b.selectedDark(darkFile);
        QVERIFY(b.DarkExpTime->styleSheet().isEmpty());
        b.DarkExpTime->setText(text);
        QVERIFY(b.DarkExpTime->styleSheet().contains("255, 192, 192"));
        b.UseI0->setChecked(false);
        const Spectrum s = b.xafsSpectrumAt(1, 1, 1, 1);
        QVERIFY(std::isfinite(s.y(0)));
        QCOMPARE(s.y(0), std::log(9 / (S1(0) - 36)));
    }

    void inRect_data()
    {
        QTest::addColumn<QRect>("corners"); // (x0, y0) and (x1, y1) as left/top/right/bottom
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QPoint>("half");
        QTest::newRow("forward") << QRect(QPoint(3, 3), QPoint(10, 10)) << QPoint(6, 6) << QPoint(4, 4);
        QTest::newRow("reversed") << QRect(QPoint(10, 10), QPoint(3, 3)) << QPoint(6, 6) << QPoint(3, 3);
        QTest::newRow("one pixel") << QRect(QPoint(5, 7), QPoint(5, 7)) << QPoint(5, 7) << QPoint(0, 0);
    }
    void inRect()
    {
        QFETCH(QRect, corners);
        QFETCH(QPoint, centre);
        QFETCH(QPoint, half);
        SyntheticStack::Params p;
        p.width = 16;
        p.height = 16;
        p.energyCount = 5;
        p.edgeStepX = 3;
        p.blockWidth = 2;
        const SyntheticStack st(p);
        QTemporaryDir d;
        QVERIFY(st.write(d.path()));
        Body b;
        load(b, st.i1Files(d.path()), st.i0Files(d.path()));
        const int x0 = corners.left(), y0 = corners.top(), x1 = corners.right(), y1 = corners.bottom();
        const Spectrum r = b.xafsSpectrumInRect(x0, y0, x1, y1);
        const Spectrum a = b.xafsSpectrumAt(centre.x(), centre.y(), half.x(), half.y());
        const Spectrum other = b.xafsSpectrumAt(centre.x(), centre.y(), half.x() + 1, half.y());
        QCOMPARE(r.size(), 5);
        QCOMPARE(r.points, a.points);
        QVERIFY(r.points != other.points);
    }

    // The shift of a point: the map's value, or its fitted surface; 0 off the map either way.
    void energyShift()
    {
        Body b;
        load(b, i1, i0);
        Analyzed2DRes &m = b.energyShiftMap();
        AnalyzeCond c;
        // Three block columns and rows: a quadratic surface over them is determined.
        c.set(3, 3, 0, 0, QRectF(0, 0, 3, 3), 1, 1);
        m.setAnalyzeCond(c);
        m.setData(2, 1, 0, 0, 1.5);
        m.surfaceFit.c0 = 1; // x^2 + 2 y + 0.25
        m.surfaceFit.c1 = m.surfaceFit.c2 = m.surfaceFit.c3 = 0;
        m.surfaceFit.c4 = 2;
        m.surfaceFit.c5 = 0.25;
        QCOMPARE(b.energyShiftAt(2, 1), 1.5);
        QCOMPARE(b.energyShiftAt(1, 1), 0.0);
        QCOMPARE(b.energyShiftAt(3, 1), 0.0);
        QCOMPARE(b.energyShiftAt(2, 2), 0.0);
        b.QuadSurfFittedEShift->setChecked(true);
        QCOMPARE(b.energyShiftAt(2, 1), 6.25);
        QCOMPARE(b.energyShiftAt(3, 1), 0.0);
        QCOMPARE(b.energyShiftAt(-1, 0), 0.0);
        b.showXafsSpectrum(2, 1);
        QCOMPARE(b.EShiftOnTbl->text(), QString(" 6.250"));
        QCOMPARE(b.cursorSpectrumView()->currentSpectrum().energyShift, 6.25);
    }

    // The cursor spectrum marks the energy of the shown frame of the displayed stack, -1 when
    // that stack has no frame at its selector's index.
    void energyMarker()
    {
        Body b;
        load(b, i1, i0);
        XafsView *v = b.cursorSpectrumView();
        QSignalSpy updated(v, &XafsView::updated);
        b.showXafsSpectrum();
        QCOMPARE(v->imageEnergy, E[1]);
        QVERIFY(updated.count() >= 1);
        b.ShowI0->setChecked(true);
        b.SelectI0Files->Selected->setCurrentIndex(0);
        b.showXafsSpectrum();
        QCOMPARE(v->imageEnergy, E[0]);
        b.clearI0Files();
        b.showXafsSpectrum();
        QCOMPARE(v->imageEnergy, -1.0);
    }

    // A cursor move that a signal of the cursor spectrum leads back to is dropped, not run
    // inside the first one.
    void nestedCursorCallIsDropped()
    {
        Body b;
        load(b, i1, i0);
        b.vHWidth_->setText("1");
        b.vVWidth_->setText("1");
        QSignalSpy pos(&b, &Body::currentPosition);
        connect(&b, &Body::currentPosition, &b, [&b] { b.showXafsSpectrum(2, 2); });
        b.showXafsSpectrum(1, 1);
        QCOMPARE(pos.count(), 1);
        QCOMPARE(pos.at(0), (QVariantList{1, 1, 1, 1}));
        QCOMPARE(b.PosX->text(), QString("   1"));
    }

    // The cursor spectrum of a generated stack finds the block's known edge.
    void cursorSpectrumFindsKnownEdge()
    {
        SyntheticStack::Params p;
        p.width = 24;
        p.height = 8;
        p.blockWidth = 8;
        p.energyStart = 8900;
        p.energyStep = 1;
        p.energyCount = 161;
        p.edgeEnergy = 8979;
        p.edgeStepX = 12;
        p.edgeWidth = 1;
        const SyntheticStack st(p);
        QTemporaryDir d;
        QVERIFY(st.write(d.path()));
        Body b;
        load(b, st.i1Files(d.path()), st.i0Files(d.path()));
        b.vHWidth_->setText("1");
        b.vVWidth_->setText("1");
        QSignalSpy pos(&b, &Body::currentPosition);
        b.showXafsSpectrum(12.7, 4.2);
        QCOMPARE(b.currentX(), 12);
        QCOMPARE(b.PosX->text(), QString("  12"));
        QCOMPARE(b.PosY->text(), QString("   4"));
        QCOMPARE(pos.count(), 1);
        QCOMPARE(pos.at(0), (QVariantList{12, 4, 1, 1}));
        const XafsSpectrum &xs = b.cursorSpectrumView()->currentSpectrum();
        QCOMPARE(xs.size(), 161);
        QVERIFY2(std::abs(xs.midx - st.truthAt(12, 4).edgeEnergy) < 1.5,
                 qPrintable(QString::number(xs.midx)));
        QVERIFY(std::abs(b.DMut->text().toDouble() - st.truthAt(12, 4).jump) < 0.1);
        QCOMPARE(b.EShiftOnTbl->text(), QString(" 0.000"));
    }
};

QTEST_MAIN(TestBodySpectrum)
#include "tst_bodyspectrum.moc"
