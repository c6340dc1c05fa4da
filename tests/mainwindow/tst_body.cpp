#include "batch/gui/BatchCtrl.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "imaging/TiffWriter.h"
#include "mainwindow/Body.h"
#include "views/XafsPlotMath.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolBox>
#include <QtTest>
#include <cmath>

// The main window built offscreen: its form defaults by object name, the accessors and
// the window's closing.
class TestBody : public QObject
{
    Q_OBJECT
    Body *body = nullptr; // one window for the checks that only read it

    static QString logOf(Body &b) { return b.batchEditor()->BatchLogs->toPlainText(); }

  private slots:
    void initTestCase()
    {
        initGlobals();
        QTest::failOnWarning(QRegularExpression("QObject::connect"));
        body = new Body;
    }
    // Every string-form connection of the window must find its signal and slot.
    void init() { QTest::failOnWarning(QRegularExpression("QObject::connect")); }
    void cleanupTestCase() { delete body; }

    void formDefaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("element") << "SuggestingElm"
                                 << "Cu";
        QTest::newRow("suggested edge from the table") << "SuggestingEeV"
                                                       << "8984.36";
        QTest::newRow("pre") << "DPreE"
                             << "-20";
        QTest::newRow("post") << "DPostS"
                              << "20";
        QTest::newRow("jump sigma") << "ThJumpSigma"
                                    << "1";
        QTest::newRow("dark exposure") << "DarkExpTime"
                                       << "50";
        QTest::newRow("view w") << "vHWidth_"
                                << "10";
        QTest::newRow("view h") << "vVWidth_"
                                << "10";
        QTest::newRow("analyse w") << "aHWidth_"
                                   << "10";
        QTest::newRow("analyse h") << "aVWidth_"
                                   << "10";
        QTest::newRow("image no") << "ImgNo"
                                  << "0";
        QTest::newRow("value") << "Value"
                               << "0.0";
        QTest::newRow("pos x") << "PosX"
                               << "0";
        QTest::newRow("label") << "PosLbl"
                               << "A00";
        QTest::newRow("dmut") << "DMut"
                              << "0.0";
        QTest::newRow("factor") << "DeGlitchFactor"
                                << "2.0";
        QTest::newRow("ratio") << "DeGlitchRatio"
                               << "0.1";
        QTest::newRow("batch button") << "BatchCtrlB"
                                      << "Batch Ctrl.";
        QTest::newRow("fourier button") << "ExecFourierA"
                                        << "Exec F.A.";
        QTest::newRow("analyser2 button") << "ShowAnalyzer2"
                                          << "Show Analyser2";
        QTest::newRow("dark label") << "label_6"
                                    << "Dark : ";
        QTest::newRow("dE label") << "label_11"
                                  << "   dE from Std.: ";
    }
    void formDefaults()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QWidget *w = body->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QString actual;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            actual = e->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            actual = l->text();
        else if (auto *a = qobject_cast<QAbstractButton *>(w))
            actual = a->text();
        QCOMPARE(actual, text);
    }

    void formStates()
    {
        Body &b = *body;
        QCOMPARE(b.objectName(), QString("Body"));
        // The form's size, within the screen's free area (title bar left room for) and no
        // smaller than the window's minimum.
        const QSize room = b.screen()->availableGeometry().size() - QSize(0, Body::TitleBarAllowance);
        QCOMPARE(b.size(), QSize(1032, 1031).boundedTo(room).expandedTo(b.minimumSizeHint()));
        QCOMPARE(b.windowTitle(), QString("Quorvex"));
        QVERIFY(b.ShowData->isChecked());
        QVERIFY(!b.ShowI0->isChecked());
        QVERIFY(b.UseI0->isChecked());
        QVERIFY(!b.FluoType->isChecked());
        QVERIFY(b.resetMax_->isChecked());
        QVERIFY(!b.QuadSurfFittedEShift->isChecked());
        QVERIFY(b.SaveAsNormalizedXAFS->isChecked());
        QVERIFY(!b.SaveAsRaw->isChecked());
        QVERIFY(b.DMut->isReadOnly() && b.SigmaPre->isReadOnly() && b.SigmaPost->isReadOnly());
        QCOMPARE(b.SuggestingEdge->count(), 4);
        QCOMPARE(b.SuggestingEdge->itemText(0), QString("K"));
        QCOMPARE(b.SuggestingEdge->itemText(3), QString("L3"));
        QCOMPARE(b.SuggestingEdge->currentIndex(), 0);
        QCOMPARE(b.ToolBox->count(), 4);
        QCOMPARE(b.ToolBox->currentIndex(), 0);
        QCOMPARE(b.ToolBox->itemText(3), QString("Extra"));
        QCOMPARE(b.ImgNo->styleSheet(), QString("background-color: rgb(255, 255, 222);"));
        // The image view keeps its width; its height gives way to a 1024-line screen.
        QVERIFY(b.dispA->minimumWidth() >= 600 && b.dispA->minimumHeight() >= Body::ImageViewMinHeight);
    }

    void analyser2ButtonFollowsStartupFlag()
    {
        ShowAnalyzer2Button = true;
        Body shown;
        ShowAnalyzer2Button = false;
        Body hidden;
        QVERIFY(!shown.ShowAnalyzer2->isHidden());
        QVERIFY(hidden.ShowAnalyzer2->isHidden());
    }

    void spectrumWindows()
    {
        Body plain;
        QCOMPARE(plain.cursorSpectrumView()->windowTitle(), QString("Spectrum at the position"));
        QVERIFY(plain.cursorSpectrumView()->toStars_->isHidden());
        QCOMPARE(plain.backgroundView().windowTitle(), QString("BG Specturm"));
        QVERIFY(!plain.backgroundView().Normalized->isChecked());
        QVERIFY(plain.backgroundView().toStars_->isHidden());
        MainConfig.set("SHOW_SEND_TO_STARS_ON_XAFS_VIEW", "1", " 1", QString());
        Body starred;
        MainConfig.set("SHOW_SEND_TO_STARS_ON_XAFS_VIEW", "0", " 0", QString());
        QVERIFY(!starred.cursorSpectrumView()->toStars_->isHidden());
        QVERIFY(!starred.isVisible() && !starred.cursorSpectrumView()->isVisible());
        starred.ShowXafsView->click();
        QVERIFY(starred.cursorSpectrumView()->isVisible());
    }

    void imageViewFollowsMaxBox()
    {
        Body b;
        QVERIFY(b.dispA->resetMax);
        QVERIFY(!b.dispA->showOverLayer);
        b.resetMax_->setChecked(false);
        QVERIFY(!b.dispA->resetMax);
    }

    // One display source at a time: checking another radio unchecks the first.
    void displaySourceIsExclusive()
    {
        Body b;
        b.ShowShiftMap->setChecked(true);
        QVERIFY(!b.ShowData->isChecked());
        b.ShowI0->setChecked(true);
        QVERIFY(!b.ShowShiftMap->isChecked());
    }

    void binAccessors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("default") << "10" << 10;
        QTest::newRow("fraction") << "3.5" << 0;
        QTest::newRow("negative") << "-4" << -4;
        QTest::newRow("word") << "abc" << 0;
        QTest::newRow("out of int range") << "99999999999" << 0;
    }
    void binAccessors()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        Body b;
        b.vHWidth_->setText(text);
        b.aVWidth_->setText(text);
        QCOMPARE(b.viewBinW(), value);
        QCOMPARE(b.analyzeBinH(), value);
    }
    // The view-bin half sizes are kept as given, whatever the image: the box's point count
    // and the spectrum's position tag use them; only the summing stays on the image.
    void viewBinKeptAsGiven()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("one.tif");
        QVERIFY(TiffWriter().writeUniformTiff(f, 4, 4, 100));
        Body b;
        b.vHWidth_->setText("-2147483648");
        QCOMPARE(b.viewBinW(), -2147483647); // its magnitude must stay an int
        b.vHWidth_->setText("10");
        emit b.loadI1Files({f}, false, 1, 0, 0, nullptr, LOAD_I1_FILES, LoadSnapshot::take(nullptr), 0);
        QTRY_COMPARE_WITH_TIMEOUT(b.imageWidth(), 4, 60000);
        QCOMPARE(b.viewBinW(), 10);
        QCOMPARE(b.viewBinH(), 10);
        b.aHWidth_->setText("7");
        QCOMPARE(b.analyzeBinW(), 4); // the scan's blocks stay bounded by the image

        // 16 pixels of 100 in a 21 x 21 box without I0: mu = ln(441 / 1600).
        b.UseI0->setChecked(false);
        QSignalSpy pos(&b, &Body::currentPosition);
        b.showXafsSpectrum(1, 1);
        QCOMPARE(pos.count(), 1);
        QCOMPARE(XafsPlotMath::positionTag(pos.at(0).at(0).toInt(), pos.at(0).at(1).toInt(),
                                           pos.at(0).at(2).toInt(), pos.at(0).at(3).toInt()),
                 QStringLiteral("1-1-10x10"));
        const Spectrum sp = b.xafsSpectrumAt(1, 1, b.viewBinW(), b.viewBinH());
        QCOMPARE(sp.size(), 1);
        QVERIFY2(qAbs(sp.y(0) - std::log(441.0 / 1600.0)) < 1e-12,
                 qPrintable(QString::number(sp.y(0), 'g', 17)));

        // A huge half size sums no more than the image.
        b.vHWidth_->setText("2000000000");
        const Spectrum wide = b.xafsSpectrumAt(1, 1, b.viewBinW(), b.viewBinH());
        QVERIFY(qAbs(wide.y(0) - std::log(4000000001.0 * 21.0 / 1600.0)) < 1e-9);
    }

    void doubleAccessors()
    {
        Body b;
        QCOMPARE(b.dPreE(), -20.0);
        QCOMPARE(b.dPostS(), 20.0);
        QCOMPARE(b.thJumpSigma(), 1.0);
        QCOMPARE(b.darkExpTime(), 50.0);
        b.DarkExpTime->setText("fast");
        QCOMPARE(b.darkExpTime(), 0.0);
        b.SuggestingEeV->setText("8979.5");
        QCOMPARE(b.suggestingEeV(), 8979.5);
    }

    // The suggestion follows the element and the edge; an unknown symbol changes nothing.
    void edgeSuggestion()
    {
        Body b;
        b.SuggestingEdge->setCurrentIndex(3);
        QCOMPARE(b.SuggestingEeV->text(), QString("935"));
        b.SuggestingElm->setText("Xx");
        emit b.SuggestingElm->editingFinished();
        QCOMPARE(b.SuggestingEeV->text(), QString("935"));
        b.SuggestingElm->setText("Cu");
        b.SuggestingEdge->setCurrentIndex(0);
        QCOMPARE(b.SuggestingEeV->text(), QString("8984.36"));
        b.SuggestingEdge->setCurrentIndex(7); // out of the list: no entry chosen
        QCOMPARE(b.SuggestingEdge->currentIndex(), -1);
        QCOMPARE(b.SuggestingEeV->text(), QString("8984.36"));
    }

    // Closing the main window closes every window; closing another one does not.
    void closing()
    {
        Body b;
        connect(&b, SIGNAL(finishing()), qApp, SLOT(closeAllWindows()));
        QSignalSpy spy(&b, &Body::finishing);
        b.show();
        b.batchEditor()->show();
        b.statistics().show();
        QVERIFY(b.statistics().close());
        QVERIFY(b.isVisible() && b.batchEditor()->isVisible());
        QCOMPARE(spy.count(), 0);
        QVERIFY(b.close());
        QVERIFY(spy.count() >= 1);
        QVERIFY(!b.isVisible() && !b.batchEditor()->isVisible());
    }

    // The start-up batch is every "batch" line and ":end"; commands without action report
    // themselves in the log and complete, so the batch reaches its end.
    void startupBatch()
    {
        MainConfig.set("batch", "analyzer_select_main_mode_sumUp", " analyzer_select_main_mode_sumUp 3",
                       QString());
        Body b;
        QTRY_VERIFY(logOf(b).endsWith("end"));
        const QString log = logOf(b);
        QVERIFY2(
            log.contains("analyzer_select_main_mode_sumUp : 3\nErr: analyzer_select_main_mode_sumUp 3\n"),
            qPrintable(log));
    }

    // DataRoot as set at start-up is what "$DataRoot$" stands for in batch lines.
    void dataRootVariable()
    {
        const QString saved = DataRoot;
        DataRoot = "/from/option";
        Body b;
        DataRoot = saved;
        emit b.batchEditor()->doDispatchCmds({"seek_image $DataRoot$", ":end"});
        QTRY_VERIFY(logOf(b).contains("seek_image : /from/option\n"));
    }

    // A remote list gets its ":end"; quit ends the program, inside a comment block it does not.
    void remoteLinesAndQuit()
    {
        Body b;
        QSignalSpy spy(&b, &Body::finishing);
        QTRY_VERIFY(logOf(b).endsWith("end"));
        b.batchEditor()->clearLog();
        const QStringList commented{":rem_start", "quit", ":rem_end"};
        QVERIFY(QMetaObject::invokeMethod(&b, "askedBatchExecRaw", Q_ARG(QStringList, commented)));
        QTRY_VERIFY(logOf(b).endsWith("end"));
        QCOMPARE(spy.count(), 0);
        QVERIFY(QMetaObject::invokeMethod(&b, "askedBatchExec", Q_ARG(EX_CMD_ID, QUIT), Q_ARG(QString, "")));
        QTRY_COMPARE(spy.count(), 1);
    }

    // Closing while a long batch of control words runs ends the batch thread.
    void closingDuringBatch()
    {
        auto *b = new Body;
        emit b->batchEditor()->doDispatchCmds({":for i $i$ 1 100000000", ":echo x", ":next i", ":end"});
        QTRY_VERIFY(logOf(*b).contains("echo x"));
        delete b;
    }

    // Closing while both stacks load: the loaders are stopped and their threads ended
    // before anything goes, and no frame is lost or freed twice.
    void closingDuringLoad()
    {
        QTemporaryDir dir;
        QStringList files;
        TiffWriter w;
        for (int i = 0; i < 40; ++i) {
            files << dir.filePath(QString("f%1.tif").arg(i, 3, 10, QChar('0')));
            QVERIFY(w.writeUniformTiff(files.last(), 256, 256, quint16(100 + i)));
        }
        for (int round = 0; round < 3; ++round) {
            auto *b = new Body;
            emit b->loadI1Files(files, false, 1, 0, 0, nullptr, LOAD_I1_FILES, LoadSnapshot::take(nullptr),
                                0);
            emit b->loadI0Files(files, false, 1, 0, 0, nullptr, LOAD_I0_FILES, LoadSnapshot::take(nullptr),
                                0);
            if (round == 1)
                QTRY_VERIFY_WITH_TIMEOUT(!b->i1Stack().isEmpty(), 60000);
            if (round == 2)
                QTRY_COMPARE_WITH_TIMEOUT(b->i0Stack().size(), files.size(), 60000);
            delete b;
        }
    }
};

QTEST_MAIN(TestBody)
#include "tst_body.moc"
