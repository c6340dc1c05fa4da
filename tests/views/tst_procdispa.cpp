/*
 * Checks ProcDispA, a view of an image whose visible region is held in viewX, viewY, viewW and
 * viewH in image pixels. Until resetView sets that region, the whole image is stretched over the
 * widget, the wheel does nothing and mouseMoved reports 0, 0. After resetView, the wheel zooms by
 * 1.1 about the cursor.
 */
#include "views/ProcDispA.h"
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

namespace
{
void moveTo(QWidget *w, QPointF p)
{
    QMouseEvent e(QEvent::MouseMove, p, p, Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(w, &e);
}
void wheelForward(QWidget *w)
{
    // The zoom centres on the last move, not on this event's (1, 1): after moveTo(100, 50) the
    // image centre stays fixed.
    QWheelEvent e(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase,
                  false);
    QCoreApplication::sendEvent(w, &e);
}
// Left half red, right half blue.
QImage halves(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}
} // namespace

class TestProcDispA : public QObject
{
    Q_OBJECT
  private slots:
    void zeroViewShowsWholeImage()
    {
        QImage img = halves(640, 480);
        ProcDispA v;
        v.resize(200, 100);
        v.setImage(&img);
        QImage shot = v.grab().toImage();
        // In a 200 by 100 widget, x 60 falls in the red half and x 140 in the blue half, so the
        // image covers the whole widget.
        QCOMPARE(shot.pixelColor(60, 50), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(140, 50), QColor(Qt::blue));

        QSignalSpy moved(&v, &ProcDispA::mouseMoved);
        moveTo(&v, QPointF(100, 50));
        wheelForward(&v);
        QCOMPARE(v.viewW, 0.0);
        QCOMPARE(v.viewX, 0.0);
        moveTo(&v, QPointF(150, 20));
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.last().at(0).toDouble(), 0.0);
        QCOMPARE(moved.last().at(1).toDouble(), 0.0);
    }

    void wheelZoomsAroundCursor()
    {
        QImage img = halves(640, 480);
        ProcDispA v;
        v.resize(200, 100);
        v.setImage(&img);
        v.resetView();
        QCOMPARE(QRectF(v.viewX, v.viewY, v.viewW, v.viewH), QRectF(0, 0, 640, 480));
        moveTo(&v, QPointF(100, 50));
        wheelForward(&v);
        // 640 / 1.1 = 581.818 and 480 / 1.1 = 436.364, with the centre 320, 240 kept under the
        // cursor.
        QVERIFY(qAbs(v.viewW - 581.818) < 1e-3);
        QVERIFY(qAbs(v.viewH - 436.364) < 1e-3);
        QVERIFY(qAbs(v.viewX + v.viewW / 2 - 320) < 1e-9);
        QVERIFY(qAbs(v.viewY + v.viewH / 2 - 240) < 1e-9);

        QSignalSpy moved(&v, &ProcDispA::mouseMoved);
        moveTo(&v, QPointF(0, 100));
        QCOMPARE(moved.count(), 1);
        // The bottom-left widget corner gives the view's left and lower edge, so view y grows
        // downward.
        QCOMPARE(moved.last().at(0).toDouble(), v.viewX);
        QCOMPARE(moved.last().at(1).toDouble(), v.viewY + v.viewH);

        v.zoomEnabled = false;
        wheelForward(&v);
        QVERIFY(qAbs(v.viewW - 581.818) < 1e-3);
    }

    void noImageDrawsNothing()
    {
        ProcDispA v;
        v.resize(50, 50);
        v.resetView(); // nothing without an image
        QCOMPARE(v.viewW, 0.0);
        const QImage shot = v.grab().toImage();
        QCOMPARE(shot.pixelColor(25, 25), QColor(Qt::white));
    }
};

QTEST_MAIN(TestProcDispA)
#include "tst_procdispa.moc"
