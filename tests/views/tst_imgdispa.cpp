/*
 * Qt Test cases for ImgDispA, which shows a TIFF frame or an Analyzed2DRes map through a view
 * window in image coordinates set by viewX, viewY, viewW and viewH. They check how showData fits a
 * first frame and keeps the zoom for later ones, wheel zoom about the cursor, left drags that
 * select, zoom with Control or pan with Shift, and right clicks that clear the selection. Further
 * cases cover painting through the view with the colour bar taking the data range, cursor
 * positions in image units, cutting out the visible image, and loading a point mask from text.
 * Frames come from u16Frame, and initTestCase builds the colour tables first.
 */
#include "analysis/Analyzed2DRes.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include "views/ColorBar.h"
#include "views/ImgDispA.h"
#include <QTemporaryDir>
#include <QtTest>

using TiffFixtures::u16Frame;

namespace
{
// Sends a mouse event at a widget position, with the global position mapped from it and the button
// and held buttons given apart.
void mouse(QWidget *w, QEvent::Type t, QPointF pos, Qt::MouseButton b, Qt::MouseButtons held,
           Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e(t, pos, w->mapToGlobal(pos), b, held, m);
    QApplication::sendEvent(w, &e);
}
// A left press, one move with the left button held and a release at the end point, all with the
// same keys, so the widget sees one whole drag.
void drag(QWidget *w, QPointF from, QPointF to, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, m);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, m);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, m);
}
// A vertical wheel turn of dy units at pos; 120 is one notch.
void wheel(QWidget *w, QPointF pos, int dy)
{
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
QRectF viewOf(const ImgDispA &v)
{
    return QRectF(v.viewX, v.viewY, v.viewW, v.viewH);
}
// Compares two rects within 1e-3 on each side, since factors such as 1/1.1 leave rounding.
bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) < 1e-3 && qAbs(a.y() - b.y()) < 1e-3 && qAbs(a.width() - b.width()) < 1e-3 &&
           qAbs(a.height() - b.height()) < 1e-3;
}
} // namespace

