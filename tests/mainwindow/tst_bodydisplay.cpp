#include "analysis/gui/Analyzer.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/TiffFixtures.h"
#include "views/XafsView.h"
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Browsing the frames, the display source, the element suggestion, the overlays, the cursor
// value fields and the remembered positions.
class TestBodyDisplay : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QStringList i1, i0;
    QString darkFile;

    // Three 4 x 3 frames per stack; I1 frame k holds 1234 + k, I0 frame k 500 + k.
    static QString name(const QString &prefix, int k)
    {
        return QStringLiteral("%1_0898%2_0000.tif").arg(prefix).arg(k);
    }
    static void load(Body &b, const QStringList &a, const QStringList &z)
    {
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(a, true);
        b.readI0Files(z, true);
        QTRY_COMPARE(done.count(), 2);
    }

    class PaintCounter : public QObject
    {
      public:
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    };

  private slots:
    void initTestCase()
    {
        initGlobals();
        QVERIFY(dir.isValid());
        TiffFixtures::TiffLayout s;
        for (int k = 0; k < 3; ++k) {
            i1 << dir.filePath(name("i1", k));
            i0 << dir.filePath(name("i0", k));
            QVERIFY(TiffFixtures::writeTiff(i1.last(), s, {quint16(1234 + k)}));
            QVERIFY(TiffFixtures::writeTiff(i0.last(), s, {quint16(500 + k)}));
        }
        darkFile = dir.filePath("dark.tif");
        QVERIFY(TiffFixtures::writeTiff(darkFile, s, {7}));
    }

    void browsing()
    {
        Body b;
        load(b, i1, i0);
        TiffData *const *f = b.i1Stack().constData();
        QCOMPARE(b.dispA->data, f[2]);

        b.sliderMoved(1);
        QCOMPARE(b.dispA->data, f[1]);
        QCOMPARE(b.SelectI1Files->Selected->currentIndex(), 1);
        QCOMPARE(b.ImgNo->text(), QString("1"));
        QCOMPARE(b.ImgNo->toolTip(), i1.at(1));
        QCOMPARE(b.cursorSpectrumView()->imageEnergy, 8981.0);

        // Out of range: number and slider move, the picture stays; no map mode.
        b.ShowShiftMap->setChecked(true);
        QVERIFY(b.dispA->showOverLayer);
        b.seekImage(5);
        QCOMPARE(b.ImgNo->text(), QString("5"));
        QCOMPARE(b.SeekBar->value(), 2);
        QVERIFY(!b.dispA->showOverLayer);
        QCOMPARE(b.dispA->data, f[1]);

        b.ShowData->setChecked(true);
        b.ImgNo->setText("abc");
        emit b.ImgNo->editingFinished();
        QCOMPARE(b.dispA->data, f[0]);
        QCOMPARE(b.ImgNo->text(), QString("0"));

        // Buttons move the panel's selector (still at 1); with "Show Latest" on, the
        // picture follows it.
        b.next();
        QCOMPARE(b.dispA->data, f[2]);
        b.next();
        QCOMPARE(b.SelectI1Files->Selected->currentIndex(), 2);
        b.prev();
        b.prev();
        QCOMPARE(b.dispA->data, f[0]);
        QCOMPARE(b.SelectI1Files->Selected->currentIndex(), 0);

        // The I0 source shows the I0 frame at its selector's index.
        b.SelectI0Files->select(1);
        b.ShowI0->setChecked(true);
        QCOMPARE(b.dispA->data, b.i0Stack().at(1));
        b.sliderMoved(2);
        QCOMPARE(b.dispA->data, b.i0Stack().at(2));
        QCOMPARE(b.SelectI0Files->Selected->currentIndex(), 2);
    }

    void displaySources()
    {
        Body b;
        load(b, i1, i0);
        b.ShowShiftMap->setChecked(true);
        QVERIFY(b.dispA->showOverLayer && b.dispA->overLayer);
        b.cBarUpdating(); // no shift image yet: only a repaint
        b.ShowResAnalysis->setChecked(true);
        QVERIFY(b.dispA->showOverLayer);
        QCOMPARE(b.dispA->overLayer, b.analysisPanel()->currentMap());
        b.ShowData->setChecked(true);
        QVERIFY(!b.dispA->showOverLayer);
        QCOMPARE(b.dispA->data, b.i1Stack().at(2));
        // Set All renders the shown frame anew through the bar; the others are rendered
        // when they are shown.
        b.cBarUpdated();
        QVERIFY(b.i1Stack().at(2)->displayImage);
        QVERIFY(!b.i1Stack().at(0)->displayImage && !b.i1Stack().at(1)->displayImage);
        b.showData(0);
        QVERIFY(b.i1Stack().at(0)->displayImage);
    }

    // Frames are rendered when shown, not when loaded: what the view shows is the image a
    // frame read and rendered at once through the same colour window would have.
    void shownImageAsRenderedAtLoad_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("grey table") << int(QImage::Format_Grayscale8);
        QTest::newRow("hot table") << int(QImage::Format_RGB888);
    }
    void shownImageAsRenderedAtLoad()
    {
        QFETCH(int, format);
        Body b;
        load(b, i1, i0);
        auto reference = [&](int k) {
            auto *d = new TiffData;
            d->load(i1.at(k));
            d->displayFormat = format;
            d->makeImage(currentColorWindow());
            return std::unique_ptr<TiffData>(d);
        };
        for (TiffData *f : b.i1Stack()) {
            f->displayFormat = format;
            f->dropImage(); // frames the load showed were rendered in the default table
        }
        b.showData(1);
        const TiffData *shown = b.i1Stack().at(1);
        QCOMPARE(b.dispA->data, shown);
        QVERIFY(shown->displayImage);
        QCOMPARE(*shown->displayImage, *reference(1)->displayImage);

        // A changed window: the shown frame follows at once, the others when shown.
        b.CBar->lowerCursor = 0.2;
        b.CBar->upperCursor = 0.6;
        b.CBar->paintCBar();
        b.cBarUpdated();
        const auto ref1 = reference(1);
        QCOMPARE(*shown->displayImage, *ref1->displayImage);
        QVERIFY(!b.i1Stack().at(0)->displayImage);
        b.showData(0);
        QVERIFY(b.i1Stack().at(0)->displayImage);
        QCOMPARE(*b.i1Stack().at(0)->displayImage, *reference(0)->displayImage);
        b.CBar->lowerCursor = 0;
        b.CBar->upperCursor = 1;
        b.CBar->paintCBar();
    }

    void edgeSuggestion_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QString>("energy");
        QTest::newRow("Fe K") << "Fe" << 0 << "7113.26";
        QTest::newRow("Cu L3") << "Cu" << 3 << "935";
        QTest::newRow("unknown keeps") << "Qq" << 0 << "8984.36";
    }
    void edgeSuggestion()
    {
        QFETCH(QString, element);
        QFETCH(int, edge);
        QFETCH(QString, energy);
        Body b;
        b.SuggestingElm->setText(element);
        emit b.SuggestingElm->editingFinished();
        b.SuggestingEdge->setCurrentIndex(edge);
        QCOMPARE(b.SuggestingEeV->text(), energy);
    }

    void positionLabel_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("A00") << "A00"
                             << "A01";
        QTest::newRow("A09") << "A09"
                             << "A10";
        QTest::newRow("A99") << "A99"
                             << "A100";
        QTest::newRow("B7") << "B7"
                            << "B8";
        QTest::newRow("P") << "P"
                           << "P01";
        QTest::newRow("empty") << ""
                               << "01";
        QTest::newRow("no trailing digits") << "x-09y"
                                            << "x-09y01";
        QTest::newRow("last run only") << "1-2"
                                       << "1-3";
        QTest::newRow("beyond int") << "Z99999999999"
                                    << "Z00000000001";
    }
    void positionLabel()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Body b;
        b.PosLbl->setText(before);
        b.savePos();
        QCOMPARE(b.PosLbl->text(), after);
    }

    void rememberedPositions()
    {
        Body b;
        b.PosSelect->addItem("[X] 3 1");
        b.rememberPos(); // no image: nothing
        QCOMPARE(b.currentX(), 0);
        load(b, i1, i0);
        b.showXafsSpectrum(3, 2);
        b.PosLbl->setText("A00");
        b.savePos();
        QCOMPARE(b.PosSelect->itemText(1), QString("[A00]    3    2"));
        QCOMPARE(b.PosLbl->text(), QString("A01"));

        // Each coordinate is taken only inside the image.
        b.PosSelect->addItem("[B] 700 1");
        b.PosSelect->setCurrentIndex(2);
        b.rememberPos();
        QCOMPARE(b.currentX(), 3);
        QCOMPARE(b.currentY(), 1);
        b.PosSelect->setCurrentIndex(0);
        b.rememberPos();
        QCOMPARE(b.currentX(), 3);
        b.PosX->setText("1.9");
        b.PosY->setText("junk");
        emit b.PosX->editingFinished();
        QCOMPARE(b.currentX(), 1);
        QCOMPARE(b.currentY(), 0);
        QCOMPARE(b.PosX->text(), QString("   1"));
        b.deletePos();
        QCOMPARE(b.PosSelect->count(), 2);

        b.selAreaFull();
        QVERIFY(b.dispA->areaSelected);
        QCOMPARE(QRectF(b.dispA->selX, b.dispA->selY, b.dispA->selW, b.dispA->selH), QRectF(0, 0, 3, 2));
    }

    // The overlay writes the selection's corners; the value fields follow the cursor.
    void overlaysAndCursorValues()
    {
        Body b;
        load(b, i1, i0);
        b.selectedDark(darkFile);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        b.dispA->selX = 10;
        b.dispA->selY = 20;
        b.dispA->selW = 5;
        b.dispA->selH = 6;
        b.dispA->areaSelected = true;
        b.dispA->grab();
        QCOMPARE(b.BoxSize->text(), QString("(  10,   20)-(  15,   26)"));

        b.sliderMoved(1);
        b.dispA->grab();
        b.dispA->setRealMousePos(2.5, 1.5);
        QCOMPARE(b.currentX(), 2);
        QCOMPARE(b.currentY(), 1);
        QCOMPARE(b.Value->text(), QString("1,235"));
        QCOMPARE(b.DarkValue->text(), QString("7"));
        QCOMPARE(b.HCross->profile.size(), 4);
        QCOMPARE(b.VCross->profile.size(), 3);
        QCOMPARE(b.VCross->profile.x(0), 3.0);
    }

    // The overlay over a 4 x 3 image mapped at 100 screen pixels per image pixel, on black:
    // point (2, 1) with half sizes (1, 1), cross lines, selection, both dark areas and one
    // remembered position, each in its own colour where nothing else is drawn.
    void overlayDrawing_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("point box, left edge x = 100") << QPoint(100, 150) << QColor(255, 0, 0);
        QTest::newRow("point box, bottom edge y = 300") << QPoint(350, 300) << QColor(255, 0, 0);
        QTest::newRow("vertical cross line x = 200") << QPoint(200, 50) << QColor(192, 192, 0);
        QTest::newRow("horizontal cross line y = 100") << QPoint(350, 100) << QColor(192, 192, 0);
        // The remembered box's top edge lies on the cross line: drawn by XOR over it.
        QTest::newRow("remembered box XOR cross line") << QPoint(50, 100) << QColor(192 ^ 200, 192 ^ 128, 0);
        QTest::newRow("selection, left edge x = 50") << QPoint(50, 200) << QColor(192, 192, 255);
        QTest::newRow("I0 dark area, left edge x = 320") << QPoint(320, 240) << QColor(192, 255, 192);
        QTest::newRow("I1 dark area, left edge x = 260") << QPoint(260, 240) << QColor(255, 192, 192);
        QTest::newRow("remembered (1, 2), right edge x = 300") << QPoint(300, 350) << QColor(200, 128, 0);
        QTest::newRow("inside the point box: nothing") << QPoint(150, 50) << QColor(0, 0, 0);
    }
    void overlayDrawing()
    {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        Body b;
        load(b, i1, i0);
        b.vHWidth_->setText("-1");
        b.vVWidth_->setText("1");
        b.showXafsSpectrum(2, 1);
        auto select = [&b](double x, double y, double w, double h) {
            b.dispA->selX = x;
            b.dispA->selY = y;
            b.dispA->selW = w;
            b.dispA->selH = h;
        };
        select(3.2, 2.2, 0.5, 0.5);
        b.setI0DarkArea();
        select(2.6, 2.2, 0.2, 0.5);
        b.setI1DarkArea();
        select(0.5, 1.5, 1, 1);
        b.dispA->areaSelected = true;
        b.PosSelect->addItem("[P] 1 2");
        b.dispA->coord.setWorkArea(0, 0, 400, 300);
        b.dispA->coord.setRealArea(0, 0, 4, 3);

        QImage img(420, 420, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        b.draw(&p);
        p.end();
        QCOMPARE(b.BoxSize->text(), QString("(   0,    1)-(   1,    2)"));
        // A line on a pixel boundary may fall on either side of it.
        const QColor here = img.pixelColor(at), left = img.pixelColor(at - QPoint(1, 0)),
                     above = img.pixelColor(at - QPoint(0, 1));
        QVERIFY2(here == colour || left == colour || above == colour,
                 qPrintable(QString("%1 %2 %3").arg(here.name(), left.name(), above.name())));
    }

    // Once shown and idle, the image view is not painted again and again.
    void idleWithoutRepaintLoop()
    {
        Body b;
        load(b, i1, i0);
        b.dispA->areaSelected = true;
        b.dispA->selW = b.dispA->selH = 1;
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QTest::qWait(200);
        PaintCounter counter;
        b.dispA->installEventFilter(&counter);
        QTest::qWait(500);
        QVERIFY2(counter.paints <= 2, qPrintable(QString::number(counter.paints)));
    }

    // A new I0 load blanks the picture; until another image is shown, the value fields,
    // profiles and cursor still read the pixel under the mouse. Every pixel holds
    // row * 1000 + column, so a mirrored row shows in the value.
    void readOutsAfterNewI0Load_data()
    {
        QTest::addColumn<bool>("byBatch");
        QTest::newRow("panel") << false;
        QTest::newRow("batch") << true;
    }
    void readOutsAfterNewI0Load()
    {
        QFETCH(bool, byBatch);
        const int w = 40, h = 64;
        QVector<quint16> grid;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                grid << quint16(r * 1000 + c);
        TiffFixtures::TiffLayout s;
        s.width = w;
        s.height = h;
        QStringList a, z;
        for (int k = 0; k < 2; ++k) {
            a << dir.filePath(name("grid1", k));
            z << dir.filePath(name("grid0", k));
            QVERIFY(TiffFixtures::writeTiff(a.last(), s, grid));
            QVERIFY(TiffFixtures::writeTiff(z.last(), s, {100}));
        }
        Body b;
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        load(b, a, z);
        b.dispA->grab();
        QVERIFY(b.dispA->image);

        QSignalSpy done(&b, &Body::finishBatchExec);
        if (byBatch)
            QMetaObject::invokeMethod(&b, "execCmdSlot", Qt::DirectConnection,
                                      Q_ARG(CmdLine, CmdLine("load_I0_files NEW " + z.join(' '))),
                                      Q_ARG(bool, false));
        else
            emit b.SelectI0Files->filesSelected(z, true);
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 5);
        b.dispA->grab();
        QVERIFY(!b.dispA->image);

        // The mouse over the middle of pixel (17, 5), placed from the view window itself.
        const ImgDispA *v = b.dispA;
        b.dispA->setScreenMousePos(int((17.5 - v->viewX) / v->viewW * v->width()),
                                   int((5.5 - v->viewY) / v->viewH * v->height()));
        QCOMPARE(b.currentX(), 17);
        QCOMPARE(b.currentY(), 5);
        QCOMPARE(b.Value->text(), QString("5,017"));
        QCOMPARE(b.HCross->cursor, 17);
        QCOMPARE(b.HCross->profile.points, b.rowProfile(5, 1, b.viewBinH(), true).points);
        QCOMPARE(b.VCross->cursor, h - 5);
        QCOMPARE(b.VCross->profile.points, b.columnProfile(17, 1, b.viewBinW(), true).points);
    }
};

QTEST_MAIN(TestBodyDisplay)
#include "tst_bodydisplay.moc"
