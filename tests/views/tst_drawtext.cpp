/*
 * Qt Test cases for DrawText's text and box drawing helpers and for VPushButton and VLabel, which
 * show text turned upright. Most cases paint on a white RGB32 canvas and use ink, the bounding box
 * of every non-white pixel, to see where and how large the text came out. The cases cover
 * drawTextInRect with its fitting and size cap, drawRotatedText, fitFontSize, the row helpers that
 * share one font size, the isInBox hit test, drawBox and the list of drawn rectangles used for
 * overlap checks.
 */
#include "views/DrawText.h"
#include "views/VLabel.h"
#include "views/VPushButton.h"
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

namespace
{
// A fresh white image, so any non-white pixel comes from the drawing under test.
QImage canvas(int w = 300, int h = 200)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}
// Bounding box of the pixels that are not white.
QRect ink(const QImage &img)
{
    // Starts as a null QRect and grows by one 1x1 rect per inked pixel, so it stays null when
    // nothing was drawn.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                r |= QRect(x, y, 1, 1);
    return r;
}
const int LeftV = Qt::AlignLeft | Qt::AlignVCenter; // 129
} // namespace

class TestDrawText : public QObject
{
    Q_OBJECT
  private slots:
    // A rect with negative width and height is flipped in place: (100, 50, -40, -20) becomes (60,
    // 30, 40, 20). The centred text must stay inside it with a one-pixel margin.
    void rectangleIsNormalisedInPlace()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText d;
        QRectF r(100, 50, -40, -20);
        const QRectF measured = d.drawTextInRect(&p, r, QFont(), Qt::AlignCenter, 1, "MMMM", -1);
        p.end();
        QCOMPARE(r, QRectF(60, 30, 40, 20));
        QVERIFY(!measured.isEmpty());
        const QRect drawn = ink(img);
        QVERIFY(!drawn.isEmpty());
        QVERIFY2(
            QRect(59, 29, 42, 22).contains(drawn),
            qPrintable(
                QString("%1 %2 %3 %4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
    }

    // Fit 1 sizes the font to the 300x200 box and the maximum caps it, so a 12-point cap draws the
    // same ink as a 12-point font drawn as given with fit 2, which returns a null rect. With a
    // maximum of 0 the fitted text grows to over three times the capped height. Each call gives
    // the painter back the font passed in.
    void fitAndMaximum()
    {
        DrawText d;
        QFont f;
        f.setPointSize(12);
        auto draw = [&](int fit, double max, const QFont &font) {
            QImage img = canvas();
            QPainter p(&img);
            QRectF r(0, 0, 300, 200);
            const QRectF m = d.drawTextInRect(&p, r, font, LeftV, fit, "Hg", max);
            const QFont after = p.font();
            p.end();
            return std::make_tuple(ink(img), m, after);
        };
        const auto [capped, m1, after1] = draw(1, 12, QFont());
        const auto [asGiven, m2, after2] = draw(2, -1, f);
        const auto [fitted, m3, after3] = draw(1, 0, QFont());
        QCOMPARE(capped, asGiven); // fitted to a large box, capped at 12 points
        QVERIFY(m2.isNull());      // no fitting: empty box
        QVERIFY(fitted.height() > 3 * capped.height());
        QCOMPARE(after1, QFont()); // the painter gets the passed font back
        QCOMPARE(after2, f);
    }

    // A zero-size rect must leave the canvas white.
    void degenerateRectDrawsNothing()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText d;
        QRectF r(10, 10, 0, 0);
        d.drawTextInRect(&p, r, QFont(), LeftV, 1, "text", -1);
        p.end();
        QVERIFY(ink(img).isEmpty());
    }

    // The 95x20 box is turned by 90 degrees about its top-left corner (10, 50), so the ink spans
    // about 20 wide and 95 high centred on that point, within one pixel. The painter's transform
    // is reset afterwards.
    void rotatedBoxIsCentredOnCorner()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText d;
        QRectF r(10, 50, 95, 20);
        d.drawRotatedText(&p, 90, r, QFont(), LeftV, 1, "abc", 10, true, Qt::blue);
        QCOMPARE(p.transform(), QTransform()); // rotation undone
        p.end();
        // Turned by 90 degrees: 20 wide, 95 high around (10, 50).
        const QRect box = ink(img);
        QVERIFY2(qAbs(box.width() - 20) <= 1 && qAbs(box.height() - 95) <= 1,
                 qPrintable(QString("%1x%2").arg(box.width()).arg(box.height())));
        QVERIFY(qAbs(box.center().x() - 10) <= 1 && qAbs(box.center().y() - 50) <= 1);
    }

    void rotatedTextReadsDownward()
    {
        // Left-aligned text rotated by 90 degrees starts at the top of its box.
        QImage img = canvas(100, 300);
        QPainter p(&img);
        DrawText d;
        QRectF r(50, 150, 280, 40);
        d.drawRotatedText(&p, 90, r, QFont(), LeftV, 1, "ii", 10, false, Qt::white);
        p.end();
        // The box spans y 10 to 290 around y = 150, so ink above y 40 shows that the text starts
        // at the top.
        const QRect box = ink(img);
        QVERIFY(!box.isEmpty());
        QVERIFY(box.top() < 40);
    }

