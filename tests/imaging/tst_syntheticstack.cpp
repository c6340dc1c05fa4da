/*
 * Checks the SyntheticStack generator, which writes I1 and I0 TIFF series over an energy range
 * together with an optional dark frame and a bad-pixel list. Its files are read back through
 * TiffData, ErrPoints, FileEnergy and EOFSetup and compared with hand-computed samples. The cases
 * cover the block layout of edge energy and jump, a sharp edge with dead and hot pixels and their
 * repair, fixed-width names whose name sort is the energy order, and the refusal to write anything
 * when the parameters cannot be represented.
 */
#include "imaging/ErrPoints.h"
#include "imaging/FileEnergy.h"
#include "imaging/TiffData.h"
#include "imaging/gui/EOFSetup.h"
#include "support/SyntheticStack.h"
#include <QTemporaryDir>
#include <QtTest>

// Lets Params serve as a column type in the data-driven refusal test.
Q_DECLARE_METATYPE(SyntheticStack::Params)

// The generator is the truth for the end-to-end tests, so its files are checked here against
// hand-computed values, through the program's own readers and energy rule.
class TestSyntheticStack : public QObject
{
    Q_OBJECT

    // 2 x 2 blocks of 6 x 4 pixels, energies 8970 .. 9010 eV in steps of 2.5 eV.
    static SyntheticStack::Params blockParams()
    {
        // Each block moves the edge by edgeStepX or edgeStepY and the jump by jumpStepX or
        // jumpStepY: block (1,0) has edge 8989 and jump 1.5, block (0,1) 8999 and 0.8, block (1,1)
        // 9009 and 1.1.
        SyntheticStack::Params p;
        p.width = 12;
        p.height = 8;
        p.blockWidth = 6;
        p.blockHeight = 4;
        p.energyStart = 8970;
        p.energyStep = 2.5;
        p.energyCount = 17;
        p.edgeEnergy = 8979;
        p.edgeStepX = 10;
        p.edgeStepY = 20;
        p.jump = 1.2;
        p.jumpStepX = 0.3;
        p.jumpStepY = -0.4;
        p.edgeWidth = 2;
        p.preEdgeMu = 0.4;
        p.preEdgeSlope = -0.001;
        // I0 is 30000 counts times 1 + 0.0005 per unit of energy above the start, times 1 + 0.01
        // per pixel column, and every raw sample adds the dark offset 100.
        p.i0Counts = 30000;
        p.i0Slope = 0.0005;
        p.i0GradientX = 0.01;
        p.darkOffset = 100;
        return p;
    }

