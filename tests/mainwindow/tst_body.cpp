#include <QtTest>
#include "mainwindow/Body.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBox>

// The main window built offscreen: its form defaults by object name, the accessors and
// the window's closing.
class TestBody : public QObject {
    Q_OBJECT
    Body *body = nullptr;   // one window for the checks that only read it

private slots:
    void initTestCase() { body = new Body; }
    void cleanupTestCase() { delete body; }

    void formDefaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("element") << "SuggestingElm" << "Cu";
        QTest::newRow("suggested edge from the table") << "SuggestingEeV" << "8984.36";
        QTest::newRow("pre") << "DPreE" << "-20";
        QTest::newRow("post") << "DPostS" << "20";
        QTest::newRow("jump sigma") << "ThJumpSigma" << "1";
        QTest::newRow("dark exposure") << "DarkExpTime" << "50";
        QTest::newRow("view w") << "vHWidth_" << "10";
        QTest::newRow("view h") << "vVWidth_" << "10";
        QTest::newRow("analyse w") << "aHWidth_" << "10";
        QTest::newRow("analyse h") << "aVWidth_" << "10";
        QTest::newRow("image no") << "ImgNo" << "0";
        QTest::newRow("value") << "Value" << "0.0";
        QTest::newRow("pos x") << "PosX" << "0";
        QTest::newRow("label") << "PosLbl" << "A00";
        QTest::newRow("dmut") << "DMut" << "0.0";
        QTest::newRow("factor") << "DeGlitchFactor" << "2.0";
        QTest::newRow("ratio") << "DeGlitchRatio" << "0.1";
        QTest::newRow("batch button") << "BatchCtrlB" << "Batch Ctrl.";
        QTest::newRow("fourier button") << "ExecFourierA" << "Exec F.A.";
        QTest::newRow("analyser2 button") << "ShowAnalyzer2" << "Show Analyser2";
        QTest::newRow("dark label") << "label_6" << "Dark : ";
        QTest::newRow("dE label") << "label_11" << "   dE from Std.: ";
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
        QCOMPARE(b.size(), QSize(1032, 1031));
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
        QVERIFY(b.dispA->minimumWidth() >= 600 && b.dispA->minimumHeight() >= 600);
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
    // Without an image a huge half size still stays far from overflowing 2|h|+1.
    void hugeBinIsBounded()
    {
        Body b;
        b.vHWidth_->setText("2147483647");
        b.vVWidth_->setText("-2147483648");
        QVERIFY(b.viewBinW() > 0 && b.viewBinW() < (1 << 30));
        QVERIFY(b.viewBinH() < 0 && b.viewBinH() > -(1 << 30));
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
    }

    void closingEmitsFinishing()
    {
        Body b;
        QSignalSpy spy(&b, &Body::finishing);
        b.show();
        QVERIFY(b.close());
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestBody)
#include "tst_body.moc"
