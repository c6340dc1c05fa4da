#include <QtTest>
#include "views/XafsPlotMath.h"
#include <limits>

class TestXafsView : public QObject {
    Q_OBJECT
private slots:
    void clampPixel_data();
    void clampPixel();
    void pointIndex_data();
    void pointIndex();
    void gapSegments_data();
    void gapSegments();
    void zoomKeepsCursorEnergy();
    void positionTag();
};

void TestXafsView::clampPixel_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("px");
    QTest::newRow("plain") << 12.9 << 12;
    QTest::newRow("negative truncates to zero") << -12.9 << -12;
    QTest::newRow("huge") << 1e300 << int(XafsPlotMath::PixelLimit);
    QTest::newRow("minus huge") << -1e300 << -int(XafsPlotMath::PixelLimit);
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << int(XafsPlotMath::PixelLimit);
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestXafsView::clampPixel()
{
    QFETCH(double, v);
    QFETCH(int, px);
    QCOMPARE(XafsPlotMath::clampPixel(v), px);
}

void TestXafsView::pointIndex_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<double>("e");
    QTest::addColumn<int>("index");
    const QList<QPointF> p{{10, 0}, {12, 0}, {20, 0}};
    QTest::newRow("left of first") << p << 0.0 << 0;
    QTest::newRow("just below first midpoint") << p << 10.9 << 0;
    QTest::newRow("at first midpoint") << p << 11.0 << 1;
    QTest::newRow("between") << p << 15.9 << 1;
    QTest::newRow("right of last") << p << 99.0 << 2;
    QTest::newRow("single point") << QList<QPointF>{{5, 1}} << 0.0 << 0;
    QTest::newRow("empty") << QList<QPointF>{} << 0.0 << 0;
}

void TestXafsView::pointIndex()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(double, e);
    QFETCH(int, index);
    QCOMPARE(XafsPlotMath::pointIndexAt(points, e), index);
}

void TestXafsView::gapSegments_data()
{
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<int>>("bounds");   // first, last pairs
    QTest::newRow("no gap") << QList<double>{0, 10, 20} << QList<int>{0, 3};
    QTest::newRow("exactly 50") << QList<double>{0, 50, 60} << QList<int>{0, 3};
    QTest::newRow("100 eV gap") << QList<double>{0, 1, 101, 102} << QList<int>{0, 2, 2, 4};
    QTest::newRow("two gaps") << QList<double>{0, 60, 120} << QList<int>{0, 1, 1, 2, 2, 3};
    QTest::newRow("empty") << QList<double>{} << QList<int>{};
}

void TestXafsView::gapSegments()
{
    QFETCH(QList<double>, xs);
    QFETCH(QList<int>, bounds);
    QList<int> got;
    for (const auto &s : XafsPlotMath::gapSegments(xs, 50))
        got << s.first << s.second;
    QCOMPARE(got, bounds);
}

void TestXafsView::zoomKeepsCursorEnergy()
{
    double lo = 8900, hi = 9100;
    XafsPlotMath::zoomAbout(lo, hi, 9000, 1 / 1.1);
    QVERIFY(qAbs((hi - lo) - 200 / 1.1) < 1e-9);
    QVERIFY(qAbs((9000 - lo) / (hi - lo) - 0.5) < 1e-12);
    XafsPlotMath::zoomAbout(lo, hi, 8950, 1.1);
    QVERIFY(qAbs((hi - lo) - 200) < 1e-9);
}

void TestXafsView::positionTag()
{
    QCOMPARE(XafsPlotMath::positionTag(120, 45, 2, 3), QStringLiteral("120-45-2x3"));
    QCOMPARE(XafsPlotMath::positionTag(0, 0, 0, 0), QStringLiteral("0-0-0x0"));
}

QTEST_GUILESS_MAIN(TestXafsView)
#include "tst_xafsview.moc"
