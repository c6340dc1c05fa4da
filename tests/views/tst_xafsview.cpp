#include "core/ColorMaps.h"
#include "core/ThreadHandOver.h"
#include "core/XafsSpectrum.h"
#include "imaging/gui/_FileDialog.h"
#include "views/DispA.h"
#include "views/ElemMarker.h"
#include "views/XafsPlotMath.h"
#include "views/XafsView.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <limits>

// Stands for the analysis worker: sends its result and goes on changing its own copy.
class Worker : public QObject
{
    Q_OBJECT
  public:
    int index = 0;
    XafsSpectrum result;
  signals:
    void done(int index, const XafsSpectrum &s);
  public slots:
    void run()
    {
        result = XafsSpectrum();
        result.append(9000, 7);
        emit done(index, result);
        result.points[0].setY(-1);
    }
};

class TestXafsView : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { makeColorTables(); }
    void clampPixel_data();
    void clampPixel();
    void pointIndex_data();
    void pointIndex();
    void gapSegments_data();
    void gapSegments();
    void zoomKeepsCursorEnergy();
    void positionTag();

    void formDefaults();
    void xRangeRule();
    void wheelZoom_data();
    void wheelZoom();
    void pan_data();
    void pan();
    void readOuts();
    void statusLine_data();
    void statusLine();
    void gapBreak_data();
    void gapBreak();
    void energyCorrection();
    void markers();
    void references();
    void rawAndFourier();
    void saveFiles();
    void saveFailureNotAnnounced();
    void spectrumFromWorkerIsCopied();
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
    QTest::addColumn<QList<int>>("bounds"); // first, last pairs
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

// ---- panel ----

namespace
{
// A spectrum of the given points, not normalised: lines at 0, midx 0.
XafsSpectrum rawXafs(const QList<QPointF> &pts)
{
    XafsSpectrum s;
    for (const QPointF &p : pts)
        s.append(p.x(), p.y());
    return s;
}

// A straight line from (a, ya) to (b, yb), one point every 5 eV (no gap break).
XafsSpectrum ramp(double a, double b, double ya, double yb)
{
    XafsSpectrum s;
    for (double e = a; e <= b; e += 5)
        s.append(e, ya + (yb - ya) * (e - a) / (b - a));
    return s;
}

// Two blocks one point per eV: [a, b] at 0.25 (0 at a), [c, d] at 0.75 (1 at d), so that
// both levels lie inside the plot, away from the frame.
XafsSpectrum twoBlocks(double a, double b, double c, double d)
{
    XafsSpectrum s;
    for (double e = a; e <= b; e += 1)
        s.append(e, e == a ? 0 : 0.25);
    for (double e = c; e <= d; e += 1)
        s.append(e, e == d ? 1 : 0.75);
    return s;
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, mods);
    QApplication::sendEvent(w, &e);
}

void sendWheel(QWidget *w, QPoint pos, int delta)
{
    QWheelEvent e(QPointF(pos), w->mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The working area of the plot as the margins give it (10 % left, 5 % right, 10 %
// bottom, 5 % top), computed here from the widget size.
struct Work {
    int x0, x1, y0, y1;
    explicit Work(const QWidget *w)
    {
        x0 = int(w->width() * 0.1);
        x1 = w->width() - int(w->width() * 0.05);
        y0 = w->height() - int(w->height() * 0.1); // bottom
        y1 = int(w->height() * 0.05);              // top
    }
    double px(double e, double lo, double hi) const { return x0 + (e - lo) / (hi - lo) * (x1 - x0); }
    double py(double v, double lo, double hi) const { return y0 + (v - lo) / (hi - lo) * (y1 - y0); }
};

bool nearColor(const QImage &img, int x, int y, QColor c, int r = 1)
{
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx >= 0 && yy >= 0 && xx < img.width() && yy < img.height() && img.pixelColor(xx, yy) == c)
                return true;
        }
    return false;
}

// Columns of row y that hold colour c.
QList<int> columnsOf(const QImage &img, int y, QColor c)
{
    QList<int> xs;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y) == c)
            xs << x;
    return xs;
}

