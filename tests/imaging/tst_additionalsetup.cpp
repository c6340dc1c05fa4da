/*
 * Drives the additional-setup panel directly, without showing it. It checks the built form and
 * defaults, the error-point definition loaded when the panel's dialog reports a file, and the text
 * shown for a dark area. Files are fed in by emitting the dialog's fileSelected signal, and the
 * in-use flag is flipped through the UseErrPs box, so the panel's own connections are what gets
 * tested.
 */
#include "core/ConfigParams.h"
#include "imaging/gui/SelectDataFilesAdditionalSetup.h"
#include "support/TestSupport.h"
#include <QtTest>
#include <limits>

class TestAdditionalSetup : public QObject
{
    Q_OBJECT
  private slots:
    void form()
    {
        SelectDataFilesAdditionalSetup s;
        QCOMPARE(s.windowTitle(), QStringLiteral("Select Data Files Additional Setup"));
        QCOMPARE(s.SetDA->text(), QStringLiteral("Set Dark Area"));
        QCOMPARE(s.UpDateDA->text(), QStringLiteral("Up Date"));
        QCOMPARE(s.ClearDA->text(), QStringLiteral("CLR"));
        // No fixed maximum: the translated text ("クリア") is wider than the English one.
        QVERIFY(s.ClearDA->maximumWidth() >= s.ClearDA->fontMetrics().horizontalAdvance(s.ClearDA->text()));
        QCOMPARE(s.label->text(), QStringLiteral("Dark Area:"));
        QCOMPARE(s.DarkArea->text(), QStringLiteral("(-,-)-(-,-)"));
        QVERIFY(s.ShowLatest->isChecked());
        QCOMPARE(s.ShowLatest->text(), QStringLiteral("Show Latest Image on Load"));
        QVERIFY(s.IgnoreLiveFiles->isChecked());
        QCOMPARE(s.IgnoreLiveFiles->text(), QStringLiteral("Ignore  'Live' file"));
        QCOMPARE(s.SelectErrPsDef->text(), QStringLiteral("Select Err. Ps. Def."));
        QVERIFY(s.UseErrPs->isChecked());
        QCOMPARE(s.UseErrPs->text(), QStringLiteral("Use Err Points Mask"));
        QVERIFY(s.dialog.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(s.dialog.fileMode(), QFileDialog::AnyFile);
        QVERIFY(s.findChild<QFrame *>(QStringLiteral("frame_3")));
    }

    void errorPointList()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("errs.dat"));
        // Two points inside the declared 8 x 8 size; the note after the second pair does not stop
        // that pair from being read.
        QVERIFY(TestSupport::writeTextFile(good, "# Size 8 8\n3 4\n5 6 # hot\n"));

        // Without the configuration key the panel starts empty and switched off, and opens
        // nothing (so it says nothing).
        static QStringList said;
        said.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { said << m; });
        SelectDataFilesAdditionalSetup s;
        // The previous handler goes back right after construction, so only what building the panel
        // says is collected, and the later ignoreMessage check works as usual.
        qInstallMessageHandler(previous);
        QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));
        QVERIFY(!s.errPoints.inUse);
        QVERIFY(s.ErrPsFile->text().isEmpty());

        // Stands in for a user choosing the file: the panel loads the two points, switches the
        // definition on and shows the path.
        emit s.dialog.fileSelected(good);
        QCOMPARE(s.errPoints.points, (QList<QPoint>{{3, 4}, {5, 6}}));
        QVERIFY(s.errPoints.inUse);
        QCOMPARE(s.ErrPsFile->text(), good);

        // The switch changes only the in-use flag.
        s.UseErrPs->setChecked(false);
        QVERIFY(!s.errPoints.inUse);
        QCOMPARE(s.errPoints.points.size(), 2);
        QCOMPARE(s.ErrPsFile->text(), good);
        emit s.dialog.fileSelected(good); // chosen while switched off: loaded, not in use
        QVERIFY(!s.errPoints.inUse);
        QCOMPARE(s.errPoints.points.size(), 2);
        s.UseErrPs->setChecked(true);
        QVERIFY(s.errPoints.inUse);

        // A file that cannot be opened empties the list and the name.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Can't Open"));
        emit s.dialog.fileSelected(dir.filePath(QStringLiteral("missing.dat")));
        QVERIFY(s.errPoints.points.isEmpty());
        QVERIFY(!s.errPoints.inUse);
        QVERIFY(s.ErrPsFile->text().isEmpty());

        // A definition named in the configuration is in use from the start.
        MainConfig.set(QStringLiteral("ErrPoints"), good, good, QString());
        SelectDataFilesAdditionalSetup configured;
        QVERIFY(configured.errPoints.inUse);
        QCOMPARE(configured.errPoints.points.size(), 2);
        QCOMPARE(configured.ErrPsFile->text(), good);
    }

    // Each edge is cut toward zero. Left 10.7 gives 10, right 10.7 + 5.5 = 16.2 gives 16, and
    // bottom 20.2 + 3.9 = 24.1 gives 24. In the second row -1.5 gives -1, and -1.5 + 3 = 1.5 gives
    // 1.
    void darkAreaLabel_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QString>("text");
        QTest::newRow("truncated") << QRectF(10.7, 20.2, 5.5, 3.9) << "(10,20)-(16,24)";
        QTest::newRow("toward zero") << QRectF(-0.5, -1.5, 3, 3) << "(0,-1)-(2,1)";
        // A NaN left edge prints 0 for both x ends, while the y ends still print 2 and 2 + 4 = 6.
        QTest::newRow("not a number") << QRectF(nan, 2, 3, 4) << "(0,2)-(0,6)";
    }
    void darkAreaLabel()
    {
        QFETCH(QRectF, area);
        QFETCH(QString, text);
        SelectDataFilesAdditionalSetup s;
        s.darkArea(area);
        QCOMPARE(s.DarkArea->text(), text);
    }
};

QTEST_MAIN(TestAdditionalSetup)
#include "tst_additionalsetup.moc"
