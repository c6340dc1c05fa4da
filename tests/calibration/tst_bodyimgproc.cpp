#include "analysis/gui/Analyzer.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/TiffFixtures.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// The main window's side of the alignment: frames handed to the panel, shifts handed to the
// frames, and the frames the panel must let go of.
class TestBodyImgProc : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QStringList i1, i0, other;
    static constexpr int N = 64;
    // Drift of frame k: the shift that lines it up with frame 0.
    const QList<QPoint> drift{{0, 0}, {5, -3}, {-8, 10}};

    static QString name(const QString &prefix, int k)
    {
        return QStringLiteral("%1_0898%2_0000.tif").arg(prefix).arg(k);
    }
    // A blob on a zero background whose content stands at (cx - dx, cy - dy).
    static QVector<quint16> blob(int dx, int dy)
    {
        QVector<quint16> v;
        const double cx = N / 2 - dx, cy = N / 2 - dy;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                v << quint16(
                    std::lround(1000 * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 72.0)));
        return v;
    }
    static void load(Body &b, const QStringList &files, bool i1Stack = true)
    {
        QSignalSpy done(&b, &Body::finishBatchExec);
        if (i1Stack)
            b.readI1Files(files, true);
        else
            b.readI0Files(files, true);
        QTRY_COMPARE(done.count(), 1);
    }
    static QPoint shiftOf(const TiffData *f) { return QPoint(f->shiftX, f->shiftY); }

  private slots:
    void initTestCase()
    {
        initGlobals();
        QVERIFY(dir.isValid());
        TiffFixtures::TiffLayout s;
        s.width = s.height = N;
        for (int k = 0; k < drift.size(); ++k) {
            i1 << dir.filePath(name("i1", k));
            i0 << dir.filePath(name("i0", k));
            other << dir.filePath(name("j1", k));
            QVERIFY(TiffFixtures::writeTiff(i1.last(), s, blob(drift.at(k).x(), drift.at(k).y())));
            QVERIFY(TiffFixtures::writeTiff(i0.last(), s, {500}));
            QVERIFY(TiffFixtures::writeTiff(other.last(), s, blob(0, 0)));
        }
    }

    void wiring()
    {
        Body b;
        ImgProc &p = b.imageProcessor();
        QVERIFY(!p.isVisible());
        b.ShowImgProc->click();
        QVERIFY(p.isVisible());
        p.hide();
        // Nothing loaded: asking for a frame gives none.
        p.EdgeDetect->setChecked(true);
        QVERIFY(!p.frame());
        load(b, i1);
        b.SelectI1Files->select(1);
        p.Compare->setChecked(false); // asks again, answered with the selected frame
        QCOMPARE(p.frame(), b.i1Stack().at(1));
        // An index outside the list hands over no frame.
        b.SelectI1Files->Selected->setCurrentIndex(-1);
        p.Compare->setChecked(true);
        QVERIFY(!p.frame());
    }

    // Reference frame 0, then each drifted frame shown gets the shift that lines it up; the
    // spectrum at a point then reads the same pixel of the sample in every frame.
    void alignsShownFrames()
    {
        Body b;
        ImgProc &p = b.imageProcessor();
        load(b, i1);
        const QList<TiffData *> &stack = b.i1Stack();
        const int x = N / 2 + 3, y = N / 2 - 4;
        const Spectrum before = b.rawSpectrumAt(x, y, 0, 0);
        QVERIFY(before.y(1) != before.y(0));

        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.EdgeDetect->setChecked(true);
        b.sliderMoved(0);
        p.SetRef->click();
        QCOMPARE(p.score(), 1.0);
        for (int k = 1; k < drift.size(); ++k) {
            b.sliderMoved(k);
            QCOMPARE(shiftOf(stack.at(k)), drift.at(k));
            // Shown again, the frame keeps the shift it has.
            b.sliderMoved(k);
            QCOMPARE(shiftOf(stack.at(k)), drift.at(k));
        }
        QCOMPARE(shiftOf(stack.at(0)), QPoint(0, 0));
        const Spectrum after = b.rawSpectrumAt(x, y, 0, 0);
        for (int k = 0; k < drift.size(); ++k)
            QCOMPARE(after.y(k), before.y(0));
        const Spectrum box = b.rawSpectrumAt(x, y, 2, 1);
        QCOMPARE(box.y(2), box.y(0));

        p.ClearAllShifts->click();
        for (const TiffData *f : stack)
            QCOMPARE(shiftOf(f), QPoint(0, 0));
    }

    // Frames shown as they arrive are aligned as they arrive, each with its own shift (the
    // frame is shown before it is selected).
    void alignsFramesAsTheyArrive()
    {
        Body b;
        ImgProc &p = b.imageProcessor();
        load(b, i1);
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.EdgeDetect->setChecked(true);
        b.sliderMoved(0);
        p.SetRef->click();
        b.SelectI1Files->addSetup.ShowLatest->setChecked(true);
        load(b, i1);
        const QList<TiffData *> &stack = b.i1Stack();
        QCOMPARE(stack.size(), drift.size());
        for (int k = 0; k < drift.size(); ++k)
            QCOMPARE(shiftOf(stack.at(k)), drift.at(k));
    }

    // A typed frame number shows a frame without selecting it; the shift goes to that frame.
    void alignsTypedFrameNumber()
    {
        Body b;
        ImgProc &p = b.imageProcessor();
        load(b, i1);
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.EdgeDetect->setChecked(true);
        b.sliderMoved(0);
        p.SetRef->click();
        b.ImgNo->setText("2");
        emit b.ImgNo->editingFinished();
        QCOMPARE(b.SelectI1Files->Selected->currentIndex(), 0);
        QCOMPARE(shiftOf(b.i1Stack().at(2)), drift.at(2));
        QCOMPARE(shiftOf(b.i1Stack().at(0)), QPoint(0, 0));
    }

    // While I0 frames are shown the panel keeps its I1 frame, so a shift it finds never goes
    // to an I1 frame from an I0 picture.
    void onlyI1FramesReachThePanel()
    {
        Body b;
        ImgProc &p = b.imageProcessor();
        load(b, i1);
        load(b, i0, false);
        p.Compare->setChecked(false);
        p.EdgeDetect->setChecked(true);
        b.sliderMoved(1);
        QCOMPARE(p.frame(), b.i1Stack().at(1));
        b.ShowI0->setChecked(true);
        b.sliderMoved(2);
        QCOMPARE(b.dispA->data, b.i0Stack().at(2));
        QCOMPARE(p.frame(), b.i1Stack().at(1));
        b.ShowData->setChecked(true);
        b.seekImage(2);
        QCOMPARE(p.frame(), b.i1Stack().at(2));
    }

    void shiftsGoToTheSelectedFrame()
    {
        Body b;
        b.setImgShift(3, 4); // no frames: nothing to do
        b.clearAllShifts();
        load(b, i1);
        const QList<TiffData *> &stack = b.i1Stack();
        b.SelectI1Files->select(1);
        const double unshifted = stack.at(1)->value(30, 30);
        QVERIFY(unshifted > 0);
        b.setImgShift(3, -4);
        QCOMPARE(shiftOf(stack.at(1)), QPoint(3, -4));
        QCOMPARE(shiftOf(stack.at(0)), QPoint(0, 0));
        // Every read is displaced by the shift.
        QCOMPARE(b.rawSpectrumAt(33, 26, 0, 0).y(1), unshifted);
        b.SelectI1Files->Selected->setCurrentIndex(-1);
        b.setImgShift(7, 7);
        for (const TiffData *f : stack)
            QVERIFY(shiftOf(f) != QPoint(7, 7));
        // The panel's Set Shift reaches the frame through the main window.
        b.SelectI1Files->select(2);
        b.imageProcessor().ShiftX->setText("-2");
        b.imageProcessor().ShiftY->setText("6");
        b.imageProcessor().SetShift->click();
        QCOMPARE(shiftOf(stack.at(2)), QPoint(-2, 6));
        b.clearAllShifts();
        for (const TiffData *f : stack)
            QCOMPARE(shiftOf(f), QPoint(0, 0));
    }

    // A run's threads read the shifts: a change stops the run first, as a stack clear does;
    // setting the shift a frame already has changes nothing.
    void shiftChangeStopsRun_data()
    {
        QTest::addColumn<QPoint>("before");
        QTest::addColumn<bool>("clearAll");
        QTest::addColumn<bool>("stops");
        QTest::newRow("set a shift") << QPoint(0, 0) << false << true;
        QTest::newRow("clear all shifts") << QPoint(3, -4) << true << true;
        QTest::newRow("the shift it has") << QPoint(3, -4) << false << false;
        QTest::newRow("clear with none set") << QPoint(0, 0) << true << false;
    }
    void shiftChangeStopsRun()
    {
        QFETCH(QPoint, before);
        QFETCH(bool, clearAll);
        QFETCH(bool, stops);
        Body b;
        load(b, i1);
        b.SelectI1Files->select(1);
        b.setImgShift(before.x(), before.y());
        b.dispA->setSelectedArea(0, 0, N, N);
        Analyzer *a = b.analysisPanel();
        a->Sel2DA->setChecked(true);
        a->Sel2DADEdgeA->setChecked(true);
        b.start2DAnalysis(QString());
        QVERIFY(b.is2DRunning()); // its rows come back only through the event loop
        if (clearAll)
            b.clearAllShifts();
        else
            b.setImgShift(3, -4);
        QCOMPARE(b.is2DRunning(), !stops);
        QTRY_VERIFY_WITH_TIMEOUT(!b.is2DRunning(), 20000);
        QCOMPARE(shiftOf(b.i1Stack().at(1)), clearAll ? QPoint(0, 0) : QPoint(3, -4));
    }

    // A clear or a new load frees the frames: the panel lets go of its frame even while
    // EdgeDetect is off, and nothing it does afterwards touches the freed frames (run it in
    // the sanitizer build).
    void clearedFramesAreDropped_data()
    {
        QTest::addColumn<bool>("newLoad");
        QTest::newRow("clear") << false;
        QTest::newRow("new load") << true;
    }
    void clearedFramesAreDropped()
    {
        QFETCH(bool, newLoad);
        Body b;
        ImgProc &p = b.imageProcessor();
        load(b, i1);
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.EdgeDetect->setChecked(true);
        b.sliderMoved(0);
        QCOMPARE(p.frame(), b.i1Stack().at(0));
        p.SetRef->click();
        p.EdgeDetect->setChecked(false);
        if (newLoad) {
            QSignalSpy done(&b, &Body::finishBatchExec);
            b.readI1Files(other, true);
            QVERIFY(!p.frame());
            QTRY_COMPARE(done.count(), 1);
        } else {
            b.clearI1Files();
        }
        QVERIFY(!p.frame());
        QCOMPARE(p.currentWidth(), 0);
        // Everything the panel can be asked to do without a frame.
        p.EdgeDetect->setChecked(true);
        emit p.BinThVSlider->sliderMoved(300);
        p.BinThV->setText("12");
        emit p.BinThV->editingFinished();
        p.SetRef->click();
        p.ShiftAuto->click();
        p.ShiftR->click();
        p.SetShift->click();
        p.ClearAllShifts->click();
        if (newLoad) {
            // The new stack is processed as it is shown.
            b.sliderMoved(1);
            QCOMPARE(p.frame(), b.i1Stack().at(1));
        }
    }
};

QTEST_MAIN(TestBodyImgProc)
#include "tst_bodyimgproc.moc"
