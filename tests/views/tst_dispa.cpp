/*
 * Qt Test cases for DispA, the base drawing widget, and for MouseC::mouseMode. They check how a
 * button and modifier keys map to a mode number, how press, move, release, double click and wheel
 * events fill the mouse record and emit the mouse signals, and that painting fills the widget
 * white and then hands the painter to drawImage1 and drawImage2 in turn. The last case checks that
 * setRealMousePos maps a real coordinate to a pixel through coord once a paint has set up the
 * screen area.
 */
#include "views/DispA.h"
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtTest>

namespace
{
// Builds a mouse event at p; moves and releases report no buttons held, other types report the
// given button held.
QMouseEvent mouseEvent(QEvent::Type t, QPointF p, Qt::MouseButton b, Qt::KeyboardModifiers m = {})
{
    const Qt::MouseButtons held =
        (t == QEvent::MouseButtonRelease || t == QEvent::MouseMove) ? Qt::NoButton : b;
    return QMouseEvent(t, p, p, b, held, m);
}
// Builds a wheel event at (5, 5) with only an angle delta; 120 units is one step in the wheel
// rows.
QWheelEvent wheel(QPoint angle)
{
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, {}, Qt::NoScrollPhase,
                       false);
}
} // namespace

class TestDispA : public QObject
{
    Q_OBJECT
  private slots:
    // Left with no keys is 0; Shift, Control, Alt, Shift+Control, Shift+Alt, Control+Alt and all
    // three take 1 to 7 in that order. Right uses the same order from 8, so right with Alt is 8 +
    // 3 = 11 and all three 15, with the keypad flag not counted. Middle, and no button, give 16
    // whatever the keys.
    void mouseMode_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("mode");
        const int S = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier;
        QTest::newRow("left") << int(Qt::LeftButton) << 0 << 0;
        QTest::newRow("left shift") << int(Qt::LeftButton) << S << 1;
        QTest::newRow("left ctrl") << int(Qt::LeftButton) << C << 2;
        QTest::newRow("left alt") << int(Qt::LeftButton) << A << 3;
        QTest::newRow("left shift ctrl") << int(Qt::LeftButton) << (S | C) << 4;
        QTest::newRow("left shift alt") << int(Qt::LeftButton) << (S | A) << 5;
        QTest::newRow("left ctrl alt") << int(Qt::LeftButton) << (C | A) << 6;
        QTest::newRow("left all") << int(Qt::LeftButton) << (S | C | A) << 7;
        QTest::newRow("right") << int(Qt::RightButton) << 0 << 8;
        QTest::newRow("right alt") << int(Qt::RightButton) << A << 11;
        QTest::newRow("right all, keypad ignored")
            << int(Qt::RightButton) << (S | C | A | int(Qt::KeypadModifier)) << 15;
        QTest::newRow("middle") << int(Qt::MiddleButton) << C << 16;
        QTest::newRow("none") << 0 << 0 << 16;
    }
    void mouseMode()
    {
        QFETCH(int, button);
        QFETCH(int, mods);
        QFETCH(int, mode);
        QCOMPARE(MouseC::mouseMode(button, mods), mode);
    }

    // Press, move and release each emit their own signal once. Positions are truncated to whole
    // pixels, so (10.7, 20.9) gives (10, 20). The press fields keep the press button and keys,
    // while button and modifiers follow the latest event, here a right release with no keys.
    // prevPos holds the move's (30, 40), the position before the release.
    void pressMoveRelease()
    {
        DispA d;
        QSignalSpy moved(&d, &DispA::mouseMoved0), pressed(&d, &DispA::mousePressed0),
            released(&d, &DispA::mouseReleased0);
        auto p = mouseEvent(QEvent::MouseButtonPress, QPointF(10.7, 20.9), Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&d, &p);
        QVERIFY(d.mouse.pressed);
        auto m = mouseEvent(QEvent::MouseMove, QPointF(30.2, 40.5), Qt::NoButton);
        QCoreApplication::sendEvent(&d, &m);
        auto r = mouseEvent(QEvent::MouseButtonRelease, QPointF(50, 60), Qt::RightButton);
        QCoreApplication::sendEvent(&d, &r);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(released.count(), 1);
        QVERIFY(!d.mouse.pressed);
        QCOMPARE(d.mouse.pressPos, QPoint(10, 20));
        QCOMPARE(d.mouse.releasePos, QPoint(50, 60));
        QCOMPARE(d.mouse.prevPos, QPoint(30, 40));
        QCOMPARE(d.mouse.pos, QPoint(50, 60));
        QCOMPARE(d.mouse.pressButton, int(Qt::LeftButton));
        QCOMPARE(d.mouse.pressModifiers, int(Qt::ShiftModifier));
        QCOMPARE(d.mouse.releaseButton, int(Qt::RightButton));
        QCOMPARE(d.mouse.button, int(Qt::RightButton));
        QCOMPARE(d.mouse.modifiers, 0);

        // A double click fills only its own position and modifier fields.
        auto dc = mouseEvent(QEvent::MouseButtonDblClick, QPointF(7, 8), Qt::LeftButton, Qt::ControlModifier);
        QCoreApplication::sendEvent(&d, &dc);
        QCOMPARE(d.mouse.dClickPos, QPoint(7, 8));
        QCOMPARE(d.mouse.dClickModifiers, int(Qt::ControlModifier));
        QCOMPARE(d.mouse.pos, QPoint(50, 60)); // a double click does not move the cursor
    }

    // A move with Alt held emits nothing and leaves the record as the plain move at (5, 6) set it;
    // prevPos keeps its start value (0, 0), since only one move was taken.
    void altMoveIsDropped()
    {
        DispA d;
        QSignalSpy moved(&d, &DispA::mouseMoved0);
        auto m = mouseEvent(QEvent::MouseMove, QPointF(5, 6), Qt::NoButton);
        QCoreApplication::sendEvent(&d, &m);
        auto a = mouseEvent(QEvent::MouseMove, QPointF(30, 40), Qt::NoButton, Qt::AltModifier);
        QCoreApplication::sendEvent(&d, &a);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(d.mouse.pos, QPoint(5, 6));
        QCOMPARE(d.mouse.prevPos, QPoint(0, 0));
    }

    // Steps are the vertical angle over 120, so -60 gives -0.5 and a purely horizontal turn gives
    // 0. The factor depends only on the sign: 1/1.1 for zero or more steps, 1.1 for fewer, even
    // for half a notch.
    void wheel_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<double>("steps");
        QTest::addColumn<double>("factor");
        QTest::newRow("forward") << QPoint(0, 120) << 1.0 << 1 / 1.1;
        QTest::newRow("back") << QPoint(0, -120) << -1.0 << 1.1;
        QTest::newRow("horizontal") << QPoint(120, 0) << 0.0 << 1 / 1.1;
        QTest::newRow("half notch") << QPoint(0, -60) << -0.5 << 1.1;
    }
    void wheel()
    {
        QFETCH(QPoint, angle);
        QFETCH(double, steps);
        QFETCH(double, factor);
        DispA d;
        QSignalSpy spy(&d, &DispA::wheelMoved0);
        auto w = ::wheel(angle);
        QCoreApplication::sendEvent(&d, &w);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(d.mouse.wheelSteps, steps);
        QCOMPARE(d.mouse.zoomFactor, factor);
    }

    // Painting calls drawImage1 then drawImage2 with the same painter after filling white, and
    // what drawImage1 draws stays in the grab. The paint also maps coord to the widget: screen y0
    // at the bottom, 300, and workX1 at the right, 400.
    void paintHandsOutPainterAndMapsWidget()
    {
        DispA d;
        d.resize(400, 300);
        int order = 0, first = 0, second = 0;
        connect(&d, &DispA::drawImage1, [&](QPainter *p) {
            first = ++order;
            p->fillRect(0, 0, 10, 10, Qt::red);
        });
        connect(&d, &DispA::drawImage2, [&](QPainter *) { second = ++order; });
        QImage img = d.grab().toImage();
        QCOMPARE(first, 1);
        QCOMPARE(second, 2);
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(img.pixelColor(200, 150), QColor(Qt::white));
        QCOMPARE(d.coord.screenY0, 300.0);
        QCOMPARE(d.coord.workX1, 400.0);
    }

    void realMousePos()
    {
        DispA d;
        d.resize(400, 300);
        d.grab(); // paint once: the base maps the whole widget with y upward
        d.coord.setRealArea(0, 0, 100, 10);
        QSignalSpy moved(&d, &DispA::mouseMoved0);
        // With the real area 0..100 by 0..10 over 400x300 and y upward, (50, 5) falls at the
        // centre, (200, 150).
        d.setRealMousePos(50, 5);
        QCOMPARE(d.mouse.pos, QPoint(200, 150));
        d.setRealMousePos(std::nan(""), 5); // not a pixel: ignored
        QCOMPARE(d.mouse.pos, QPoint(200, 150));
        // setScreenMousePos moves the old pos into prevPos; with the first real-position call that
        // makes two mouseMoved0 signals, while the NaN call emits none.
        d.setScreenMousePos(3, 4);
        QCOMPARE(d.mouse.prevPos, QPoint(200, 150));
        QCOMPARE(moved.count(), 2);
    }
};

QTEST_MAIN(TestDispA)
#include "tst_dispa.moc"
