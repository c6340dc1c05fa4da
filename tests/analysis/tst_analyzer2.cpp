/*
 * Qt Test suite for the dark-check panel: form checks the designed texts, defaults, alignment and
 * frame nesting, signalsOfTheButtons drives the three buttons with real mouse clicks and spies on
 * the signals, and the other slots check how the mask box's enabled state and the text of the
 * three number fields turn into values. Each test builds its own panel, so no state carries over.
 */
#include "analysis/gui/Analyzer2.h"
#include <QtTest>

// The dark-check panel: its form, its signals and the values it reads from its fields.
class TestAnalyzer2 : public QObject
{
    Q_OBJECT

  private slots:
    void form()
    {
        Analyzer2 a;
        QCOMPARE(a.windowTitle(), QString("Analyzer2"));
        QCOMPARE(a.size(), QSize(338, 259));
        QCOMPARE(a.CollectQInfo->text(), QString("Collect Q Info"));
        QCOMPARE(a.DarkCheck->text(), QString("Dark Check"));
        QCOMPARE(a.label->text(), QString("Th"));
        QCOMPARE(a.label_2->text(), QString("Histg. Max."));
        QCOMPARE(a.label_3->text(), QString("Bins"));
        QCOMPARE(a.DarkTh->text(), QString("20000"));
        QCOMPARE(a.HistgMax->text(), QString("60000"));
        QCOMPARE(a.HistgBins->text(), QString("100"));
        for (QLineEdit *e : {a.DarkTh, a.HistgMax, a.HistgBins})
            QVERIFY(e->alignment() & Qt::AlignRight);
        QCOMPARE(a.UseErrPMask->text(), QString("Use Err Points Mask"));
        QVERIFY(a.UseErrPMask->isChecked());
        QVERIFY(a.UseErrPMask->isEnabled());
        // useErrPMask is true only while the box is both checked and enabled (see disabledMask).
        QVERIFY(a.useErrPMask());
        QVERIFY(a.ErrPMaskFileName->text().isEmpty());
        QCOMPARE(a.darkTh(), 20000.0);
        QCOMPARE(a.histgMax(), 60000.0);
        QCOMPARE(a.histgBins(), 100);
        // Nesting of the frames.
        QCOMPARE(a.CollectQInfo->parentWidget(), a.frame);
        QCOMPARE(a.DarkCheck->parentWidget(), a.frame_2);
        QCOMPARE(a.DarkTh->parentWidget(), a.frame_3);
        QCOMPARE(a.HistgBins->parentWidget(), a.frame_4);
        QCOMPARE(a.ErrPMaskFileName->parentWidget(), a.Frame_5);
        for (QFrame *f : {a.frame_2, a.frame_3, a.frame_4, a.Frame_5})
            QCOMPARE(f->frameShape(), QFrame::StyledPanel);
    }

    void signalsOfTheButtons()
    {
        Analyzer2 a;
        QSignalSpy collect(&a, &Analyzer2::startCollectQInfo);
        QSignalSpy dark(&a, &Analyzer2::askedDarkCheck);
        QSignalSpy mask(&a, &Analyzer2::useErrPMaskToggled);
        QTest::mouseClick(a.CollectQInfo, Qt::LeftButton);
        QTest::mouseClick(a.DarkCheck, Qt::LeftButton);
        // The box starts checked, so this click unchecks it and the signal carries false.
        QTest::mouseClick(a.UseErrPMask, Qt::LeftButton);
        QCOMPARE(collect.count(), 1);
        QCOMPARE(dark.count(), 1);
        QCOMPARE(mask.count(), 1);
        QCOMPARE(mask.at(0).at(0).toBool(), false);
        QVERIFY(!a.useErrPMask());
        // A change made in code emits the same signal as a click, now carrying true.
        a.setUseErrPMaskChecked(true);
        QCOMPARE(mask.count(), 2);
        QCOMPARE(mask.at(1).at(0).toBool(), true);
    }

    // A box that cannot be used does not count, though it still shows its check.
    void disabledMask()
    {
        Analyzer2 a;
        a.setUseErrPMaskEnabled(false);
        QVERIFY(a.UseErrPMask->isChecked());
        QVERIFY(!a.useErrPMask());
        a.setUseErrPMaskEnabled(true);
        QVERIFY(a.useErrPMask());
        a.setErrPMaskFileName("/data/err.dat");
        QCOMPARE(a.ErrPMaskFileName->text(), QString("/data/err.dat"));
    }

    // darkTh and histgMax parse the text as a double, histgBins as an int: "2.5" and "3000000000"
    // give 0 bins because they are not ints in range, while "-7" is taken as is; non-numbers give
    // 0 everywhere.
    void fields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("bins");
        QTest::newRow("integer") << "250" << 250.0 << 250;
        QTest::newRow("decimal point") << "2.5" << 2.5 << 0;
        QTest::newRow("empty") << "" << 0.0 << 0;
        QTest::newRow("letters") << "abc" << 0.0 << 0;
        QTest::newRow("nan") << "nan" << 0.0 << 0;
        QTest::newRow("inf") << "inf" << 0.0 << 0;
        QTest::newRow("negative infinity") << "-inf" << 0.0 << 0;
        QTest::newRow("beyond int") << "3000000000" << 3e9 << 0;
        QTest::newRow("negative") << "-7" << -7.0 << -7;
    }
    void fields()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(int, bins);
        Analyzer2 a;
        a.DarkTh->setText(text);
        a.HistgMax->setText(text);
        a.HistgBins->setText(text);
        QCOMPARE(a.darkTh(), number);
        QCOMPARE(a.histgMax(), number);
        QCOMPARE(a.histgBins(), bins);
    }

    void collectQInfo()
    {
        Analyzer2 a;
        // ignoreMessage fails the test if that debug message is not printed, so this checks that
        // doCollectQInfo logs it.
        QTest::ignoreMessage(QtDebugMsg, "do collect Q Info");
        a.doCollectQInfo(AnalyzeCond());
    }
};

QTEST_MAIN(TestAnalyzer2)
#include "tst_analyzer2.moc"
