#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "imaging/TiffWriter.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/SyntheticStack.h"
#include "support/TiffFixtures.h"
#include <QTemporaryDir>
#include <QtTest>

// Loading, replacing and clearing the stacks, the closing steps of a load, the dark frame
// and the dark areas, with generated stacks.
class TestBodyStacks : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    SyntheticStack stack;

    static SyntheticStack::Params params()
    {
        SyntheticStack::Params p;
        p.width = 10;
        p.height = 6;
        p.energyCount = 6;
        p.energyStart = 8970;
        p.energyStep = 4;
        p.darkOffset = 20;
        return p;
    }
    QStringList i1() const { return stack.i1Files(dir.path()); }
    QStringList i0() const { return stack.i0Files(dir.path()); }

    // Waits for n completions of loads.
    static void waitLoads(QSignalSpy &done, int n) { QTRY_COMPARE(done.count(), n); }

  private slots:
    void initTestCase()
    {
        initGlobals();
        stack = SyntheticStack(params());
        QVERIFY(dir.isValid());
        QVERIFY(stack.write(dir.path()));
    }

    // Files picked in the panel: every frame gets its energy and the main colour bar, the
    // geometry, slider and selector follow, and the newest frame is shown.
    void loadThroughPanel()
    {
        Body b;
        QSignalSpy done(&b, &Body::finishBatchExec);
        emit b.SelectI1Files->filesSelected(i1(), true);
        waitLoads(done, 1);
        QCOMPARE(done.at(0).at(0).toInt(), int(LOAD_I1_FILES));
        const QList<TiffData *> &s = b.i1Stack();
        QCOMPARE(s.size(), 6);
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(s.at(k)->energy, stack.energy(k));
            QCOMPARE(s.at(k)->colorBar, b.CBar);
        }
        QCOMPARE(b.imageWidth(), 10);
        QCOMPARE(b.imageHeight(), 6);
        QCOMPARE(b.SeekBar->maximum(), 5);
        QCOMPARE(b.SelectI1Files->Selected->currentIndex(), 5);
        QCOMPARE(b.SelectI1Files->Selected->count(), 6);
        QCOMPARE(b.dispA->data, s.last());
        QCOMPARE(b.ImgNo->text(), QString("5"));
        QCOMPARE(b.SelectI1Files->ExpTime->text(), QString("100"));
        QCOMPARE(b.SelectI1Files->ExpTime->styleSheet(), QString("background-color: rgb(255, 255, 255);"));
        QCOMPARE(b.currentX(), 0);

        // Appending keeps the frames; a new selection replaces them.
        b.readI1Files(i1().mid(0, 2), false);
        waitLoads(done, 2);
        QCOMPARE(b.i1Stack().size(), 8);
        QCOMPARE(b.i1Stack().at(7)->energy, stack.energy(1));
        b.readI1Files(i1().mid(3, 2), true);
        waitLoads(done, 3);
        QCOMPARE(b.i1Stack().size(), 2);
        QCOMPARE(b.SelectI1Files->Selected->count(), 2);
        QCOMPARE(b.i1Stack().at(0)->energy, stack.energy(3));

        emit b.SelectI0Files->filesSelected(i0(), true);
        waitLoads(done, 4);
        QCOMPARE(done.at(3).at(0).toInt(), int(LOAD_I0_FILES));
        QCOMPARE(b.i0Stack().size(), 6);
        QCOMPARE(b.i0Stack().at(2)->energy, stack.energy(2));
        QCOMPARE(b.imageWidth(), 10);
    }

    // Without "Show Latest" nothing is shown while loading; the last frame, which arrives
    // with the loader idle, still sets the slider, the selector and the size.
    void loadWithoutShowLatest()
    {
        Body b;
        b.SelectI1Files->setShowLatest(false);
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(i1(), true);
        waitLoads(done, 1);
        QCOMPARE(b.i1Stack().size(), 6);
        QVERIFY(!b.dispA->data);
        QCOMPARE(b.SeekBar->maximum(), 5);
        QCOMPARE(b.SelectI1Files->Selected->currentIndex(), 5);
        QCOMPARE(b.imageWidth(), 10);
    }

    // Frames with differing exposure times are loaded, and the field says so.
    void exposureTimesDiffer()
    {
        QTemporaryDir d;
        QStringList files;
        const double seconds[] = {0.1, 0.1, 0.2};
        for (int i = 0; i < 3; ++i) {
            TiffFixtures::TiffLayout layout;
            layout.exposureSeconds = seconds[i];
            files << d.filePath(QString("e%1.tif").arg(i));
            QVERIFY(TiffFixtures::writeTiff(files.last(), layout, {100}));
        }
        Body b;
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(files, true);
        waitLoads(done, 1);
        QCOMPARE(b.i1Stack().size(), 3);
        QCOMPARE(b.SelectI1Files->ExpTime->text(), QString("100"));
        QCOMPARE(b.SelectI1Files->ExpTime->styleSheet(), QString("background-color: rgb(255, 192, 192);"));
    }

    // A clear during a batch load: the frames and the picture go, the batch hears of the end
    // exactly once, and no frame of the stopped load joins the next stack.
    void clearDuringLoad()
    {
        QTemporaryDir d;
        QStringList files;
        TiffWriter w;
        for (int i = 0; i < 60; ++i) {
            files << d.filePath(QString("f%1.tif").arg(i, 3, 10, QChar('0')));
            QVERIFY(w.writeUniformTiff(files.last(), 256, 256, quint16(100 + i)));
        }
        Body b;
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(files, true);
        QTRY_VERIFY(!b.i1Stack().isEmpty());
        QVERIFY(b.dispA->data);
        b.clearI1Files();
        QVERIFY(b.i1Stack().isEmpty());
        QVERIFY(!b.dispA->data && !b.dispA->image);
        QCOMPARE(b.SelectI1Files->Selected->count(), 0);
        waitLoads(done, 1);
        QCOMPARE(done.at(0).at(0).toInt(), int(LOAD_I1_FILES));

        b.readI1Files(files.mid(0, 2), false);
        waitLoads(done, 2);
        QTest::qWait(50);
        QCOMPARE(done.count(), 2);
        QCOMPARE(b.i1Stack().size(), 2);
        QCOMPARE(b.i1Stack().at(1)->value(0, 0), 101.0);
    }

    void darkFrame()
    {
        Body b;
        b.selectedDark(dir.filePath(SyntheticStack::darkFileName()));
        QVERIFY(b.dark());
        QCOMPARE(b.dark()->value(3, 3), 20.0);
        QCOMPARE(b.DarkFileName->text(), SyntheticStack::darkFileName());
        QCOMPARE(b.DarkExpTime->text(), QString("100"));
        b.DarkExpTime->setText("70");
        b.clearDark();
        QVERIFY(!b.dark());
        QVERIFY(b.DarkFileName->text().isEmpty());
        QCOMPARE(b.DarkExpTime->text(), QString("70"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("could not be read; no dark frame"));
        b.selectedDark(dir.filePath("missing.tif"));
        QVERIFY(!b.dark());
    }

    // A dark area set before any frame: no values yet; they appear lazily and are recomputed
    // when the load ends; clearing it drops them.
    void darkAreaBeforeFrames()
    {
        Body b;
        b.dispA->selX = 0;
        b.dispA->selY = 0;
        b.dispA->selW = 1;
        b.dispA->selH = 1;
        b.setI1DarkArea();
        QVERIFY(b.i1DarkAreaValues().isEmpty());
        QCOMPARE(b.SelectI1Files->addSetup.DarkArea->text(), QString("(0,0)-(1,1)"));
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(i1(), true);
        waitLoads(done, 1);
        const QList<double> v = b.i1DarkAreaValues();
        QCOMPARE(v.size(), 6);
        for (int k = 0; k < 6; ++k) {
            double mean = 0;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    mean += stack.i1Sample(x, y, k) / 4.0;
            QCOMPARE(v.at(k), mean);
        }
        b.clearI1DarkArea();
        QVERIFY(b.i1DarkAreaValues().isEmpty());
        QCOMPARE(b.xafsSpectrumAt(2, 2, 0, 0).size(), 6);
        QVERIFY(b.i1DarkAreaValues().isEmpty());
    }
};

QTEST_MAIN(TestBodyStacks)
#include "tst_bodystacks.moc"
