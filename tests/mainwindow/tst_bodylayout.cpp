#include "core/Globals.h"
#include "imaging/gui/SelectDataFiles.h"
#include "mainwindow/Body.h"
#include "support/ProgramRun.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QTranslator>
#include <QtTest>

// The main window as a new user first sees it, in English and in Japanese: it fits a
// 1280-pixel-wide screen, and no button or page title is cut.
class TestBodyLayout : public QObject
{
    Q_OBJECT

    static void checkWindow(const char *language)
    {
        Body b;
        b.show();
        QCoreApplication::processEvents();
        QVERIFY2(b.width() <= 1280, qPrintable(QString("%1: %2 wide").arg(language).arg(b.width())));
        // The form's own size holds wherever the texts leave room for it.
        QCOMPARE(b.height(), 1031);
        QVERIFY(b.width() >= 1032);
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
        // A long file name in a stack's list does not widen the window.
        const int before = b.width();
        b.SelectI1Files->Selected->addItem(QString(120, QChar('x')) + ".tif", 8979.0);
        QCoreApplication::processEvents();
        QCOMPARE(b.minimumSizeHint().width() <= before, true);
        QCOMPARE(b.width(), before);
    }

  private slots:
    void initTestCase() { initGlobals(); }

    void english() { checkWindow("English"); }

    void japanese()
    {
        const QString bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
        QTranslator t;
        QVERIFY(t.load(QFileInfo(bin).dir().filePath("Quorvex_ja_JP.qm")));
        QCoreApplication::installTranslator(&t);
        checkWindow("Japanese");
        QCoreApplication::removeTranslator(&t);
    }
};

QTEST_MAIN(TestBodyLayout)
#include "tst_bodylayout.moc"
