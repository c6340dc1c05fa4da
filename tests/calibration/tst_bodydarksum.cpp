#include "analysis/Analyzed2DRes.h"
#include "analysis/gui/Analyzer2.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "imaging/ErrPoints.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include <QTemporaryDir>
#include <QtTest>

namespace
{
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    captured << msg;
}
} // namespace

// The main window's dark check with its error-point mask, the sum-up and the Fourier test,
// over generated stacks; files go to a temporary working folder.
class TestBodyDarkSum : public QObject
{
    Q_OBJECT
    QTemporaryDir data;
    SyntheticStack stack;
    QString oldCwd;

    static SyntheticStack::Params params()
    {
        SyntheticStack::Params p;
        p.width = 10;
        p.height = 6;
        p.energyCount = 6;
        p.energyStart = 8970;
        p.energyStep = 4;
        p.hotPixels = {{3, 2}, {7, 5}};
        p.deadPixels = {{1, 1}};
        return p;
    }

    static void resetConfig()
    {
        MainConfig = ConfigParams();
        GlobalErrPoints = ErrPoints();
        ShowAnalyzer2Button = false;
    }

    static bool load(Body &b, const QStringList &files)
    {
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI1Files(files, true);
        return done.wait(10000) && b.i1Stack().size() == files.size();
    }

    static QString readAll(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(f.readAll());
    }

  private slots:
    void initTestCase()
    {
        initGlobals();
        QVERIFY(data.isValid());
        stack = SyntheticStack(params());
        QVERIFY(stack.write(data.path()));
        oldCwd = QDir::currentPath();
    }
    void init() { resetConfig(); }
    void cleanup()
    {
        QDir::setCurrent(oldCwd);
        resetConfig();
    }