// Shows the panel at its form size and paints the plot; returns the picture.
QImage paint(XafsView &v)
{
    if (!v.isVisible()) {
        v.show();
        if (!QTest::qWaitForWindowExposed(&v))
            return QImage();
    }
    return v.Xafs->grab().toImage();
}

// Shows the panel so that its plot has its laid-out size.
void ready(XafsView &v)
{
    paint(v);
}

bool hasNear(const QList<int> &xs, int x)
{
    return xs.contains(x) || xs.contains(x - 1) || xs.contains(x + 1);
}

struct Marker : ElemMarker {
    double e;
    QString n;
    Marker(double e_, QString n_) : e(e_), n(std::move(n_)) {}
    double eng() const override { return e; }
    QString elemName() const override { return n; }
};

const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 224, 0);
} // namespace

void TestXafsView::formDefaults()
{
    XafsView v;
    QCOMPARE(v.windowTitle(), QStringLiteral("XAFS"));
    QCOMPARE(v.size(), QSize(626, 452));
    QVERIFY(v.findChild<QPushButton *>("toStars_")->isHidden());
    QCOMPARE(v.findChild<QPushButton *>("toStars_")->text(), QStringLiteral("To Network"));
    QVERIFY(v.findChild<QCheckBox *>("Normalized")->isChecked());
    QVERIFY(v.findChild<QCheckBox *>("ECorrect")->isChecked());
    QVERIFY(!v.findChild<QCheckBox *>("ShowRaw")->isChecked());
    QCOMPARE(v.findChild<QPushButton *>("ResetXScale")->text(), QStringLiteral("S.R."));
    QCOMPARE(v.findChild<QLineEdit *>("XVal")->styleSheet(),
             QStringLiteral("background-color: rgb(255, 255, 232);"));
    QVERIFY(v.findChild<DispA *>("Xafs"));
    QVERIFY(!v.Xafs->zoomEnabled && !v.Xafs->panEnabled);
    QCOMPARE(v.imageEnergy, -1.0);
    QVERIFY(v.autoFitX);
    QVERIFY(!v.elemRows);
    QVERIFY(v.saveFileDialog()->nameFilters().contains(QStringLiteral("Data File (*.dat)")));
    QCOMPARE(v.saveFileDialog()->acceptMode(), QFileDialog::AcceptSave);
    // Before any spectrum the axis spans 0..1, and S.R. keeps it.
    QCOMPARE(v.currentXMin(), 0.0);
    QCOMPARE(v.currentXMax(), 1.0);
    v.ResetXScale->click();
    QCOMPARE(v.currentXMin(), 0.0);
    QCOMPARE(v.currentXMax(), 1.0);
}

void TestXafsView::xRangeRule()
{
    XafsView v;
    QSignalSpy updated(&v, &XafsView::updated);
    XafsSpectrum a = rawXafs({{8900, 0}, {9000, 1}, {9100, 2}});
    a.midx = 8990;
    a.offset = 10;
    a.offsetInUse = true;
    // No standard: the result is midx itself.
    QCOMPARE(v.setXafsSpectrum(a), 8990.0);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(v.currentXMin(), 8890.0);
    QCOMPARE(v.currentXMax(), 9090.0);
    v.stdSpectrum.midx = 8980;
    QCOMPARE(v.setXafsSpectrum(a), 10.0);

    // Without auto fit the zoom survives; S.R. returns to the span last fitted.
    v.autoFitX = false;
    ready(v);
    sendWheel(v.Xafs, QPoint(v.Xafs->width() / 2, v.Xafs->height() / 2), 120);
    const double lo = v.currentXMin(), hi = v.currentXMax();
    QVERIFY(hi - lo < 200);
    v.setXafsSpectrum(rawXafs({{7000, 0}, {7500, 1}}));
    QCOMPARE(v.currentXMin(), lo);
    QCOMPARE(v.currentXMax(), hi);
    v.fitXRange(); // does nothing without auto fit
    QCOMPARE(v.currentXMin(), lo);
    v.ResetXScale->click();
    QCOMPARE(v.currentXMin(), 8890.0);
    QCOMPARE(v.currentXMax(), 9090.0);
}

