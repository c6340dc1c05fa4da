#include "analysis/gui/Analyzer.h"
#include "batch/gui/BatchCtrl.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "imaging/TiffData.h"
#include "mainwindow/Body.h"
#include "support/CommandPeer.h"
#include "support/SyntheticStack.h"
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The main window's command port: peers drive loads and 2-D runs through the batch and
// hear when the work starts and when all of it is done.
class TestBodyCTLink : public QObject
{
    Q_OBJECT
    Body *body = nullptr;
    QTemporaryDir dir;
    SyntheticStack stack;

    QString frame(int k) const { return dir.filePath(stack.i1FileName(k)); }
    QString log() const { return body->batchEditor()->BatchLogs->toPlainText(); }
    std::unique_ptr<CommandPeer> peer()
    {
        CTLink &link = body->commandServer();
        auto p = std::make_unique<CommandPeer>(link.listeningPort());
        const int before = link.connectionCount();
        if (!p->connected() || !QTest::qWaitFor([&] { return link.connectionCount() > before; }))
            qWarning() << "peer not accepted";
        return p;
    }
    QStringList loadedFiles() const
    {
        QStringList names;
        for (const TiffData *f : body->i1Stack())
            names << f->fileName;
        return names;
    }
    // Runs an editor batch of many quick commands and waits until it has started.
    bool startLongEditorBatch(int rounds)
    {
        body->batchEditor()->BatchCmds->setPlainText(
            QString(":for i $i$ 1 %1\nseek_image 0\n:next i\n").arg(rounds));
        body->batchEditor()->Exec->click();
        return QTest::qWaitFor([this] { return log().contains("seek_image"); }, 20000);
    }

  private slots:
    void initTestCase()
    {
        initGlobals();
        AuxConfig.set("TcpServer_PORT", "0", "", "");
        SyntheticStack::Params p;
        p.width = p.height = p.blockWidth = p.blockHeight = 8;
        p.energyCount = 3;
        p.energyStep = 10;
        stack = SyntheticStack(p);
        QVERIFY(stack.write(dir.path()));
    }
    void init()
    {
        body = new Body;
        QVERIFY(body->commandServer().listeningPort() != 0);
    }
    void cleanup()
    {
        delete body;
        body = nullptr;
    }

    // Both peers hear the start and the end, which names the word as the peer wrote it; the
    // display is switched to the image data before the load; the comment goes nowhere.
    void loadFromTwoPeers()
    {
        auto a = peer(), b = peer();
        a->send("LOAD_I1_FILES NEW " + frame(1).toUtf8() + " # from the sequencer\n");
        const QByteArray expected = "IsBusy 1\nIsBusy 0 LOAD_I1_FILES\n";
        QVERIFY(a->waitFor("IsBusy 0"));
        QVERIFY(b->waitFor("IsBusy 0"));
        QCOMPARE(a->received, expected);
        QCOMPARE(b->received, expected);
        QCOMPARE(loadedFiles(), QStringList{frame(1)});
        const QString l = log();
        const int select = l.indexOf("select_disp_image : 0\n");
        QVERIFY2(select >= 0 && select < l.indexOf("LOAD_I1_FILES : NEW"), qPrintable(l));
        QVERIFY(!l.contains("sequencer"));
        QVERIFY(body->ShowData->isChecked());
    }

    // The 2-D run goes first, then the display switches to the analysis result; the peer
    // hears the end only once the run is over and its map is filled.
    void twoDRun()
    {
        QSignalSpy loaded(body, &Body::finishBatchExec);
        body->readI1Files(stack.i1Files(dir.path()), true);
        QTRY_VERIFY(!loaded.isEmpty());
        body->analysisPanel()->selectAnalysisMode(5);
        Analyzed2DRes &map = body->analysisPanel()->mapDEdge;
        map.clear();
        bool doneAtReport = false;
        auto a = peer();
        connect(a.get(), &CommandPeer::got, this, [&] {
            if (!doneAtReport && a->received.contains("IsBusy 0"))
                doneAtReport = !body->is2DRunning() && map.values && map.cond.w == 8;
        });
        a->send("analyzer_exec_2da t\n");
        QVERIFY(a->waitFor("IsBusy 0"));
        QVERIFY(doneAtReport);
        QCOMPARE(a->received, QByteArray("IsBusy 1\nIsBusy 0 analyzer_exec_2da\n"));
        const QString l = log();
        const int run = l.indexOf("analyzer_exec_2da : t\n");
        QVERIFY2(run >= 0 && run < l.indexOf("select_disp_image : 3\n"), qPrintable(l));
        QVERIFY(body->ShowResAnalysis->isChecked());
    }