    // The mask at start: from the file the configuration names, found whatever the case of
    // the key; a file that cannot be read leaves the mask off and the box disabled.
    void maskAtStart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no key") << QString() << QString() << false << 0 << true;
        QTest::newRow("readable") << "ErrPoints" << SyntheticStack::errorPointFileName() << true << 3 << true;
        QTest::newRow("key in lower case")
            << "errpoints" << SyntheticStack::errorPointFileName() << true << 3 << true;
        QTest::newRow("unreadable") << "ErrPoints"
                                    << "missing.dat" << false << 0 << false;
    }
    void maskAtStart()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(bool, inUse);
        QFETCH(int, points);
        QFETCH(bool, enabled);
        const QString path = data.filePath(file);
        if (!key.isEmpty())
            MainConfig.set(key, path, path, QString());
        Body b;
        Analyzer2 *a = b.darkCheckPanel();
        QVERIFY(a);
        QCOMPARE(GlobalErrPoints.inUse, inUse);
        QCOMPARE(int(GlobalErrPoints.points.size()), points);
        QVERIFY(a->UseErrPMask->isChecked());
        QCOMPARE(a->UseErrPMask->isEnabled(), enabled);
        QCOMPARE(a->useErrPMask(), enabled);
        QCOMPARE(a->ErrPMaskFileName->text(), inUse ? QFileInfo(path).canonicalFilePath() : QString());
    }

    // The box switches the mask; a frame loaded afterwards is repaired only while it is on,
    // frames loaded before keep their pixels.
    void maskSwitch()
    {
        const QString list = data.filePath(SyntheticStack::errorPointFileName());
        MainConfig.set("ErrPoints", list, list, QString());
        Body b;
        QVERIFY(GlobalErrPoints.inUse);
        const QStringList one = stack.i1Files(data.path()).mid(0, 1);
        QVERIFY(load(b, one));
        TiffData *repaired = b.i1Stack().first();
        QVERIFY(repaired->value(3, 2) < 65535);

        QTest::mouseClick(b.darkCheckPanel()->UseErrPMask, Qt::LeftButton);
        QVERIFY(!GlobalErrPoints.inUse);
        QVERIFY(load(b, one));
        QCOMPARE(b.i1Stack().first()->value(3, 2), 65535.0);
        b.darkCheckPanel()->setUseErrPMaskChecked(true);
        QVERIFY(GlobalErrPoints.inUse);
    }

    // The five files of a check; then the dark points, named as the error-point file, are
    // repaired by the next load.
    void darkCheckAndMask()
    {
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        // The list holds the dead pixel and one hot pixel; the mask is off, so nothing is repaired.
        const QString list = work.filePath("err.dat");
        QVERIFY(TestSupport::writeTextFile(list, "# Size 10 6\n1 1\n3 2\n"));
        MainConfig.set("ErrPoints", list, list, QString());
        {
            Body b;
            QTest::mouseClick(b.darkCheckPanel()->UseErrPMask, Qt::LeftButton);
            QVERIFY(load(b, stack.i1Files(data.path())));
            b.darkCheckPanel()->DarkTh->setText("60000");
            QTest::mouseClick(b.darkCheckPanel()->DarkCheck, Qt::LeftButton);

            const QStringList hg = readAll(work.filePath("dark-hg-all.dat")).split('\n');
            QCOMPARE(hg.size(), 103);
            QCOMPARE(hg.at(0), QString("# min, max = (0, 60000)  bins = 100"));
            QCOMPARE(hg.at(1).section('\t', 0, 1), QString("0\t0"));
            QCOMPARE(hg.at(3).section('\t', 0, 1), QString("2\t1200"));
            // Two hot pixels in six frames at or above the maximum; 360 pixels in all.
            QCOMPARE(hg.at(101), QString("100\t60000\t12"));
            qint64 total = 0;
            for (int i = 1; i <= 101; ++i)
                total += hg.at(i).section('\t', 2, 2).toLongLong();
            QCOMPARE(total, qint64(360));

            QCOMPARE(readAll(work.filePath("dark-allDarkPoints.dat")),
                     QString("# Size 10\t6\n3\t2\t393210\n7\t5\t393210\n"));
            QCOMPARE(readAll(work.filePath("dark-allDarkPointNums.dat")),
                     QString("0\t2\n1\t2\n2\t2\n3\t2\n4\t2\n5\t2\n"));
            QCOMPARE(readAll(work.filePath("dark-allDarkPoints-onlyInPs1.dat")), QString("7\t5\n"));
            QCOMPARE(readAll(work.filePath("dark-allDarkPoints-onlyInErrPs.dat")), QString("1\t1\n"));

            // A threshold above every pixel rewrites only the histogram.
            QVERIFY(QFile::remove(work.filePath("dark-hg-all.dat")));
            b.darkCheckPanel()->DarkTh->setText("70000");
            b.darkCheck();
            QVERIFY(QFile::exists(work.filePath("dark-hg-all.dat")));
            QCOMPARE(readAll(work.filePath("dark-allDarkPointNums.dat")),
                     QString("0\t2\n1\t2\n2\t2\n3\t2\n4\t2\n5\t2\n"));

            // Unusable histogram settings skip the histogram only.
            QVERIFY(QFile::remove(work.filePath("dark-hg-all.dat")));
            QVERIFY(QFile::remove(work.filePath("dark-allDarkPoints.dat")));
            b.darkCheckPanel()->HistgBins->setText("-1");
            b.darkCheckPanel()->DarkTh->setText("60000");
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("histogram skipped"));
            b.darkCheck();
            QVERIFY(!QFile::exists(work.filePath("dark-hg-all.dat")));
            QVERIFY(QFile::exists(work.filePath("dark-allDarkPoints.dat")));
        }

        resetConfig();
        const QString found = work.filePath("dark-allDarkPoints.dat");
        MainConfig.set("ErrPoints", found, found, QString());
        Body b;
        QCOMPARE(GlobalErrPoints.points, QList<QPoint>({{3, 2}, {7, 5}}));
        QVERIFY(load(b, stack.i1Files(data.path())));
        for (const TiffData *f : b.i1Stack()) {
            QVERIFY(f->value(3, 2) < 65535);
            QVERIFY(f->value(7, 5) < 65535);
        }
    }

    // Without I1 frames the check writes nothing.
    void darkCheckWithoutFrames()
    {
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        Body b;
        b.darkCheck();
        QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());
    }

    // Blocks of 3 x 3 over the selected area 0 .. 9 x 0 .. 6: points x = 1, 4, 7 and y = 1, 4.
    // Ranges 1-3 and 2-100 sum frame 1 once, frame 2 twice and frames 3 to 5 once; the sums
    // come from the samples the generator wrote.
    void sumUp()
    {
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        Body b;
        Analyzed2DRes map("Sum Up Img");
        QTest::ignoreMessage(QtDebugMsg, "Sum up: no I1 frame, nothing summed");
        b.doSumUp({{0, 10}}, map);
        QVERIFY(!map.values);
        QVERIFY(!QFile::exists(work.filePath("sumUpImg.png")));

        QVERIFY(load(b, stack.i1Files(data.path())));
        b.aHWidth_->setText("1");
        b.aVWidth_->setText("1");
        b.dispA->setSelectedArea(0, 0, 9, 6);
        b.doSumUp({{1, 3}, {2, 100}}, map);
        const int weight[6] = {0, 1, 2, 1, 1, 1};
        for (int py : {1, 4})
            for (int px : {1, 4, 7}) {
                double expect = 0;
                for (int k = 0; k < 6; ++k)
                    for (int y = py - 1; y <= py + 1; ++y)
                        for (int x = px - 1; x <= px + 1; ++x)
                            expect += weight[k] * stack.i1Sample(x, y, k);
                for (int y = py - 1; y <= py + 1; ++y)
                    for (int x = px - 1; x <= px + 1; ++x)
                        QCOMPARE(map.values[y * 10 + x], expect);
            }
        QCOMPARE(map.values[9], 0.0); // column 9 is outside every block
        QCOMPARE(QImage(work.filePath("sumUpImg.png")).size(), QSize(10, 6));
    }

    // One time-stamped start line, then one result line per frame index.
    void fourierTest()
    {
        Body b;
        captured.clear();
        QtMessageHandler old = qInstallMessageHandler(capture);
        QTest::mouseClick(b.ExecFourierA, Qt::LeftButton); // no frames: nothing
        qInstallMessageHandler(old);
        QVERIFY(captured.isEmpty());

        QVERIFY(load(b, stack.i1Files(data.path()).mid(0, 4)));
        b.aHWidth_->setText("2");
        b.aVWidth_->setText("2");
        b.dispA->setSelectedArea(0, 0, 10, 5);
        captured.clear();
        old = qInstallMessageHandler(capture);
        QTest::mouseClick(b.ExecFourierA, Qt::LeftButton);
        qInstallMessageHandler(old);
        QCOMPARE(captured.size(), 5);
        QVERIFY2(QRegularExpression("^\"?2da FA 1:\"? \"?\\d{6} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\"?$")
                     .match(captured.at(0))
                     .hasMatch(),
                 qPrintable(captured.at(0)));
        for (int i = 0; i < 4; ++i) {
            const QStringList w = captured.at(i + 1).split(' ');
            QCOMPARE(w.size(), 6);
            QCOMPARE(w.at(0), QString("Res"));
            QCOMPARE(w.at(1), QString::number(i));
        }
    }

    void showPanel()
    {
        {
            Body b;
            QVERIFY(!b.ShowAnalyzer2->isVisibleTo(&b));
        }
        ShowAnalyzer2Button = true;
        Body b;
        QVERIFY(b.ShowAnalyzer2->isVisibleTo(&b));
        QVERIFY(!b.darkCheckPanel()->isVisible());
        QTest::mouseClick(b.ShowAnalyzer2, Qt::LeftButton);
        QVERIFY(b.darkCheckPanel()->isVisible());
        QCOMPARE(b.darkCheckPanel()->parent(), nullptr);
    }
};

QTEST_MAIN(TestBodyDarkSum)
#include "tst_bodydarksum.moc"