void TestXafsView::wheelZoom_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("where"); // fraction of the plot width
    QTest::addColumn<bool>("raw");     // the raw curve painted last (index axis)
    QTest::newRow("forward at centre") << 120 << 1 / 1.1 << 0.5 << false;
    QTest::newRow("backward at centre") << -120 << 1.1 << 0.5 << false;
    QTest::newRow("forward near left") << 120 << 1 / 1.1 << 0.2 << false;
    QTest::newRow("raw shown") << 120 << 1 / 1.1 << 0.2 << true;
}

void TestXafsView::wheelZoom()
{
    QFETCH(int, delta);
    QFETCH(double, factor);
    QFETCH(double, where);
    QFETCH(bool, raw);
    XafsView v;
    ready(v);
    v.setXafsSpectrum(rawXafs({{8900, 0}, {9100, 1}}));
    const Work w(v.Xafs);
    const int px = int(v.Xafs->width() * where);
    const double e = 8900 + (px - w.x0) * 200.0 / (w.x1 - w.x0); // energy under the cursor
    QSignalSpy updated(&v, &XafsView::updated);
    // The wheel zooms about the position of the last move.
    sendMouse(v.Xafs, QEvent::MouseMove, {px, v.Xafs->height() / 2}, Qt::NoButton);
    if (raw) {
        v.ShowRaw->setChecked(true);
        paint(v);
    }
    sendWheel(v.Xafs, QPoint(px, v.Xafs->height() / 2), delta);
    QCOMPARE(updated.count(), 1);
    const double lo = v.currentXMin(), hi = v.currentXMax();
    QVERIFY(qAbs((hi - lo) - 200 * factor) < 1e-9);
    // The energy under the cursor stays where it was.
    QVERIFY(qAbs(lo + (px - w.x0) * (hi - lo) / (w.x1 - w.x0) - e) < 1e-9);
    QCOMPARE(v.XVal->text(), QString::number(e, 'g', 6));
    // Full range untouched: S.R. restores it.
    v.ResetXScale->click();
    QCOMPARE(v.currentXMin(), 8900.0);
    QCOMPARE(v.currentXMax(), 9100.0);
}

void TestXafsView::pan_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("pans");
    QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << true;
    QTest::newRow("shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << false;
    QTest::newRow("ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier) << false;
    QTest::newRow("right") << int(Qt::RightButton) << int(Qt::NoModifier) << false;
}

void TestXafsView::pan()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, pans);
    XafsView v;
    ready(v);
    v.setXafsSpectrum(rawXafs({{8900, 0}, {9100, 1}}));
    const Work w(v.Xafs);
    const int y = v.Xafs->height() / 2;
    const auto b = Qt::MouseButton(button);
    const auto m = Qt::KeyboardModifiers(modifiers);
    sendMouse(v.Xafs, QEvent::MouseButtonPress, {300, y}, b, m);
    sendMouse(v.Xafs, QEvent::MouseMove, {250, y}, b, Qt::NoModifier);
    const double shift = pans ? 50.0 * 200 / (w.x1 - w.x0) : 0.0;
    QVERIFY(qAbs(v.currentXMin() - (8900 + shift)) < 1e-9);
    QVERIFY(qAbs(v.currentXMax() - (9100 + shift)) < 1e-9);
}

