/*
 * Opens the analysis panel from a Body main window for each language row that
 * TextFit::addLanguages supplies, and checks its layout. It first checks the panel with its
 * default sections. It then opens the edge-shift and fit sections, and finally checks each other
 * analysis section in turn. Each stage looks for cut texts, and the first two stages also check
 * that the listed line edits fit typical values. The panel must stay within 1280 pixels, the width
 * that main sets for the test screen before the application exists.
 */
#include "analysis/gui/Analyzer.h"
#include "analysis/gui/LCFReference.h"
#include "core/Globals.h"
#include "imaging/gui/XafsFileSelect.h"
#include "mainwindow/Body.h"
#include "support/TestScreen.h"
#include "support/TextFit.h"
#include <QtTest>

// The analysis panel as it first opens from the main window, in English and in Japanese:
// it fits a 1280-pixel-wide screen, its texts are whole, and its number and file fields
// are wide enough for their default and typical values.
class TestAnalyzerLayout : public QObject
{
    Q_OBJECT

    static void checkPanel(const char *language)
    {
        // The Body is built and shown for each language row, so every row starts from the panel's
        // first state.
        Body b;
        b.show();
        b.ShowAnalyzer->click();
        // Handles the events from the click so that the panel is shown before its visibility is
        // checked.
        QCoreApplication::processEvents();
        Analyzer *a = b.analysisPanel();
        QVERIFY(a->isVisible());

        // Checks the panel's texts and its fields at one stage; failures name the language and the
        // stage, for example "ja, at first: ...".
        const auto checkFields = [&](const char *when) {
            const QStringList cut = TextFit::cutTexts(a);
            QVERIFY2(cut.isEmpty(), qPrintable(QString("%1, %2: %3").arg(language, when, cut.join("; "))));
            // Each field is paired with every value it must show whole; DEdgeCWStepAt, for
            // example, must fit both "9000" and the longer "12345".
            const QList<QPair<QLineEdit *, QStringList>> fields = {
                {a->DEdgeCWStepAt, {"9000", "12345"}},
                {a->DEdgeCWStepWeV, {"300"}},
                {a->DEdgeCWStepDEeV, {"0.01", "0.005"}},
            };
            for (const auto &f : fields) {
                for (const QString &text : f.second) {
                    const QString c = TextFit::lineEditCut(f.first, text);
                    QVERIFY2(c.isEmpty(), qPrintable(QString("%1, %2: %3").arg(language, when, c)));
                }
            }
            // Each reference row's file name, DMut and MidE fields are checked with a typical file
            // name and typical numbers.
            for (LCFReference *r : a->references()) {
                for (const auto &f : QList<QPair<QLineEdit *, QString>>{
                         {r->XFS->Selected, "Cu-foil-K.dat"}, {r->DMut, "-1.23457"}, {r->MidE, "12345.6"}}) {
                    const QString c = TextFit::lineEditCut(f.first, f.second);
                    QVERIFY2(c.isEmpty(), qPrintable(QString("%1, %2: %3").arg(language, when, c)));
                }
            }
        };
        checkFields("at first");

        // With the edge-shift and fit sections open, as for a run.
        a->Sel2DADEdgeA->setChecked(true);
        a->Sel2DAMLCFA->setChecked(true);
        // Two rounds of event processing, so that events posted while the sections open are also
        // handled before visibility and width are read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(a->DEdgeCWStepAt->isVisible());
        QVERIFY(!a->references().isEmpty() && a->references().first()->isVisible());
        // The width is checked only here and in the loop below, once sections have opened and the
        // panel may have grown.
        QVERIFY2(a->width() <= 1280, qPrintable(QString("%1: %2 wide").arg(language).arg(a->width())));
        checkFields("sections open");

        // The other analyses' sections, each in turn.
        for (QAbstractButton *section :
             {static_cast<QAbstractButton *>(a->Sel2DAElemA), static_cast<QAbstractButton *>(a->Sel2DARAA),
              static_cast<QAbstractButton *>(a->Sel2DAFVA)}) {
            // Only cut texts and width are checked for these sections, not the field widths.
            section->setChecked(true);
            QCoreApplication::processEvents();
            const QStringList cut = TextFit::cutTexts(a);
            QVERIFY2(cut.isEmpty(),
                     qPrintable(QString("%1, %2: %3").arg(language, section->text(), cut.join("; "))));
            QVERIFY2(a->width() <= 1280, qPrintable(QString("%1: %2 wide").arg(language).arg(a->width())));
        }
    }

  private slots:
    void initTestCase() { initGlobals(); }

    void panel_data() { TextFit::addLanguages(); }
    void panel()
    {
        QFETCH(QString, language);
        const TextFit::Language texts(language);
        // The row is skipped rather than failed when the language's texts are not available; once
        // they are available, they must also be ready.
        if (!texts.available())
            QSKIP("QUORVEX_BIN does not name the program");
        QVERIFY(texts.ready());
        checkPanel(qPrintable(language));
    }
};

int main(int argc, char **argv)
{
    // The screen size is set before the QApplication is created.
    TestScreen::use(1280, 984);
    QApplication app(argc, argv);
    TestAnalyzerLayout t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_analyzerlayout.moc"
