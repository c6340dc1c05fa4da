#include "core/Globals.h"
#include "core/TextItems.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/TestScreen.h"
#include "support/TextFit.h"
#include "views/ColorBar.h"
#include "views/XafsView.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QScreen>
#include <QtTest>

// The main window as a new user first sees it, in English and in Japanese, on a 1280 x 1024
// screen whose panel takes 40 lines: it fits with its title bar, and no button, label, page
// title or number field is cut.
class TestBodyLayout : public QObject
{
    Q_OBJECT

    static QString numbers(double v) { return addThousandsSeparators(QString::number(v, 'g', 4)); }

    static void checkWindow(const char *language)
    {
        Body b;
        b.show();
        QCoreApplication::processEvents();
        const QRect room = b.screen()->availableGeometry();
        QCOMPARE(room.size(), QSize(1280, 984));
        QVERIFY2(b.width() <= 1280, qPrintable(QString("%1: %2 wide").arg(language).arg(b.width())));
        QVERIFY(b.width() >= 1032);
        // Its minimum fits a 1024-line screen with a panel and a title bar; it opens as tall as
        // the room leaves, short of the form's own 1031 lines.
        QVERIFY2(b.minimumSizeHint().height() + Body::TitleBarAllowance + 40 <= 1024,
                 qPrintable(QString::number(b.minimumSizeHint().height())));
        QCOMPARE(b.height(), room.height() - Body::TitleBarAllowance);

        for (QAbstractButton *btn : b.findChildren<QAbstractButton *>()) {
            if (!btn->isVisible() || btn->text().isEmpty() || !qobject_cast<QPushButton *>(btn))
                continue;
            const int text = btn->fontMetrics().horizontalAdvance(btn->text());
            QVERIFY2(text <= btn->width(), qPrintable(QString("%1: \"%2\" needs %3, has %4")
                                                          .arg(language, btn->text())
                                                          .arg(text)
                                                          .arg(btn->width())));
        }
        // The side panel's page titles.
        const auto titles = b.ToolBox->findChildren<QAbstractButton *>("qt_toolbox_toolboxbutton");
        QCOMPARE(titles.size(), b.ToolBox->count());
        for (QAbstractButton *title : titles) {
            const int text = title->fontMetrics().horizontalAdvance(title->text());
            QVERIFY2(text < title->width(),
                     qPrintable(QString("%1: page \"%2\" cut").arg(language, title->text())));
        }

        // Every text of the window, of the spectrum window and of a stack's additional setup,
        // each page of the side panel in turn.
        b.cursorSpectrumView()->show();
        b.SelectI1Files->addSetup.show();
        for (int page = 0; page < b.ToolBox->count(); ++page) {
            b.ToolBox->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const QWidget *w :
                 {static_cast<QWidget *>(&b), static_cast<QWidget *>(b.cursorSpectrumView()),
                  static_cast<QWidget *>(&b.SelectI1Files->addSetup)}) {
                const QStringList cut = TextFit::cutTexts(w);
                QVERIFY2(cut.isEmpty(), qPrintable(QString("%1: %2").arg(language, cut.join("; "))));
            }
        }

        // Number fields show the widest values of their formats at typical sizes.
        const QList<QPair<QLineEdit *, QStringList>> fields = {
            {b.Value, {numbers(1.13e4), numbers(-1.234e-5), numbers(-123456), "-1,234.5678"}},
            {b.DMut, {numbers(-1.234e-5), numbers(0.006759)}},
            {b.SigmaPre, {numbers(1.234e-5), numbers(0.006759)}},
            {b.SigmaPost, {numbers(1.234e-5), numbers(0.006759)}},
        };
        for (const auto &f : fields) {
            for (const QString &text : f.second) {
                const QString cut = TextFit::lineEditCut(f.first, text);
                QVERIFY2(cut.isEmpty(), qPrintable(QString("%1: %2").arg(language, cut)));
            }
        }

        // A long file name in a stack's list does not widen the window.
        const int before = b.width();
        b.SelectI1Files->Selected->addItem(QString(120, QChar('x')) + ".tif", 8979.0);
        QCoreApplication::processEvents();
        QCOMPARE(b.minimumSizeHint().width() <= before, true);
        QCOMPARE(b.width(), before);
    }

    // Whether a pixel is drawn in the labels' colour (green over the grey bar).
    static bool labelPixel(QRgb c) { return qGreen(c) > qRed(c) + 60 && qGreen(c) >= qBlue(c); }

  private slots:
    void initTestCase() { initGlobals(); }

    void window_data() { TextFit::addLanguages(); }
    void window()
    {
        QFETCH(QString, language);
        const TextFit::Language texts(language);
        if (!texts.available())
            QSKIP("QUORVEX_BIN does not name the program");
        QVERIFY(texts.ready());
        checkWindow(qPrintable(language));
    }

    // The colour bar's value labels stay inside its strip, long values too.
    void colourBarLabels_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("small") << 0.00454629 << 1.0;
        QTest::newRow("negative exponents") << -1.23457e-05 << 1.23457e+06;
        QTest::newRow("defaults") << 0.0 << 1.0;
    }
    void colourBarLabels()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        Body b;
        b.CBar->minValue = min;
        b.CBar->maxValue = max;
        b.CBar->paintCBar();
        const QImage img = b.CBar->pixmap.toImage();
        int labelled = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (!labelPixel(img.pixel(x, y)))
                    continue;
                ++labelled;
                // A line of margin across the strip, two at its ends.
                const bool edge = x < 1 || x > img.width() - 2 || y < 2 || y > img.height() - 3;
                QVERIFY2(!edge, qPrintable(QString("label at the edge, %1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(labelled > 0);
    }
};

int main(int argc, char **argv)
{
    TestScreen::use(1280, 984);
    QApplication app(argc, argv);
    TestBodyLayout t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_bodylayout.moc"