void TestXafsView::readOuts()
{
    XafsView v;
    ready(v);
    v.Normalized->setChecked(false);
    v.setXafsSpectrum(rawXafs({{9000, 0}, {9010, 2}, {9020, 4}}));
    const Work w(v.Xafs);
    // Left of the first point, right of the last one.
    sendMouse(v.Xafs, QEvent::MouseMove, {1, 5}, Qt::NoButton);
    QCOMPARE(v.Position->text(), QStringLiteral("0"));
    sendMouse(v.Xafs, QEvent::MouseMove, {v.Xafs->width() - 1, 5}, Qt::NoButton);
    QCOMPARE(v.Position->text(), QStringLiteral("2"));
    // At the energy of the middle point: index 1, energy with one decimal, value with three.
    const int px = int(w.px(9010, 9000, 9020));
    const int py = int(w.py(1, 0, 4));
    sendMouse(v.Xafs, QEvent::MouseMove, {px, py}, Qt::NoButton);
    QCOMPARE(v.Position->text(), QStringLiteral("1"));
    const double e = 9000 + (px - w.x0) * 20.0 / (w.x1 - w.x0);
    QCOMPARE(v.XVal->text(), QString::number(e, 'f', 1));
    const double val = (py - w.y0) * 4.0 / (w.y1 - w.y0);
    QCOMPARE(v.YVal->text(), QString::number(val, 'f', 3));
}

void TestXafsView::statusLine_data()
{
    QTest::addColumn<bool>("outOfRange");
    QTest::addColumn<bool>("tooNoisy");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << false << false << "dMut =  1.230e-02, Edge 8,981.23 [eV] :  ";
    QTest::newRow("out of range") << true << false
                                  << "dMut =  1.230e-02, Edge 8,981.23 [eV] : Out of Range midx ";
    QTest::newRow("noisy") << false << true
                           << "dMut =  1.230e-02, Edge 8,981.23 [eV] :  Noizy to decide midx";
}

void TestXafsView::statusLine()
{
    QFETCH(bool, outOfRange);
    QFETCH(bool, tooNoisy);
    QFETCH(QString, text);
    XafsView v;
    XafsSpectrum s = rawXafs({{8900, 0}, {9100, 1}});
    s.dMut = 0.0123;
    s.midx = 8981.2345;
    s.outOfRange = outOfRange;
    s.tooNoisy = tooNoisy;
    v.setXafsSpectrum(s);
    paint(v);
    QCOMPARE(v.ExtMsg->text(), text);
}

void TestXafsView::gapBreak_data()
{
    QTest::addColumn<bool>("normalized");
    QTest::addColumn<double>("gap");
    QTest::addColumn<bool>("joined");
    QTest::newRow("absorption 100 eV") << false << 100.0 << false;
    QTest::newRow("absorption 50 eV") << false << 50.0 << true;
    QTest::newRow("normalized 100 eV") << true << 100.0 << false;
    QTest::newRow("normalized 50 eV") << true << 50.0 << true;
}

void TestXafsView::gapBreak()
{
    QFETCH(bool, normalized);
    QFETCH(double, gap);
    QFETCH(bool, joined);
    XafsView v;
    ready(v);
    v.Normalized->setChecked(normalized);
    XafsSpectrum s = twoBlocks(9000, 9010, 9010 + gap, 9020 + gap);
    s.doubleNormalizedPreBase = s; // the normalised curve: the same steps
    s.midx = -1e300;               // edge marker far off the plot
    v.setXafsSpectrum(s);
    const QImage img = paint(v);
    const Work w(v.Xafs);
    const double hi = 9020 + gap;
    // Middle of the line that would join (9010, 0) and (9010 + gap, 1).
    const int x = int(w.px(9010 + gap / 2, 9000, hi));
    const int y = int(w.py(0.5, 0, 1));
    QCOMPARE(nearColor(img, x, y, Black, 2), joined);
    // Both blocks are drawn.
    QVERIFY(nearColor(img, int(w.px(9005, 9000, hi)), int(w.py(0.25, 0, 1)), Black));
    QVERIFY(nearColor(img, int(w.px(9015 + gap, 9000, hi)), int(w.py(0.75, 0, 1)), Black));
}