  private slots:
    // Rows pick a pixel in each block and a frame k of energy 8970 + 2.5 k. For x = 7, k = 8: E =
    // 8990 and I0 = 30000 × 1.01 × 1.07 + 100 = 32521. Each I1 is (I0 − 100) e^(−mu) + 100; for
    // the first row 30600 × e^(−0.483525) + 100 ≈ 18968.14.
    void samplesMatchHandValues_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("e0");
        QTest::addColumn<double>("jump");
        QTest::addColumn<double>("mu");
        QTest::addColumn<double>("i0Raw"); // dark offset included
        QTest::addColumn<double>("i1Raw");
        QTest::newRow("block 0,0 below edge")
            << 2 << 1 << 0 << 8979.0 << 1.2 << 0.483525 << 30700.0 << 18968.1370;
        QTest::newRow("block 1,0 just above")
            << 7 << 2 << 8 << 8989.0 << 1.5 << 1.351375 << 32521.0 << 8493.2762;
        QTest::newRow("block 0,1 last frame")
            << 3 << 6 << 16 << 8999.0 << 0.8 << 1.114201 << 31618.0 << 10443.4982;
        QTest::newRow("block 1,1 corner pixel")
            << 11 << 7 << 12 << 9009.0 << 1.1 << 0.446565 << 33899.5 << 21725.6708;
        QTest::newRow("block 1,1 first pixel")
            << 6 << 4 << 4 << 9009.0 << 1.1 << 0.414109 << 32059.0 << 21222.6170;
    }
    void samplesMatchHandValues()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, k);
        QFETCH(double, e0);
        QFETCH(double, jump);
        QFETCH(double, mu);
        QFETCH(double, i0Raw);
        QFETCH(double, i1Raw);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SyntheticStack s(blockParams());
        // write creates the whole series in the folder and returns false when it does not.
        QVERIFY(s.write(dir.path()));

        // truthAt gives the edge energy and jump of the pixel's block.
        const EdgeTruth t = s.truthAt(x, y);
        QCOMPARE(t.edgeEnergy, e0);
        QVERIFY(qAbs(t.jump - jump) < 1e-12);
        const double e = 8970 + 2.5 * k;
        QCOMPARE(s.energy(k), e);
        QVERIFY(qAbs(s.mu(x, y, e) - mu) < 1e-6);
        // i1At leaves out the dark offset, so 100 is added before the comparison with the raw
        // value.
        QVERIFY(qAbs(s.i1At(x, y, e) + 100 - i1Raw) < 1e-3);

        TiffData i1, i0, dark;
        QVERIFY(i1.load(s.i1Files(dir.path()).at(k)));
        QVERIFY(i0.load(s.i0Files(dir.path()).at(k)));
        QVERIFY(dark.load(QDir(dir.path()).filePath(SyntheticStack::darkFileName())));
        QCOMPARE(i1.width, 12);
        QCOMPARE(i1.height, 8);
        // The files store whole 16-bit counts, so a read sample may differ from the exact value by
        // the rounding, at most 0.5.
        QVERIFY(qAbs(i1.value(x, y) - i1Raw) <= 0.5);
        QVERIFY(qAbs(i0.value(x, y) - i0Raw) <= 0.5);
        // The dark frame is flat at the offset.
        QCOMPARE(dark.minValue, 100.0);
        QCOMPARE(dark.maxValue, 100.0);
        // What a normalisation recovers from the files: mu within the 16-bit rounding.
        const double recovered = std::log((i0.value(x, y) - 100) / (i1.value(x, y) - 100));
        QVERIFY2(qAbs(recovered - mu) < 1e-4, qPrintable(QString::number(recovered)));
        // i1Sample gives the exact 16-bit count stored for frame k.
        QCOMPARE(quint16(i1.value(x, y)), s.i1Sample(x, y, k));
    }

    void sharpStepAndBadPixels_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("i1"); // 40000 exp(-mu), mu = 0.3 + 1.0 * step
        QTest::newRow("below edge") << 1 << 29632.7288;
        QTest::newRow("at the edge: half step") << 2 << 17973.1586;
        QTest::newRow("above edge") << 3 << 10901.2717;
    }
    void sharpStepAndBadPixels()
    {
        QFETCH(int, k);
        QFETCH(double, i1);
        SyntheticStack::Params p;
        // Defaults apart from the size and five energies from 8977; edgeWidth 0 turns the edge
        // into a step, and the frame on the edge energy gets half of it.
        p.width = 8;
        p.height = 6;
        p.energyStart = 8977;
        p.energyCount = 5;
        p.edgeWidth = 0;
        p.deadPixels = {QPoint(2, 2)};
        p.hotPixels = {QPoint(5, 3)};
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SyntheticStack s(p);
        QVERIFY(s.write(dir.path()));
        // With these parameters no dark frame is written.
        QVERIFY(!QFile::exists(QDir(dir.path()).filePath(SyntheticStack::darkFileName())));

        ErrPoints list;
        // The list written with the stack names both bad pixels in the order dead, hot, and
        // carries the frame size.
        QVERIFY(list.load(QDir(dir.path()).filePath(SyntheticStack::errorPointFileName()), false));
        QCOMPARE(list.points, (QList<QPoint>{{2, 2}, {5, 3}}));
        QCOMPARE(list.sizeWidth, 8);
        QCOMPARE(list.sizeHeight, 6);

        for (const QString &name : {s.i1Files(dir.path()).at(k), s.i0Files(dir.path()).at(k)}) {
            TiffData raw;
            // An empty RepairSettings reads raw samples: the dead pixel stays 0 and the hot one
            // 65535 in both series.
            QVERIFY(raw.load(name, nullptr, RepairSettings()));
            QCOMPARE(raw.value(2, 2), 0.0);
            QCOMPARE(raw.value(5, 3), 65535.0);
        }
        TiffData raw;
        QVERIFY(raw.load(s.i1Files(dir.path()).at(k), nullptr, RepairSettings()));
        // Opposite corners hold the same value, since the step sample is uniform over the frame
        // with these parameters.
        QVERIFY(qAbs(raw.value(0, 0) - i1) <= 0.5);
        QVERIFY(qAbs(raw.value(7, 5) - i1) <= 0.5);

        // With the list in use the reader mends both pixels from their (uniform) neighbours.
        RepairSettings repair;
        repair.list = list;
        repair.list.inUse = true;
        // Both switches are set, because TIFF frames are repaired only while the global switch is
        // on.
        repair.globalInUse = true;
        TiffData mended;
        QVERIFY(mended.load(s.i1Files(dir.path()).at(k), nullptr, repair));
        QCOMPARE(mended.value(2, 2), raw.value(0, 0));
        QCOMPARE(mended.value(5, 3), raw.value(0, 0));
    }

    void namesGiveEnergiesBack()
    {
        SyntheticStack::Params p = blockParams();
        p.energyStart = 9995.25; // crosses into five integer digits
        p.energyStep = 0.75;
        p.energyCount = 9;
        p.width = p.height = 2;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SyntheticStack s(p);
        QVERIFY(s.write(dir.path()));
        // Names hold the integer part in five digits and the fraction in four: 9995.25 gives
        // 09995_2500, and frame 8 at 9995.25 + 8 × 0.75 = 10001.25 gives 10001_2500.
        QCOMPARE(s.i1FileName(0), QStringLiteral("i1_09995_2500.tif"));
        QCOMPARE(s.i0FileName(8), QStringLiteral("i0_10001_2500.tif"));

        // A plain name sort, as the folder loads do, is the energy order.
        const QStringList listed =
            QDir(dir.path()).entryList({s.i1Wildcard()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        QCOMPARE(listed.size(), 9);
        EOFSetup setup; // a fresh energy setup: pattern and factor untouched
        QCOMPARE(setup.Pattern->text(), SyntheticStack::energyPattern());
        for (int k = 0; k < 9; ++k) {
            const double truth = 9995.25 + 0.75 * k;
            QCOMPARE(listed.at(k), s.i1FileName(k));
            const QString path = s.i1Files(dir.path()).at(k);
            // Both series give back the same energy through the pattern and factor, and the fresh
            // setup's energyOfFile agrees.
            QCOMPARE(FileEnergy::energyByName(path, SyntheticStack::energyPattern(),
                                              SyntheticStack::energyFactor, -1),
                     truth);
            QCOMPARE(FileEnergy::energyByName(s.i0Files(dir.path()).at(k), SyntheticStack::energyPattern(),
                                              SyntheticStack::energyFactor, -1),
                     truth);
            QCOMPARE(setup.energyOfFile(path, k, 9), truth);
            QCOMPARE(s.energies().at(k), truth);
        }
    }

    void unusableParametersWriteNothing_data()
    {
        QTest::addColumn<SyntheticStack::Params>("p");
        // Each row starts from a small valid 4 x 4 stack with three energies and breaks one
        // parameter: counts that leave 16 bits or go negative, an energy too wide for the name
        // field, a bad pixel at x = 4 outside the frame, identical prefixes, a NaN edge or an
        // empty block.
        auto row = [](const char *name, void (*edit)(SyntheticStack::Params &)) {
            SyntheticStack::Params p;
            p.width = p.height = 4;
            p.energyCount = 3;
            edit(p);
            QTest::newRow(name) << p;
        };
        row("no energies", [](SyntheticStack::Params &p) { p.energyCount = 0; });
        row("zero step", [](SyntheticStack::Params &p) { p.energyStep = 0; });
        row("energy beyond the name field", [](SyntheticStack::Params &p) { p.energyStart = 99999; });
        row("I0 above 16 bits", [](SyntheticStack::Params &p) { p.i0Counts = 70000; });
        row("dark offset pushes I0 over", [](SyntheticStack::Params &p) { p.darkOffset = 30000; });
        row("I1 above I0 over 16 bits", [](SyntheticStack::Params &p) {
            p.i0Counts = 60000;
            p.preEdgeMu = -0.2;
        });
        row("negative I0", [](SyntheticStack::Params &p) { p.i0Slope = -1; });
        row("bad pixel outside", [](SyntheticStack::Params &p) { p.hotPixels = {QPoint(4, 0)}; });
        row("same prefixes", [](SyntheticStack::Params &p) { p.i0Prefix = p.i1Prefix; });
        row("NaN edge", [](SyntheticStack::Params &p) { p.edgeEnergy = qQNaN(); });
        row("empty blocks", [](SyntheticStack::Params &p) { p.blockHeight = 0; });
    }
    void unusableParametersWriteNothing()
    {
        QFETCH(SyntheticStack::Params, p);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Every refusal must log a warning that starts with the class name, and nothing may be
        // left in the folder.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SyntheticStack: "));
        QVERIFY(!SyntheticStack(p).write(dir.path()));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void missingFolderRefused()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SyntheticStack: no folder"));
        // A target folder that does not exist is refused with its own warning instead of being
        // created.
        QVERIFY(!SyntheticStack().write(QDir(dir.path()).filePath("absent")));
    }
};

QTEST_MAIN(TestSyntheticStack)
#include "tst_syntheticstack.moc"