    // A 1000-pixel box must give a larger size than a 100-pixel one for the same text.
    void fitFontSizeZeroSides()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText d;
        QRectF zero(0, 0, 0, 0);
        QFont f;
        // Both ratios 1: the measuring size itself.
        QCOMPARE(d.fitFontSize(&p, zero, f, LeftV, "abc"), 10.0);
        // Empty text in a real box also returns the measuring size, 10.
        QRectF empty(0, 0, 50, 50);
        QCOMPARE(d.fitFontSize(&p, empty, f, LeftV, ""), 10.0);
        QRectF big(0, 0, 1000, 1000), small(0, 0, 100, 100);
        QVERIFY(d.fitFontSize(&p, big, f, LeftV, "abc") > d.fitFontSize(&p, small, f, LeftV, "abc"));
    }

    // drawTextRows sets the font to 0.9 times the smallest size that fits any row in r, truncated
    // to whole points, and shifts r by (0, 40) per row, so three rows end at y 120. With no texts
    // the starting minimum stays and the size comes out 90000. drawLabelValueRows moves once per
    // label, 80 for two labels, even with one value.
    void textRowsShareOneSize()
    {
        QImage img = canvas(300, 300);
        QPainter p(&img);
        DrawText d;
        QFont f;
        QRectF r(0, 0, 200, 30);
        const QStringList texts{"short", "a much longer row of text", "mid size"};
        QRectF probe = r;
        double smallest = 1e9;
        for (const QString &t : texts)
            smallest = std::min(smallest, d.fitFontSize(&p, probe, f, LeftV, t));
        d.drawTextRows(&p, r, 0, 40, f, LeftV, 0, texts, -1);
        QCOMPARE(f.pointSize(), int(0.9 * smallest));
        QCOMPARE(r, QRectF(0, 120, 200, 30)); // moved once per row

        QFont g;
        QRectF r2(0, 0, 200, 30);
        d.drawTextRows(&p, r2, 0, 40, g, LeftV, 0, {}, -1);
        QCOMPARE(g.pointSize(), 90000);
        QFont h;
        QRectF r3(0, 0, 200, 30);
        d.drawLabelValueRows(&p, r3, 0, 40, h, {"a", "b"}, {"1"}, -1); // short value list is safe
        QCOMPARE(r3, QRectF(0, 80, 200, 30));
    }

    // The box spans x 10 to 20 and y 20 to 30 and its edges are outside: 11 and 21 count as in,
    // while 10, 20 and 30 are out.
    void isInBox_data()
    {
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<bool>("inside");
        QTest::newRow("left edge") << QPointF(10, 25) << false;
        QTest::newRow("one inside left") << QPointF(11, 25) << true;
        QTest::newRow("top edge") << QPointF(15, 20) << false;
        QTest::newRow("one inside top") << QPointF(15, 21) << true;
        QTest::newRow("bottom edge") << QPointF(15, 30) << false;
        QTest::newRow("right edge") << QPointF(20, 25) << false;
    }
    void isInBox()
    {
        QFETCH(QPointF, pos);
        QFETCH(bool, inside);
        DrawText d;
        QMouseEvent e(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton, {});
        QCOMPARE(d.isInBox(&e, 10, 30, 10), inside);
    }

    // A box drawn at x 10 and y 30 with size 10 has its border at (10, 20) and (19, 29); the
    // inside is boxOnColor when on and boxOffColor when off. The pixel just right of the square,
    // (20, 25), stays white, and the label's ink lies in the band from x 22.
    void box()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText d;
        d.drawBox(&p, true, "label", 10, 100, 30, 10);
        d.drawBox(&p, false, "", 150, 100, 30, 10);
        p.end();
        QCOMPARE(img.pixelColor(10, 20), d.boxBorderColor);
        QCOMPARE(img.pixelColor(19, 29), d.boxBorderColor);
        QCOMPARE(img.pixelColor(20, 25), QColor(Qt::white));
        QCOMPARE(img.pixelColor(15, 25), d.boxOnColor);
        QCOMPARE(img.pixelColor(155, 25), d.boxOffColor);
        QVERIFY(!ink(img.copy(22, 20, 80, 10)).isEmpty()); // the label
    }

    // overlapsDrawn tests a rect against those added by addDrawnRect: (5, 5, 10, 10) overlaps (0,
    // 0, 10, 10) but not (20, 0, 10, 10).
    void drawnRects()
    {
        DrawText d;
        QRectF a(0, 0, 10, 10), b(20, 0, 10, 10);
        QVERIFY(!d.overlapsDrawn(a));
        d.addDrawnRect(QRectF(5, 5, 10, 10));
        QVERIFY(d.overlapsDrawn(a));
        QVERIFY(!d.overlapsDrawn(b));
    }

    // VPushButton holds an inner button and reports its size hints transposed; its own text is
    // empty unless passed to its constructor. VLabel's size hint is a plain QLabel's transposed,
    // and the grabbed label's dark pixels form a box taller than wide, showing the text is turned.
    void verticalWidgets()
    {
        VPushButton b;
        b.inner.setText("Set All");
        QCOMPARE(b.text(), QString());
        QCOMPARE(b.sizeHint(), b.inner.sizeHint().transposed());
        QCOMPARE(b.minimumSizeHint(), b.inner.minimumSizeHint().transposed());
        VPushButton t("own");
        QCOMPARE(t.text(), QString("own"));
        VLabel l("vertical");
        QLabel plain("vertical");
        QCOMPARE(l.sizeHint(), plain.sizeHint().transposed());

        // Drawn turned: the text's ink is taller than wide.
        l.resize(l.sizeHint());
        const QImage img = l.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 100)
                    r |= QRect(x, y, 1, 1);
        QVERIFY(!r.isEmpty());
        QVERIFY(r.height() > r.width());
    }
};

QTEST_MAIN(TestDrawText)
#include "tst_drawtext.moc"