void TestXafsView::energyCorrection()
{
    XafsView v;
    ready(v);
    v.Normalized->setChecked(false);
    // A step from 0 to 1 between 9000 and 9001; background lines at 0.3 and 0.7 (off the
    // grid lines, which are drawn over the curves).
    XafsSpectrum s = rawXafs({{8990, 0}, {9000, 0}, {9001, 1}, {9010, 1}});
    s.pre.A = 0.3;
    s.post.A = 0.7;
    s.energyShift = 2;
    s.midx = 9005;
    v.setXafsSpectrum(s);
    const Work w(v.Xafs);
    const int yMid = int(w.py(0.5, 0, 1));
    auto stepColumn = [&](const QImage &img) {
        const QList<int> xs = columnsOf(img, yMid, Black);
        return xs.isEmpty() ? -1 : xs.first();
    };
    const QImage on = paint(v);
    v.ECorrect->setChecked(false);
    paint(v); // toggling alone repaints nothing; the next paint shows it
    const QImage off = paint(v);
    const double pxPerEV = (w.x1 - w.x0) / 20.0;
    QVERIFY(stepColumn(on) > 0);
    QVERIFY(qAbs((stepColumn(off) - stepColumn(on)) - 2 * pxPerEV) <= 2);
    // The edge marker and the background lines stay where they are.
    const int edgeX = int(w.px(9005, 8990, 9010));
    QVERIFY(nearColor(on, edgeX, yMid, Red, 0) && nearColor(off, edgeX, yMid, Red, 0));
    const int preY = int(w.py(0.3, 0, 1));
    const QList<int> preOn = columnsOf(on, preY, QColor(0, 192, 220));
    QVERIFY(!preOn.isEmpty());
    const QList<int> preOff = columnsOf(off, preY, QColor(0, 192, 220));
    QVERIFY(!preOff.isEmpty());
    QCOMPARE(preOff.first(), preOn.first());
    QCOMPARE(preOff.last(), preOn.last());
}

void TestXafsView::markers()
{
    XafsView v;
    ready(v);
    v.setXafsSpectrum(rawXafs({{8900, 0}, {9100, 1}}));
    const Work w(v.Xafs);
    const int yMid = (w.y0 + w.y1) / 2;
    // No green marker at -1 or 0.
    for (double e : {-1.0, 0.0}) {
        v.imageEnergy = e;
        QVERIFY(columnsOf(paint(v), yMid, Green).isEmpty());
    }
    v.imageEnergy = 9050;
    const QList<int> green = columnsOf(paint(v), yMid, Green);
    QCOMPARE(green.size(), 1);
    QVERIFY(hasNear(green, int(w.px(9050, 8900, 9100))));

    // Element rows: markers read through the interface; off-scale energies are left
    // out or clamped, never converted as they are.
    Marker fe(9010, "Fe"), far(1e300, "X"), below(-1e300, "Y"), nan(std::nan(""), "Z");
    QList<Marker *> rows{&fe, &far, &below, &nan};
    v.setElemRows(&rows);
    v.imageEnergy = 1e300;
    const QImage img = paint(v);
    QVERIFY(hasNear(columnsOf(img, yMid, Red), int(w.px(9010, 8900, 9100))));
    rows.removeFirst(); // the list is read at every paint
    QVERIFY(!hasNear(columnsOf(paint(v), yMid, Red), int(w.px(9010, 8900, 9100))));
    v.setElemRows<Marker>(nullptr);
    QVERIFY(!v.elemRows);
}

