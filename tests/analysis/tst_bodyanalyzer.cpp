#include "analysis/gui/Analyzer.h"
#include "analysis/gui/ElemCtrl.h"
#include "core/Globals.h"
#include "mainwindow/Body.h"
#include "support/ProgramRun.h"
#include "views/XafsView.h"
#include <QTranslator>
#include <QtTest>

// The main window with its analysis panel: created hidden and small, shown by its button,
// and views let go of the maps the panel drops.
class TestBodyAnalyzer : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        initGlobals();
        QTest::failOnWarning(QRegularExpression("QObject::connect"));
    }

    void panelAtStart()
    {
        Body b;
        Analyzer *a = b.analysisPanel();
        QVERIFY(a);
        QVERIFY(!a->isVisible());
        QCOMPARE(a->size(), QSize(1, 1));
        QVERIFY(a->xafsView()->isVisible());
        b.ShowAnalyzer->click();
        QVERIFY(a->isVisible());
        QSignalSpy shrink(a, &Analyzer::minimizeMe);
        a->Sel2DAElemA->setChecked(true);
        QCOMPARE(shrink.count(), 1);
        // The shrink comes through the event loop, after the layout took the new frames.
        a->resize(1200, 900);
        QTRY_VERIFY(a->width() < 1200);
    }

    void cursorPositionReachesTheAnalysingWindow()
    {
        Body b;
        QSignalSpy pos(&b, &Body::currentPosition);
        emit b.currentPosition(3, 4, 1, 1);
        QCOMPARE(pos.count(), 1);
        QVERIFY(b.analysisPanel()->xafsView()->isVisible());
    }

    // The image view and the statistics window stop reading maps of rows that a rebuild drops.
    void droppedMapsLeaveTheViews()
    {
        Body b;
        Analyzer *a = b.analysisPanel();
        a->setTargetElements("Fe Cu");
        Analyzed2DRes *m = a->elements()[1]->map(3);
        AnalyzeCond c;
        c.set(4, 4, 0, 0, QRectF(0, 0, 4, 4), -1, -1);
        m->setAnalyzeCond(c);
        b.dispA->overLayer = m;
        b.statistics().calcStatistics(m, c);
        a->setTargetElements("Zn");
        QVERIFY(!b.dispA->overLayer);
        // The statistics window no longer reads the dropped map when the cursor moves.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        b.statistics().pointedAt(1, 1);
        b.dispA->repaint();
    }

    // The Japanese translation built beside the program holds the panel's texts, not its
    // units and values.
    void translation()
    {
        const QString bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
        QTranslator t;
        QVERIFY(t.load(QFileInfo(bin).dir().filePath("Quorvex_ja_JP.qm")));
        const char *texts[][2] = {{"Analyzer", "Analyze"},
                                  {"Analyzer", "Select Ref%1"},
                                  {"Analyzer", "Analyzing Spectrum"},
                                  {"ElemCtrl", "Std. Ratio"},
                                  {"LCFReference", "at"},
                                  {"AElemsConds", "BG Values : "},
                                  {"TwoDASaveConds", "Auto Save After Analysis"}};
        for (const auto &m : texts) {
            const QString tr = t.translate(m[0], m[1]);
            QVERIFY2(!tr.isEmpty() && tr != QLatin1String(m[1]), m[1]);
        }
        for (const char *value : {"[eV]", "dmut", "MLCF", "0.999", "Fe-K"})
            QVERIFY2(t.translate("Analyzer", value).isEmpty() && t.translate("ElemCtrl", value).isEmpty(),
                     value);
    }

    void otherMapsStayShown()
    {
        Body b;
        Analyzer *a = b.analysisPanel();
        a->setTargetElements("Fe");
        b.dispA->overLayer = &a->mapZansa;
        a->setTargetElements("Cu");
        QCOMPARE(b.dispA->overLayer, &a->mapZansa);
    }
};

QTEST_MAIN(TestBodyAnalyzer)
#include "tst_bodyanalyzer.moc"
