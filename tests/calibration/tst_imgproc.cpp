#include "calibration/gui/ImgProc.h"
#include "core/ColorMaps.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
std::unique_ptr<TiffData> flatFrame(int w, int h)
{
    return std::unique_ptr<TiffData>(TiffFixtures::u16Frame(w, h, {100}));
}

// A round blob centred at (cx, cy) on a zero background.
std::unique_ptr<TiffData> blobFrame(int n, double cx, double cy)
{
    QVector<quint16> v;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            v << quint16(std::lround(1000 * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 72.0)));
    return std::unique_ptr<TiffData>(TiffFixtures::u16Frame(n, n, v));
}

double sum(const ProcImage *p)
{
    return p ? std::accumulate(p->values.begin(), p->values.end(), 0.0) : -1;
}
} // namespace

// The alignment panel on its own: the main window's part is played by the test, which answers
// askGiveData with the frame it holds.
class TestImgProc : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { makeColorTables(); }

    void formAtStart()
    {
        ImgProc p;
        QCOMPARE(p.windowTitle(), QString("Image Processor"));
        QVERIFY(!p.EdgeDetect->isChecked());
        QVERIFY(p.BinaryImage->isChecked());
        QVERIFY(p.Compare->isChecked());
        QVERIFY(p.AAutoShift->isChecked());
        QVERIFY(p.ASetShift->isChecked());
        QCOMPARE(p.BinThV->text(), QString("0"));
        QCOMPARE(p.MinEdgeV->text(), QString("0"));
        QCOMPARE(p.MaxEdgeV->text(), QString("1"));
        QCOMPARE(p.NormScolarP->text(), QString("0"));
        QCOMPARE(p.ShiftX->text(), QString("0"));
        QCOMPARE(p.ShiftY->text(), QString("0"));
        QVERIFY(p.MinEdgeV->isReadOnly() && p.MaxEdgeV->isReadOnly() && p.NormScolarP->isReadOnly());
        QCOMPARE(p.BinThVSlider->minimum(), 0);
        QCOMPARE(p.BinThVSlider->maximum(), 999);
        QCOMPARE(p.BinThVSlider->pageStep(), 100);
        QCOMPARE(p.BinThVSlider->value(), 100);
        QCOMPARE(p.CBar->format, int(QImage::Format_RGB888));
        QCOMPARE(p.score(), 0.0);
        QVERIFY(!p.frame());
    }

    // With the fields as they start (Min 0, Max 1), the slider at 100 is the threshold 0.1.
    void sliderSetsThreshold()
    {
        ImgProc p;
        emit p.BinThVSlider->sliderMoved(100);
        QCOMPARE(p.BinThV->text(), QString("0.1"));
    }

    // A flat frame: edges 300 on the border, 200 in the corners, 0 inside; threshold 30.
    void flatFrameIsProcessed()
    {
        ImgProc p;
        auto f = flatFrame(5, 4);
        p.setData(f.get());
        QVERIFY(!p.frame()); // EdgeDetect off: frames are not taken
        QVERIFY(!p.edgeImage());
        p.EdgeDetect->setChecked(true);
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.setData(f.get());
        QCOMPARE(p.frame(), f.get());
        QCOMPARE(p.currentWidth(), 5);
        QCOMPARE(p.currentHeight(), 4);
        QCOMPARE(p.MinEdgeV->text(), QString("0"));
        QCOMPARE(p.MaxEdgeV->text(), QString("300"));
        QCOMPARE(p.BinThV->text(), QString("30"));
        QCOMPARE(p.edgeImage()->at(0, 0), 200.0);
        QCOMPARE(p.edgeImage()->at(2, 0), 300.0);
        QCOMPARE(p.edgeImage()->at(2, 2), 0.0);
        QCOMPARE(sum(p.binaryImage()), 14.0); // the border pixels
        // Comparing before any reference draws nothing.
        QVERIFY(p.displayedImage().isNull());
    }

    void typedThreshold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("setPixels");
        QTest::newRow("half") << "150" << 500 << 14.0;
        QTest::newRow("below corners") << "199.9" << 666 << 14.0;
        QTest::newRow("corners out") << "200" << 666 << 10.0;
        QTest::newRow("not a number") << "abc" << 0 << 14.0;
        QTest::newRow("nan") << "nan" << 0 << 0.0;
        QTest::newRow("inf") << "inf" << 999 << 0.0;
        QTest::newRow("-inf") << "-inf" << 0 << 20.0;
        QTest::newRow("huge") << "1e308" << 999 << 0.0;
        QTest::newRow("huge negative") << "-1e308" << 0 << 20.0;
    }
    void typedThreshold()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(double, setPixels);
        ImgProc p;
        p.Compare->setChecked(false);
        p.EdgeDetect->setChecked(true);
        auto f = flatFrame(5, 4);
        p.setData(f.get());
        p.BinThV->setText(text);
        emit p.BinThV->editingFinished();
        QCOMPARE(p.BinThVSlider->value(), position);
        QCOMPARE(sum(p.binaryImage()), setPixels);
        QCOMPARE(p.BinThV->text(), text); // the typed value is kept
    }

    // Outside the comparison the binary or the edge image is drawn through the panel's bar.
    void plainViews()
    {
        ImgProc p;
        auto f = flatFrame(5, 4);
        connect(&p, &ImgProc::askGiveData, &p, [&] { p.setData(f.get()); });
        p.Compare->setChecked(false);
        p.BinaryImage->setChecked(false);
        p.EdgeDetect->setChecked(true); // answered with the frame
        QCOMPARE(p.CBar->minValue, 0.0);
        QCOMPARE(p.CBar->maxValue, 300.0);
        const QImage &img = p.displayedImage();
        QCOMPARE(img.size(), QSize(5, 4));
        QCOMPARE(img.pixelColor(2, 2), QColor(0, 0, 0));
        QCOMPARE(img.pixelColor(2, 0), QColor(255, 255, 255));
        QCOMPARE(p.DispA->image, &p.displayedImage());
        p.BinaryImage->setChecked(true);
        QCOMPARE(p.CBar->maxValue, 1.0);
        QCOMPARE(p.displayedImage().pixelColor(0, 0), QColor(255, 255, 255));
    }

    // A reference against itself scores 1; the arrows move the trial shift by one pixel.
    void manualShifts()
    {
        ImgProc p;
        auto f = blobFrame(40, 20, 20);
        p.AAutoShift->setChecked(false);
        p.EdgeDetect->setChecked(true);
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.setData(f.get());
        p.SetRef->click();
        QCOMPARE(p.score(), 1.0);
        QCOMPARE(p.NormScolarP->text(), QString("1"));
        QCOMPARE(p.displayedImage().size(), QSize(40, 40));
        QCOMPARE(p.displayedImage().pixelColor(20, 20).blue(), 0);

        p.ShiftR->click();
        QCOMPARE(p.ShiftX->text(), QString("1"));
        QVERIFY(p.score() < 1);
        // Column 0 has no source in the moved image.
        QCOMPARE(p.displayedImage().pixelColor(0, 5), QColor(0, 0, 255));
        p.ShiftU->click();
        QCOMPARE(p.ShiftY->text(), QString("-1"));
        p.ShiftL->click();
        p.ShiftD->click();
        QCOMPARE(p.ShiftX->text(), QString("0"));
        QCOMPARE(p.ShiftY->text(), QString("0"));
        QCOMPARE(p.score(), 1.0);

        // Far off nothing overlaps.
        p.ShiftX->setText("60");
        emit p.ShiftX->editingFinished();
        QCOMPARE(p.score(), 0.0);
        QCOMPARE(p.NormScolarP->text(), QString("0"));
    }

    // Already at the best shift: the search keeps it and still hands it on.
    void searchWithoutBetterNeighbourEmits()
    {
        ImgProc p;
        auto f = blobFrame(40, 20, 20);
        p.AAutoShift->setChecked(false);
        p.EdgeDetect->setChecked(true);
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.setData(f.get());
        p.SetRef->click();
        QSignalSpy shifts(&p, &ImgProc::imgShift);
        p.ShiftAuto->click();
        QCOMPARE(shifts.count(), 1);
        QCOMPARE(shifts.at(0).at(0).toInt(), 0);
        QCOMPARE(shifts.at(0).at(1).toInt(), 0);
        QCOMPARE(p.ShiftX->text(), QString("0"));

        p.ASetShift->setChecked(false);
        p.ShiftAuto->click();
        QCOMPARE(shifts.count(), 1);
    }

    // Each frame is searched from the score at its own trial shift: a reference scored 1
    // against itself must not stop the search for the next, drifted frame.
    void drawingSearchesEachNewFrame_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("right down") << 4 << 6;
        QTest::newRow("ten") << -10 << 10;
    }
    void drawingSearchesEachNewFrame()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        ImgProc p;
        auto f0 = blobFrame(80, 40, 40);
        auto f1 = blobFrame(80, 40 - dx, 40 - dy);
        QSignalSpy shifts(&p, &ImgProc::imgShift);
        p.EdgeDetect->setChecked(true);
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.setData(f0.get());
        p.SetRef->click();
        QCOMPARE(p.score(), 1.0);
        shifts.clear();
        p.setData(f1.get());
        QVERIFY(!shifts.isEmpty());
        QCOMPARE(shifts.last().at(0).toInt(), dx);
        QCOMPARE(shifts.last().at(1).toInt(), dy);
        QCOMPARE(p.ShiftX->text(), QString::number(dx));
        QCOMPARE(p.ShiftY->text(), QString::number(dy));
        QCOMPARE(p.score(), 1.0);
    }

    void buttonsAndToggles()
    {
        ImgProc p;
        QSignalSpy ask(&p, &ImgProc::askGiveData);
        QSignalSpy clear(&p, &ImgProc::askClearAllShifts);
        QSignalSpy shifts(&p, &ImgProc::imgShift);
        p.EdgeDetect->setChecked(true);
        p.BinaryImage->setChecked(false);
        p.Compare->setChecked(false);
        QCOMPARE(ask.count(), 3);
        p.ClearAllShifts->click();
        QCOMPARE(clear.count(), 1);

        p.ShiftX->setText("-3");
        p.ShiftY->setText("x7"); // not an integer: 0
        p.SetShift->click();
        QCOMPARE(shifts.count(), 1);
        QCOMPARE(shifts.at(0).at(0).toInt(), -3);
        QCOMPARE(shifts.at(0).at(1).toInt(), 0);

        // The arrows stop at the ends of the integer range.
        const int top = std::numeric_limits<int>::max();
        p.ShiftX->setText(QString::number(top));
        p.ShiftR->click();
        QCOMPARE(p.ShiftX->text(), QString::number(top));
        p.SetShift->click();
        QCOMPARE(shifts.last().at(0).toInt(), top);
    }

    // A null frame drops the frame even with EdgeDetect off, so a freed frame is never kept;
    // the images stay.
    void nullFrameAlwaysDropsTheFrame()
    {
        ImgProc p;
        p.Compare->setChecked(false);
        p.EdgeDetect->setChecked(true);
        auto f = flatFrame(5, 4);
        p.setData(f.get());
        p.EdgeDetect->setChecked(false);
        p.setData(nullptr);
        QVERIFY(!p.frame());
        QCOMPARE(p.currentWidth(), 0);
        QCOMPARE(p.currentHeight(), 0);
        QVERIFY(p.edgeImage() && p.binaryImage());
        // Without a frame the threshold is not applied again.
        emit p.BinThVSlider->sliderMoved(900);
        QCOMPARE(sum(p.binaryImage()), 14.0);
    }

    // A frame of another size than the reference is not compared.
    void sizeMismatchIsNotCompared()
    {
        ImgProc p;
        p.EdgeDetect->setChecked(true);
        auto small = blobFrame(30, 15, 15);
        auto large = blobFrame(40, 20, 20);
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.setData(small.get());
        p.SetRef->click();
        const QImage before = p.displayedImage();
        QTest::ignoreMessage(QtDebugMsg, "size mis-match");
        QTest::ignoreMessage(QtDebugMsg, "size mis-match");
        p.setData(large.get());
        QCOMPARE(p.displayedImage(), before);
        QSignalSpy shifts(&p, &ImgProc::imgShift);
        QTest::ignoreMessage(QtDebugMsg, "size mis-match");
        QTest::ignoreMessage(QtDebugMsg, "size mis-match");
        p.ShiftAuto->click();
        QCOMPARE(shifts.count(), 0);
        // Without a frame the current size no longer matches either.
        p.setData(nullptr);
        QTest::ignoreMessage(QtDebugMsg, "size mis-match");
        p.ShiftR->click();
    }
};

QTEST_MAIN(TestImgProc)
#include "tst_imgproc.moc"