void TestXafsView::references()
{
    XafsView v;
    ready(v);
    v.Normalized->setChecked(false);
    v.setXafsSpectrum(ramp(8900, 9100, 0, 1));
    // Three references, one pen: the first uses it, the others the list colours 1 and 2.
    // Each fills the plot height on its own scale (values ten and more times the current's).
    XafsSpectrum r0 = rawXafs({{8900, 10}, {9000, 0}});  // falling over the left half
    XafsSpectrum r1 = rawXafs({{9000, 5}, {9100, 15}});  // rising over the right half
    XafsSpectrum r2 = rawXafs({{9000, 30}, {9100, 20}}); // falling over the right half
    v.addRefSpectrum(&r0);
    v.addRefSpectrum(&r1);
    v.addRefSpectrum(&r2);
    const QColor pen0(10, 20, 30);
    v.refPens << QPen(pen0, 1);
    const Work w(v.Xafs);
    auto at = [&](const QImage &img, double e, double f, QColor c) {
        return nearColor(img, int(w.px(e, 8900, 9100)), int(w.py(f, 0, 1)), c);
    };
    QImage img = paint(v);
    QVERIFY(at(img, 8925, 0.75, pen0));
    QVERIFY(at(img, 9075, 0.75, listColor(1)));
    QVERIFY(at(img, 9075, 0.25, listColor(2)));
    QVERIFY(at(img, 9075, 0.875, Black));
    // A reference that is not shown is not drawn.
    r2.shown = false;
    QVERIFY(!at(paint(v), 9075, 0.25, listColor(2)));
    // The normalised display: references on the current curve's scale, by their own
    // normalised values.
    r1.doubleNormalizedPreBase = rawXafs({{9000, 0.3}, {9100, 0.3}});
    XafsSpectrum cur = ramp(8900, 9100, 0, 1);
    cur.doubleNormalizedPreBase = cur;
    v.setXafsSpectrum(cur);
    v.Normalized->setChecked(true);
    img = paint(v);
    QVERIFY(at(img, 9075, 0.3, listColor(1)));
}

void TestXafsView::rawAndFourier()
{
    XafsView v;
    ready(v);
    v.setXafsSpectrum(ramp(8900, 9100, 0, 1));
    v.ShowRaw->setChecked(true);
    const Work w(v.Xafs);
    // The current curve is not drawn, the frame is.
    QImage img = paint(v);
    QVERIFY(!nearColor(img, int(w.px(9000, 8900, 9100)), int(w.py(0.5, 0, 1)), Black, 2));
    QCOMPARE(img.pixelColor((w.x0 + w.x1) / 2, w.y1), QColor(192, 192, 192));

    // Raw curve: index against value.
    Spectrum raw;
    for (int i = 0; i <= 10; ++i)
        raw.append(9000 + i, i);
    v.setRawSpectrum(raw);
    img = paint(v);
    QVERIFY(nearColor(img, int(w.px(5, 0, 11)), int(w.py(5, 0, 10)), QColor(192, 0, 0)));

    // Fourier of an empty or short raw spectrum: nothing is transformed or drawn.
    v.ShowFFT->setChecked(true);
    v.setRawSpectrum(Spectrum());
    img = paint(v);
    v.setRawSpectrum(raw);
    paint(v);
    // A cosine of 3 periods over 80 points: magnitude 40 at index 3 of the k = 8 drawn points,
    // about 0 at the others.
    Spectrum wave;
    for (int i = 0; i < 80; ++i)
        wave.append(i, std::cos(2 * M_PI * 3 * i / 80.0));
    v.setRawSpectrum(wave);
    img = paint(v);
    // The y range is that of m[1] .. m[6], 0 .. 40: the peak touches the top.
    QVERIFY(nearColor(img, int(w.px(3, 0, 8)), int(w.py(40, 0, 40)), QColor(0, 192, 0), 2));
}