class TestImgDispA : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { makeColorTables(); }

    // On a 400x400 widget a 1000x500 frame first shows whole: its longer side sets a 1000x1000
    // window, centred by starting at y -250. With setResetMax the reset window is the largest
    // square in the image, 500x500 from x 250. Another frame, even a 30x20 one, keeps that window.
    void fitAndKeep()
    {
        ImgDispA v;
        v.resize(400, 400);
        std::unique_ptr<TiffData> a(u16Frame(1000, 500, {})), b(u16Frame(30, 20, {}));
        v.showData(a.get());
        QCOMPARE(viewOf(v), QRectF(0, -250, 1000, 1000));
        v.setResetMax(true);
        v.resetImageViewWindow();
        QCOMPARE(viewOf(v), QRectF(250, 0, 500, 500));
        v.showData(b.get()); // a later frame keeps the zoom
        QCOMPARE(viewOf(v), QRectF(250, 0, 500, 500));
    }

    // The view starts 100x100 at the origin on 400x400. Forward zoom shrinks to s = 100/1.1 about
    // the cursor; widget (200, 200) is image (50, 50), so the window starts at 50 - s/2. Within
    // the left tenth only the height zooms, within the top tenth only the width. Back at (100,
    // 300), image (25, 75), the window grows to 110 and keeps that point a quarter across and
    // three quarters down.
    void wheelZoomsAboutTheCursor_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QRectF>("view");
        const double s = 100 / 1.1;
        QTest::newRow("centre forward") << QPointF(200, 200) << 120 << QRectF(50 - s / 2, 50 - s / 2, s, s);
        QTest::newRow("left tenth: height only") << QPointF(20, 200) << 120 << QRectF(0, 50 - s / 2, 100, s);
        QTest::newRow("top tenth: width only") << QPointF(200, 20) << 120 << QRectF(50 - s / 2, 0, s, 100);
        QTest::newRow("back at a corner point")
            << QPointF(100, 300) << -120 << QRectF(25 - 110 * 0.25, 75 - 110 * 0.75, 110, 110);
    }
    void wheelZoomsAboutTheCursor()
    {
        QFETCH(QPointF, at);
        QFETCH(int, delta);
        QFETCH(QRectF, view);
        ImgDispA v;
        v.resize(400, 400);
        v.viewW = v.viewH = 100;
        mouse(&v, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        wheel(&v, at, delta);
        QVERIFY2(near(viewOf(v), view),
                 qPrintable(QString("%1 %2 %3 %4").arg(v.viewX).arg(v.viewY).arg(v.viewW).arg(v.viewH)));
        // With zoomEnabled off a second turn must leave the window as the first left it.
        v.zoomEnabled = false;
        wheel(&v, at, delta);
        QVERIFY(near(viewOf(v), view));
    }

    // A plain left drag up and left gives a selection normalised to (20, 10) sized 60x50, emits
    // newAreaSelected once and leaves the view. A click with no travel keeps the selection and
    // fills the old-selection fields. A Control drag zooms to the dragged band and counts as a
    // selection. In the 200x100 view a widget pixel is 0.5 image units across and 0.25 down, so a
    // Shift drag of (-100, -100) pixels pans by (50, 25).
    void panAndSelect()
    {
        ImgDispA v;
        v.resize(400, 400);
        std::unique_ptr<TiffData> f(u16Frame(400, 400, {}));
        v.showData(f.get());
        v.viewX = v.viewY = 0;
        v.viewW = v.viewH = 400; // image pixel = widget pixel
        QSignalSpy selected(&v, &ImgDispA::newAreaSelected);
        QSignalSpy moved(&v, &ImgDispA::mouseMoved);
        QSignalSpy right(&v, &ImgDispA::mouseRPressed);

        drag(&v, QPointF(80, 60), QPointF(20, 10)); // dragged up and left
        QCOMPARE(QRectF(v.selX, v.selY, v.selW, v.selH), QRectF(20, 10, 60, 50));
        QVERIFY(v.areaSelected);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(moved.size(), 0); // dragging reports no position
        QCOMPARE(viewOf(v), QRectF(0, 0, 400, 400));

        drag(&v, QPointF(5, 5), QPointF(5, 5)); // a click: nothing selected anew
        QVERIFY(v.areaSelected);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(QRectF(v.oldSelX, v.oldSelY, v.oldSelW, v.oldSelH), QRectF(20, 10, 60, 50));
        v.recallOldSelectedArea();

        drag(&v, QPointF(100, 200), QPointF(300, 300), Qt::ControlModifier); // zoom into the band
        QCOMPARE(viewOf(v), QRectF(100, 200, 200, 100));
        QCOMPARE(selected.size(), 2);

        drag(&v, QPointF(200, 200), QPointF(100, 100), Qt::ShiftModifier); // pan
        QCOMPARE(viewOf(v), QRectF(150, 225, 200, 100));

        // A right press and release clears the selection to an empty rect and emits mouseRPressed
        // once; setViewWAsSelectedArea then finds nothing and leaves the view.
        mouse(&v, QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton, Qt::RightButton);
        mouse(&v, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::RightButton, Qt::NoButton);
        QVERIFY(!v.areaSelected);
        QCOMPARE(QRectF(v.selX, v.selY, v.selW, v.selH), QRectF());
        QCOMPARE(right.size(), 1);
        v.setViewWAsSelectedArea(); // nothing selected: no change
        QCOMPARE(viewOf(v), QRectF(150, 225, 200, 100));

        mouse(&v, QEvent::MouseMove, QPointF(201, 100), Qt::NoButton, Qt::NoButton); // hover
        QCOMPARE(moved.size(), 1);
        // Hover at (201, 100) reports image x = 150 + 100.5 = 250.5 and y = 225 + 25 = 250.
        QCOMPARE(moved[0][0].toDouble(), 150 + 201 / 400.0 * 200);
        QCOMPARE(moved[0][1].toDouble(), 225 + 100 / 400.0 * 100);
    }

    // A 2x2 frame of 0, 100, 100, 0 seen through a 4x4 window fills the top-left quarter, each
    // image pixel 100 screen pixels wide: 0 paints black, 100 white and outside the image stays
    // white. Showing the frame sets the attached colour bar to the data range 0 to 100.
    void showsAFrameThroughTheViewWindow()
    {
        ImgDispA v;
        v.resize(400, 400);
        ColorBar bar;
        std::unique_ptr<TiffData> f(u16Frame(2, 2, {0, 100, 100, 0}));
        f->colorBar = &bar;
        v.showData(f.get());
        v.viewX = v.viewY = 0;
        v.viewW = v.viewH = 4; // the image fills the top-left quarter
        const QImage shot = v.grab().toImage();
        QCOMPARE(QColor(shot.pixel(50, 50)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(150, 50)), QColor(Qt::white));
        QCOMPARE(QColor(shot.pixel(150, 150)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(50, 300)), QColor(Qt::white)); // outside the image
        QCOMPARE(v.coord.toScreenX(1), 100.0);
        QCOMPARE(bar.minValue, 0.0);
        QCOMPARE(bar.maxValue, 100.0);

        // Re-rendering replaces the frame's image; the view follows it.
        f->minValue = -100;
        f->makeImage(ColorWindow());
        QVERIFY(v.currentImage() == f->displayImage.get());
        const QImage again = v.grab().toImage();
        QCOMPARE(qGray(again.pixel(50, 50)), 128);

        // Showing no frame forgets it: nothing dangles after the stack is cleared.
        v.showData(nullptr);
        f.reset();
        QVERIFY(!v.data && !v.image && !v.currentImage());
        QVERIFY(v.visibleImage().isNull());
        const QImage blank = v.grab().toImage();
        QCOMPARE(QColor(blank.pixel(50, 50)), QColor(Qt::white));
    }

    // A 2x1 map of 3 and 5 through a 2x2 window draws in the top half only. Before genImg there is
    // no image and nothing is drawn; afterwards 3 is black, 5 white and the current bar takes the
    // range 3 to 5. CurrentColorBar is cleared at the end.
    void showsAMap()
    {
        ImgDispA v;
        v.resize(200, 200);
        ColorBar bar;
        CurrentColorBar = &bar;
        Analyzed2DRes map("m");
        AnalyzeCond c;
        c.set(2, 1, 0, 0, QRectF(0, 0, 2, 1), -1, -1);
        map.setAnalyzeCond(c);
        map.setData(0, 0, 0, 0, 3.0);
        map.setData(1, 0, 0, 0, 5.0);
        v.showOverLayer = true;
        v.overLayer = &map;
        v.viewX = v.viewY = 0;
        v.viewW = 2;
        v.viewH = 2;
        QImage shot = v.grab().toImage(); // not rendered yet: nothing drawn
        QCOMPARE(QColor(shot.pixel(50, 50)), QColor(Qt::white));
        map.genImg();
        shot = v.grab().toImage();
        QCOMPARE(QColor(shot.pixel(50, 50)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(150, 50)), QColor(Qt::white));
        QCOMPARE(bar.minValue, 3.0);
        QCOMPARE(bar.maxValue, 5.0);
        QCOMPARE(v.currentImage(), map.image.get());
        CurrentColorBar = nullptr;
    }

    // setRealMousePos reports the given image position unchanged, even before any paint. In deep
    // zoom pos is the truncated screen pixel: (5 - 3.3) / 7 * 400 = 97.1 gives 97, and (6 - 1.1) /
    // 7 * 400 = 280.
    void exactCursorPosition()
    {
        ImgDispA v; // never shown or painted
        QSignalSpy moved(&v, &ImgDispA::mouseMoved);
        v.setRealMousePos(12.25, 45.5);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved[0][0].toDouble(), 12.25);
        QCOMPARE(moved[0][1].toDouble(), 45.5);
        v.resize(400, 400);
        v.viewX = 3.3;
        v.viewY = 1.1;
        v.viewW = 7.0; // deep zoom: a screen pixel is a fraction of an image pixel
        v.viewH = 7.0;
        v.setRealMousePos(5, 6);
        QCOMPARE(moved.last()[0].toDouble(), 5.0);
        QCOMPARE(moved.last()[1].toDouble(), 6.0);
        QCOMPARE(v.mouse.pos, QPoint(int((5 - 3.3) / 7 * 400), int((6 - 1.1) / 7 * 400)));
    }

    // A 4x3 frame with the range 0 to 255, so grey equals value. Result (0, 0) is image (1, 1) =
    // 50, (2, 1) is image (3, 2) = 110, and the row past the image reads 0. An infinite width
    // gives a null image and a debug message. With no selection any point is in.
    void visibleImage()
    {
        ImgDispA v;
        std::unique_ptr<TiffData> f(u16Frame(4, 3, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}));
        f->minValue = 0;
        f->maxValue = 255;
        v.showData(f.get());
        v.viewX = 1.7;
        v.viewY = 1.2;
        v.viewW = 1.9;
        v.viewH = 2.5; // corners (1, 1) and (3, 3), both included; row 3 is outside
        const QImage img = v.visibleImage();
        QCOMPARE(img.size(), QSize(3, 3));
        QCOMPARE(qGray(img.pixel(0, 0)), 50);
        QCOMPARE(qGray(img.pixel(2, 1)), 110);
        QCOMPARE(qGray(img.pixel(1, 2)), 0);
        v.viewW = qInf();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("visibleImage"));
        QVERIFY(v.visibleImage().isNull());
        QVERIFY(v.inSelectedArea(-5, 99)); // nothing selected: everything is in
        v.setSelectedArea(1, 1, 3, 2);
        QVERIFY(v.inSelectedArea(3, 2));
        QVERIFY(!v.inSelectedArea(0, 2));
    }

    // Expected cells after loading over an 8x8 mask whose only set cell is (5, 6): mode 2 leaves
    // both set, mode 1 leaves both clear, and mode 0 sets (3, 4) and clears (5, 6).
    void pointMask_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cell34");
        QTest::addColumn<int>("cell56");
        QTest::newRow("mode 2 sets") << 2 << 1 << 1;
        QTest::newRow("mode 1 clears, keeps the rest") << 1 << 0 << 0;
        QTest::newRow("mode 0 replaces") << 0 << 1 << 0;
    }
    // The file lists points as x y value; (-1, 2), (10, 0) and (0, 10) lie outside the mask, and
    // the count check shows they set nothing. Size lines of 70000 and -2 are rejected with debug
    // messages and the width stays 8. A missing file returns false.
    void pointMask()
    {
        QFETCH(int, mode);
        QFETCH(int, cell34);
        QFETCH(int, cell56);
        QTemporaryDir dir;
        const QString name = dir.filePath("mask.dat");
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("3 4 1\n5 6 0\n-1 2 1\n10 0 1\n0 10 1 # outside\n# Size 70000 70000\n# Size -2 3\n");
        f.close();
        PointMask m;
        m.width = m.height = 8;
        m.bits.assign(64, 0);
        m.bits[5 + 8 * 6] = 1;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("unusable size 70000"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("unusable size -2"));
        QVERIFY(m.loadPointMask(name, mode));
        QCOMPARE(m.width, 8);
        QCOMPARE(int(m.bits[3 + 8 * 4]), cell34);
        QCOMPARE(int(m.bits[5 + 8 * 6]), cell56);
        QCOMPARE(std::count(m.bits.begin(), m.bits.end(), uchar(1)), qsizetype(cell34 + cell56));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Can't Open"));
        QVERIFY(!m.loadPointMask(dir.filePath("none"), mode));
    }
};

QTEST_MAIN(TestImgDispA)
#include "tst_imgdispa.moc"
