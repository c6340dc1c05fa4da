#include "analysis/gui/Analyzer.h"
#include "batch/gui/BatchCtrl.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include "support/CommandPeer.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Completions between the main window and the batch: only the work a batch command started
// completes it, whatever else ends meanwhile.
class TestBodyBatch : public QObject
{
    Q_OBJECT
    Body *body = nullptr;
    QTemporaryDir dir;
    SyntheticStack stack;
    QString gate; // a named pipe in the batch's file list: the loader waits in it

    QString log() const { return body->batchEditor()->BatchLogs->toPlainText(); }
    int frames() const { return int(body->i1Stack().size()); }

    // The stack's first three frames, the gate, the last three.
    QString addLine() const
    {
        const QStringList f = stack.i1Files(dir.path());
        return QStringLiteral("load_I1_files ADD %1 %2 %3 %4 %5 %6 %7")
            .arg(f.at(0), f.at(1), f.at(2), gate, f.at(3), f.at(4), f.at(5));
    }
    // Lets the loader past the gate: the pipe gives it an empty file, which it skips.
    void openGate() const
    {
        const int fd = ::open(QFile::encodeName(gate).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        else
            qWarning() << "the loader is not in the gate";
    }

    // Other work that ends while the batch's load waits at the gate.
    enum Other { WindowRun, PanelLoad };
    void endOtherWork(Other other)
    {
        QSignalSpy ended(body, &Body::finishBatchExec);
        if (other == WindowRun) {
            body->dispA->setSelectedArea(0, 0, 8, 8);
            Analyzer *a = body->analysisPanel();
            TestSupport::onlyDEdge(a);
            emit a->askAnalyze(); // as the panel's button does
            QVERIFY(body->is2DRunning());
            QTRY_VERIFY_WITH_TIMEOUT(!body->is2DRunning(), 20000);
        } else {
            body->readI0Files(stack.i0Files(dir.path()), true);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 20000);
        QTest::qWait(200); // time enough for a wrongly routed completion to move the batch on
    }

  private slots:
    void initTestCase()
    {
        initGlobals();
        AuxConfig.set("TcpServer_PORT", "0", "", "");
        SyntheticStack::Params p;
        p.width = p.height = p.blockWidth = p.blockHeight = 8;
        p.energyCount = 6;
        p.energyStep = 10;
        p.edgeEnergy = 8925;
        stack = SyntheticStack(p);
        QVERIFY(stack.write(dir.path()));
        gate = dir.filePath("gate.tif");
    }
    void init()
    {
        QVERIFY(::mkfifo(QFile::encodeName(gate).constData(), 0600) == 0);
        body = new Body;
        QSignalSpy loaded(body, &Body::finishBatchExec);
        body->readI1Files(stack.i1Files(dir.path()), true);
        QTRY_VERIFY(!loaded.isEmpty());
        QCOMPARE(frames(), 6);
        QTRY_VERIFY(log().contains("end")); // the start-up batch
    }
    void cleanup()
    {
        if (body && body->i1Stack().size() < 12)
            openGate(); // never leave the loader thread in the pipe
        delete body;
        body = nullptr;
        QFile::remove(gate);
    }

    void otherWork_data()
    {
        QTest::addColumn<int>("other");
        QTest::newRow("a run started from the window") << int(WindowRun);
        QTest::newRow("a load started from the I0 panel") << int(PanelLoad);
    }

    // The batch's ADD load completes with every frame before the next line runs.
    void otherWork()
    {
        QFETCH(int, other);
        int framesAtNextLine = -1;
        connect(body->batchEditor()->BatchLogs, &QPlainTextEdit::textChanged, this, [&] {
            if (framesAtNextLine < 0 && log().contains("seek_image : 0"))
                framesAtNextLine = frames();
        });
        body->batchEditor()->BatchCmds->setPlainText(addLine() + "\nseek_image 0\n");
        body->batchEditor()->Exec->click();
        QTRY_COMPARE(frames(), 9); // the loader waits in the gate
        endOtherWork(Other(other));
        QVERIFY2(!log().contains("seek_image"), qPrintable(log()));
        openGate();
        QTRY_VERIFY_WITH_TIMEOUT(log().contains("seek_image : 0"), 20000);
        QCOMPARE(framesAtNextLine, 12);
        // The gate gave an empty file: the batch's line, not the other work, failed.
        QCOMPARE(body->batchFailures().count(), 1);
        QCOMPARE(body->batchFailures().first(), addLine());
    }

    // A batch load that meets a file it cannot read fails its line when it completes; one
    // that a clear from the window stops does not, whatever it met before or after the stop.
    void unreadFileOfBatchLoad_data()
    {
        QTest::addColumn<bool>("cleared");
        QTest::newRow("completes") << false;
        QTest::newRow("cleared at the gate") << true;
    }
    void unreadFileOfBatchLoad()
    {
        QFETCH(bool, cleared);
        const QStringList f = stack.i1Files(dir.path());
        const QString line = QStringLiteral("load_I1_files ADD %1 %2 %3 %4")
                                 .arg(f.at(0), dir.filePath("missing.tif"), gate, f.at(1));
        body->batchEditor()->BatchCmds->setPlainText(line + "\nseek_image 0\n");
        body->batchEditor()->Exec->click();
        QTRY_COMPARE(frames(), 7); // past the missing file, in the gate
        if (cleared)
            body->clearI1Files();
        openGate();
        QTRY_VERIFY_WITH_TIMEOUT(log().contains("seek_image : 0"), 20000);
        QTest::qWait(50); // anything late from the loader
        QCOMPARE(frames(), cleared ? 0 : 8);
        QCOMPARE(body->batchFailures().count(), cleared ? 0 : 1);
        if (!cleared)
            QCOMPARE(body->batchFailures().first(), line);
    }

    // A peer of the command port hears "IsBusy 0" only once its load has read every frame.
    void otherWorkOverCommandPort_data() { otherWork_data(); }
    void otherWorkOverCommandPort()
    {
        QFETCH(int, other);
        CTLink &link = body->commandServer();
        CommandPeer peer(link.listeningPort());
        QVERIFY(peer.connected());
        QTRY_COMPARE(link.connectionCount(), 1);
        int framesAtReport = -1;
        connect(&peer, &CommandPeer::got, this, [&] {
            if (framesAtReport < 0 && peer.received.contains("IsBusy 0"))
                framesAtReport = frames();
        });
        peer.send(addLine().toUtf8() + "\n");
        QVERIFY(peer.waitFor("IsBusy 1\n"));
        QTRY_COMPARE(frames(), 9);
        endOtherWork(Other(other));
        QCOMPARE(peer.received, QByteArray("IsBusy 1\n"));
        openGate();
        QVERIFY(peer.waitFor("IsBusy 0"));
        QCOMPARE(peer.received, QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\n"));
        QCOMPARE(framesAtReport, 12);
    }

    // A panel load's end reaches neither the batch nor the command port, and a file it could
    // not read fails no batch line.
    void panelLoadIsQuiet()
    {
        QSignalSpy loaded(body, &Body::finishBatchExec);
        QSignalSpy forBatch(body, &Body::batchCmdFinished);
        body->readI0Files(stack.i0Files(dir.path()) << dir.filePath("missing.tif"), true);
        QTRY_VERIFY(!loaded.isEmpty());
        QTest::qWait(100);
        QCOMPARE(forBatch.count(), 0);
        QCOMPARE(body->batchFailures().count(), 0);
    }
};

QTEST_MAIN(TestBodyBatch)
#include "tst_bodybatch.moc"