    // Lines that are not forwarded change nothing and never end the program.
    void ignoredLines()
    {
        QSignalSpy finishing(body, &Body::finishing);
        auto a = peer();
        QTRY_VERIFY(log().contains("end")); // the start-up batch
        const QString before = log();
        a->send("myName probe\nquit\nseek_image 3\n:end\n\n");
        QTest::qWait(300);
        QVERIFY(a->received.isEmpty());
        QCOMPARE(finishing.count(), 0);
        QCOMPARE(log(), before);
        QCOMPARE(body->ImgNo->text(), QString("0"));
        QTest::ignoreMessage(QtDebugMsg, "tcpServer : disconnecting \"probe\"");
        a->socket.disconnectFromHost();
        QTRY_COMPARE(body->commandServer().connectionCount(), 0);
    }

    // However the bytes arrive, the command loads the file it names.
    void cutAndFlooded_data()
    {
        QTest::addColumn<bool>("flood");
        QTest::newRow("split over two writes 50 ms apart") << false;
        QTest::newRow("after 2 MiB without a line feed") << true;
    }
    void cutAndFlooded()
    {
        QFETCH(bool, flood);
        auto a = peer();
        if (flood) {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("longer than 1048576 bytes dropped"));
            a->send(QByteArray(2 * 1024 * 1024, 'z'));
            QTest::qWait(50);
            a->send("\n");
        }
        const QByteArray line = "load_I1_files NEW " + frame(2).toUtf8() + "\n";
        a->send(line.left(line.size() - 10));
        QTest::qWait(50);
        a->send(line.right(10));
        QVERIFY(a->waitFor("IsBusy 0"));
        QCOMPARE(loadedFiles(), QStringList{frame(2)});
    }

    // An editor batch runs when the peer's command arrives: its completions do not end the
    // peer's work; the report comes when the peer's lines have run.
    void editorBatchRunning()
    {
        auto a = peer();
        QVERIFY(startLongEditorBatch(100));
        int framesAtReport = -1;
        connect(a.get(), &CommandPeer::got, this, [&] {
            if (framesAtReport < 0 && a->received.contains("IsBusy 0"))
                framesAtReport = int(body->i1Stack().size());
        });
        a->send("load_I1_files NEW " + frame(0).toUtf8() + "\n");
        QVERIFY(a->waitFor("IsBusy 0", 60000));
        QCOMPARE(a->received, QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\n"));
        QCOMPARE(framesAtReport, 1);
        const QString l = log();
        QVERIFY2(l.indexOf("$i$ = 100") < l.indexOf("select_disp_image : 0"), qPrintable(l.right(500)));
    }

    // Stop while the peer's list waits behind a running batch: the peer still hears the end.
    void stopDuringPeersList()
    {
        auto a = peer();
        QVERIFY(startLongEditorBatch(100000));
        a->send("load_I1_files NEW " + frame(0).toUtf8() + "\n");
        QVERIFY(a->waitFor("IsBusy 1\n"));
        QTest::qWait(50);
        body->batchEditor()->Stop->click();
        QVERIFY(a->waitFor("IsBusy 0"));
        QCOMPARE(a->received, QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\n"));
        QCOMPARE(body->commandServer().pendingLists(), 0);
    }

    // The window goes with a peer connected halfway through a line.
    void closeWithPeer()
    {
        auto a = peer();
        a->send("load_I1_files NEW half");
        QTest::qWait(50);
        delete body;
        body = nullptr;
        QTRY_COMPARE(a->socket.state(), QAbstractSocket::UnconnectedState);
        body = new Body;
    }
};

QTEST_MAIN(TestBodyCTLink)
#include "tst_bodyctlink.moc"