void TestXafsView::saveFiles()
{
    QTemporaryDir dir;
    XafsView v;
    XafsSpectrum cur = rawXafs({{9000, 1}, {9001, 2}});
    cur.energyShift = 1.5;
    v.setXafsSpectrum(cur);
    v.stdSpectrum = rawXafs({{8000, 3}});
    v.addOwnedRefSpectrum(rawXafs({{7000, 4}}));
    v.addOwnedRefSpectrum(XafsSpectrum());
    v.currentPosition(7, 8, 0, 0);
    QSignalSpy saved(&v, &XafsView::savedXafsData);
    QSignalSpy screen(&v, &XafsView::saveScreenAs);
    const QString base = dir.filePath("run1-7-8-0x0");
    for (int round = 0; round < 2; ++round) { // the second save overwrites
        v.saveData(dir.filePath("run1.txt"));
        QCOMPARE(saved.count(), round + 1);
        QCOMPARE(saved.last().at(0).toString(), base + "-T.dat");
        QCOMPARE(screen.last().at(0).toString(), base + ".txt");
    }
    auto lines = [](const QString &f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
    };
    const QStringList t = lines(base + "-T.dat");
    QCOMPARE(t.value(0), QStringLiteral("###Quorvex::XafsSpectrum"));
    // Saved shifted: 1.5 eV lower than the text sent to the network.
    QCOMPARE(t.value(7).split('\t').value(0), QStringLiteral("8998.5"));
    QSignalSpy sent(&v, &XafsView::sendXafsDataToStars);
    v.toStars();
    const QStringList n = QString::fromUtf8(sent.at(0).at(0).toByteArray()).split('\n');
    QCOMPARE(n.value(7).split('\t').value(0), QStringLiteral("9000"));
    QCOMPARE(lines(base + "-std.dat").value(7).split('\t').value(0), QStringLiteral("8000"));
    QCOMPARE(lines(base + "-other0.dat").value(7).split('\t').value(0), QStringLiteral("7000"));
    // An empty reference: header only.
    QCOMPARE(lines(base + "-other1.dat").value(7), QString());
    QVERIFY(QFile::exists(base + "-other1.dat"));
    QVERIFY(!QFile::exists(base + "-other2.dat"));
}

void TestXafsView::saveFailureNotAnnounced()
{
    QTemporaryDir dir;
    XafsView v;
    v.setXafsSpectrum(rawXafs({{9000, 1}}));
    QSignalSpy saved(&v, &XafsView::savedXafsData);
    QSignalSpy screen(&v, &XafsView::saveScreenAs);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not announced"));
    v.saveData(dir.filePath("missing/run.dat"));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(screen.count(), 1);
    QVERIFY(!QFile::exists(dir.filePath("missing/run-0-0-0x0-T.dat")));
}

void TestXafsView::spectrumFromWorkerIsCopied()
{
    // A worker thread hands its result over by a queued signal; the plot keeps its own copy.
    XafsView v;
    const int idx = v.addOwnedRefSpectrum();
    QThread thread;
    Worker worker;
    worker.moveToThread(&thread);
    connect(&worker, &Worker::done, &v, &XafsView::setRefSpectrum);
    connect(&thread, &QThread::started, &worker, &Worker::run);
    worker.index = idx;
    thread.start();
    QTRY_COMPARE(v.references().at(idx)->points.value(0).y(), 7.0);
    thread.quit();
    thread.wait();
    ThreadHandOver::afterWait(&thread);
    // The worker changed its own spectrum after sending it.
    QCOMPARE(worker.result.points.value(0).y(), -1.0);
    QCOMPARE(v.references().at(idx)->points.value(0).y(), 7.0);

    // Only references the plot owns are replaced.
    XafsSpectrum outside;
    v.addRefSpectrum(&outside);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no own reference"));
    v.setRefSpectrum(idx + 1, worker.result);
    QVERIFY(outside.points.isEmpty());
}

QTEST_MAIN(TestXafsView)
#include "tst_xafsview.moc"
