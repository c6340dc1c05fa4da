#include "batch/BatchCmds.h"
#include "batch/BatchDispatcher.h"
#include "core/ConfigParams.h"
#include "core/Globals.h"
#include "network/CTLink.h"
#include "network/TcpSocket.h"
#include "support/CommandPeer.h"
#include <QTcpServer>
#include <QtTest>
#include <memory>

// Stands in for the command executor: records each command and completes it at once, or
// only when the test says so.
class HoldingExecutor : public QObject
{
    Q_OBJECT
  public:
    bool autoReply = true;
    QStringList lines;
  signals:
    void finishBatchExec(int id);
  public slots:
    void execCmdSlot(CmdLine cmd, bool)
    {
        lines << cmd.simplified.trimmed();
        if (autoReply)
            reply();
    }
    void reply() { emit finishBatchExec(int(exCmdId(CmdLine(CmdLine(lines.last()).word)))); }
};

// The command server wired to a real dispatcher as the main window wires it: forwarded
// lines get ":end" and go to the dispatcher, whose list notices come back.
struct Rig {
    CTLink link;
    BatchDispatcher d;
    HoldingExecutor ex;
    QList<QStringList> asked;
    Rig()
    {
        QObject::connect(&link, &CTLink::askBatchExecRaw, &link, [this](QStringList l) {
            asked << l;
            QMetaObject::invokeMethod(&d, "doDispatchCmds", Qt::QueuedConnection,
                                      Q_ARG(QStringList, l << ":end"));
        });
        QObject::connect(&d, &BatchDispatcher::execCmdSig, &ex, &HoldingExecutor::execCmdSlot,
                         Qt::QueuedConnection);
        QObject::connect(&ex, &HoldingExecutor::finishBatchExec, &d, &BatchDispatcher::finishBatchExec,
                         Qt::QueuedConnection);
        QObject::connect(&ex, &HoldingExecutor::finishBatchExec, &link, &CTLink::finishBatchExecSlot);
        QObject::connect(&d, &BatchDispatcher::listDone, &link, &CTLink::batchListDone, Qt::QueuedConnection);
    }
    std::unique_ptr<CommandPeer> peer()
    {
        auto p = std::make_unique<CommandPeer>(link.listeningPort());
        const int before = link.connectionCount();
        if (!p->connected() || !QTest::qWaitFor([&] { return link.connectionCount() > before; }))
            qWarning() << "peer not accepted";
        return p;
    }
};

class TestCTLink : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        initGlobals();
        qRegisterMetaType<CmdLine>("CmdLine");
        AuxConfig.set("USE_SERVER", "1", "", "");
        AuxConfig.set("TcpServer_PORT", "0", "", "");
    }

    // The lines handed to the batch for each forwarded command, and the word reported.
    void forwarded_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("word");
        QTest::newRow("load") << QByteArray("load_I1_files NEW a.tif\n")
                              << QStringList{"select_disp_image 0", "load_I1_files NEW a.tif"}
                              << "load_I1_files";
        // The line as the parser keeps it: the blank before the comment stays.
        QTest::newRow("word as written, comment cut")
            << QByteArray("  LOAD_I1_FILES   NEW a.tif  b.tif # from the sequencer\r\n")
            << QStringList{"select_disp_image 0", "LOAD_I1_FILES NEW a.tif b.tif "} << "LOAD_I1_FILES";
        QTest::newRow("2-D run, comment cut")
            << QByteArray("analyzer_exec_2da   t   # c\n")
            << QStringList{"analyzer_exec_2da t ", "select_disp_image 3"} << "analyzer_exec_2da";
        QTest::newRow("pattern") << QByteArray("load_I1_files_of_pattern NEW /d/ *.tif\n")
                                 << QStringList{"select_disp_image 0",
                                                "load_I1_files_of_pattern NEW /d/ *.tif"}
                                 << "load_I1_files_of_pattern";
        QTest::newRow("2-D run") << QByteArray("analyzer_exec_2da t\n")
                                 << QStringList{"analyzer_exec_2da t", "select_disp_image 3"}
                                 << "analyzer_exec_2da";
        QTest::newRow("continuation mark removed")
            << QByteArray("analyzer_exec_2da t \\\n")
            << QStringList{"analyzer_exec_2da t ", "select_disp_image 3"} << "analyzer_exec_2da";
        QTest::newRow("doubled mark, before a comment")
            << QByteArray("load_I1_files NEW a.tif\\\\ # x\n")
            << QStringList{"select_disp_image 0", "load_I1_files NEW a.tif"} << "load_I1_files";
    }
    void forwarded()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QStringList, lines);
        QFETCH(QString, word);
        Rig r;
        auto a = r.peer(), b = r.peer();
        a->send(sent);
        QVERIFY(a->waitFor("IsBusy 0"));
        QVERIFY(b->waitFor("IsBusy 0"));
        const QByteArray expected = "IsBusy 1\nIsBusy 0 " + word.toLatin1() + "\n";
        QCOMPARE(a->received, expected);
        QCOMPARE(b->received, expected);
        QCOMPARE(r.asked, QList<QStringList>{lines});
        // The forwarded lines ran as two commands, the mark swallowing nothing.
        QStringList ran;
        for (const QString &l : lines)
            ran << l.trimmed();
        QCOMPARE(r.ex.lines, ran);
        QCOMPARE(r.link.pendingLists(), 0);
    }

    // Lines that are not forwarded change nothing and get no reply; a forwarded line after
    // them in the same segment still runs.
    void ignored()
    {
        Rig r;
        auto a = r.peer();
        a->send("myName probe\nquit\nseek_image 3\nload_I0_files NEW x.tif\n:end\n:rem_start\n\n"
                "   \n# comment\nfrobnicate 1\nload_I1_files NEW ok.tif\n");
        QVERIFY(a->waitFor("IsBusy 0"));
        QCOMPARE(a->received, QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\n"));
        QCOMPARE(r.asked.size(), 1);
        QCOMPARE(r.ex.lines, QStringList({"select_disp_image 0", "load_I1_files NEW ok.tif"}));
    }

    // "myName" (case matters) names the connection in the disconnect line.
    void myName()
    {
        Rig r;
        auto a = r.peer();
        a->send("myName probe\nmyname other\nMYNAME other\n");
        QTest::qWait(100);
        QTest::ignoreMessage(QtDebugMsg, "tcpServer : disconnecting \"probe\"");
        a->socket.disconnectFromHost();
        QTRY_COMPARE(r.link.connectionCount(), 0);
    }

    // Lines are taken whole and in order, however the bytes arrive; an unterminated tail is
    // dropped when the peer goes.
    void wholeLines_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("split over two writes") << QList<QByteArray>{"load_I1_files NEW long-na", "me.tif\n"}
                                               << QStringList{"load_I1_files NEW long-name.tif"};
        QTest::newRow("line feed alone")
            << QList<QByteArray>{"load_I1_files NEW a.tif", "\n"} << QStringList{"load_I1_files NEW a.tif"};
        QTest::newRow("two lines in one write, then a split one")
            << QList<QByteArray>{"load_I1_files NEW 1.tif\nload_I1_files NEW 2.tif\nload_I1_f",
                                 "iles NEW 3.tif\n"}
            << QStringList{"load_I1_files NEW 1.tif", "load_I1_files NEW 2.tif", "load_I1_files NEW 3.tif"};
        QTest::newRow("tail without line feed")
            << QList<QByteArray>{"load_I1_files NEW 1.tif\nload_I1_files NEW cut"}
            << QStringList{"load_I1_files NEW 1.tif"};
    }
    void wholeLines()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QStringList, loaded);
        Rig r;
        auto a = r.peer();
        for (const QByteArray &w : writes) {
            a->send(w);
            QTest::qWait(50);
        }
        a->socket.disconnectFromHost();
        QTRY_COMPARE(r.link.connectionCount(), 0);
        QTRY_COMPARE(r.link.pendingLists(), 0);
        QStringList got;
        for (const QStringList &l : std::as_const(r.asked))
            got << l.last();
        QCOMPARE(got, loaded);
    }

    // A line over the cap is skipped to its line feed with one debug line; the next runs.
    void lineCap_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("taken");
        QTest::newRow("2 MiB") << 2 * 1024 * 1024 << false;
        QTest::newRow("one over") << int(TcpSocket::MaxLineBytes) + 1 << false;
        QTest::newRow("at the cap") << int(TcpSocket::MaxLineBytes) << true;
    }
    void lineCap()
    {
        QFETCH(int, length);
        QFETCH(bool, taken);
        Rig r;
        auto a = r.peer();
        const QByteArray head = "load_I1_files NEW ";
        const QByteArray big = head + QByteArray(length - head.size(), 'x');
        if (!taken)
            QTest::ignoreMessage(QtDebugMsg,
                                 QRegularExpression("line of .* longer than 1048576 bytes dropped"));
        // In pieces, as a peer would stream it.
        for (qsizetype at = 0; at < big.size(); at += 300000) {
            a->send(big.mid(at, 300000));
            QTest::qWait(5);
        }
        a->send("\nload_I1_files NEW ok.tif\n");
        QTRY_VERIFY(!r.asked.isEmpty() && r.asked.last().last() == "load_I1_files NEW ok.tif");
        QCOMPARE(r.asked.size(), taken ? 2 : 1);
        if (taken)
            QCOMPARE(r.asked.first().last().size(), length);
    }

    // At most 32 connections: the next is closed, and a place that frees up is taken again.
    void connectionCap()
    {
        Rig r;
        std::vector<std::unique_ptr<CommandPeer>> peers;
        for (int i = 0; i < TcpServer::MaxConnections; ++i)
            peers.push_back(r.peer());
        QCOMPARE(r.link.connectionCount(), 32);
        CommandPeer extra(r.link.listeningPort());
        QTRY_COMPARE(extra.socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(r.link.connectionCount(), 32);
        peers.front()->socket.disconnectFromHost();
        QTRY_COMPARE(r.link.connectionCount(), 31);
        auto again = r.peer();
        QCOMPARE(r.link.connectionCount(), 32);
        again->send("analyzer_exec_2da t\n");
        QVERIFY(again->waitFor("IsBusy 0 analyzer_exec_2da\n"));
        QVERIFY(peers.back()->waitFor("IsBusy 0 analyzer_exec_2da\n"));
    }

    // Completions of commands that came from elsewhere do not end the peer's work.
    void otherBatchRunning()
    {
        Rig r;
        r.ex.autoReply = false;
        auto a = r.peer();
        QMetaObject::invokeMethod(&r.d, "doDispatchCmds", Qt::QueuedConnection,
                                  Q_ARG(QStringList, QStringList({"seek_image 1", "seek_image 2", ":end"})));
        QTRY_COMPARE(r.ex.lines.size(), 1);
        a->send("load_I1_files NEW a.tif\n");
        QVERIFY(a->waitFor("IsBusy 1\n"));
        // A stray completion (a panel load) and the editor's two commands.
        r.link.finishBatchExecSlot(LOAD_I1_FILES);
        for (int i = 0; i < 2; ++i) {
            r.ex.reply();
            QTRY_COMPARE(r.ex.lines.size(), i + 2);
        }
        QCOMPARE(r.ex.lines.last(), QString("select_disp_image 0"));
        QTest::qWait(50);
        QCOMPARE(a->received, QByteArray("IsBusy 1\n"));
        r.ex.reply();
        QTRY_COMPARE(r.ex.lines.size(), 4);
        QTest::qWait(50);
        QCOMPARE(a->received, QByteArray("IsBusy 1\n"));
        r.ex.reply();
        QVERIFY(a->waitFor("IsBusy 0 load_I1_files\n"));
        QCOMPARE(a->received, QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\n"));
    }

    // Two forwarded commands: one report when the last is done, naming it; Stop ends the
    // peer's work as well, running or waiting behind another list.
    void severalAndStop_data()
    {
        QTest::addColumn<int>("repliesBeforeStop"); // -1: no Stop
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("both run") << -1 << QByteArray("IsBusy 1\nIsBusy 1\nIsBusy 0 analyzer_exec_2da\n");
        QTest::newRow("stop in the first")
            << 0 << QByteArray("IsBusy 1\nIsBusy 1\nIsBusy 0 analyzer_exec_2da\n");
        QTest::newRow("stop in the second")
            << 3 << QByteArray("IsBusy 1\nIsBusy 1\nIsBusy 0 analyzer_exec_2da\n");
    }
    void severalAndStop()
    {
        QFETCH(int, repliesBeforeStop);
        QFETCH(QByteArray, expected);
        Rig r;
        r.ex.autoReply = false;
        auto a = r.peer();
        a->send("load_I1_files NEW a.tif\nanalyzer_exec_2da t\n");
        QTRY_COMPARE(r.ex.lines.size(), 1);
        const int replies = repliesBeforeStop < 0 ? 4 : repliesBeforeStop;
        for (int i = 0; i < replies; ++i) {
            QTRY_COMPARE(r.ex.lines.size(), i + 1);
            QCOMPARE(a->received, QByteArray("IsBusy 1\nIsBusy 1\n"));
            r.ex.reply();
        }
        if (repliesBeforeStop >= 0)
            QMetaObject::invokeMethod(&r.d, "batchStopSlot", Qt::QueuedConnection);
        QVERIFY(a->waitFor("IsBusy 0"));
        QCOMPARE(a->received, expected);
        QCOMPARE(r.link.pendingLists(), 0);
        // The command left running by Stop completes later: nothing more is said.
        r.ex.reply();
        QTest::qWait(50);
        QCOMPARE(a->received, expected);
    }

    // Reports go to the peers connected at that time; the work runs without any.
    void peersComeAndGo()
    {
        Rig r;
        r.ex.autoReply = false;
        auto a = r.peer();
        a->send("load_I1_files NEW a.tif\n");
        QTRY_COMPARE(r.ex.lines.size(), 1);
        a->socket.disconnectFromHost();
        QTRY_COMPARE(r.link.connectionCount(), 0);
        auto b = r.peer();
        r.ex.reply();
        QTRY_COMPARE(r.ex.lines.size(), 2);
        r.ex.reply();
        QVERIFY(b->waitFor("IsBusy 0 load_I1_files\n"));
        QCOMPARE(b->received, QByteArray("IsBusy 0 load_I1_files\n"));
        // A completion with nothing pending sends nothing.
        r.link.finishBatchExecSlot(LOAD_I1_FILES);
        r.link.batchListDone({"select_disp_image 0", "load_I1_files NEW a.tif", ":end"});
        QTest::qWait(50);
        QCOMPARE(b->received, QByteArray("IsBusy 0 load_I1_files\n"));
    }

    // Port texts that are no port give one the system chooses; "USE_SERVER 0" keeps the
    // port closed; a port in use leaves a debug line and no server.
    void configuration_data()
    {
        QTest::addColumn<QString>("useServer");
        QTest::addColumn<QString>("portText");
        QTest::addColumn<bool>("listening");
        QTest::newRow("above the range") << "1"
                                         << "70000" << true;
        QTest::newRow("negative") << "1"
                                  << "-1" << true;
        QTest::newRow("not a number") << "1"
                                      << "port" << true;
        QTest::newRow("off") << "0"
                             << "0" << false;
        QTest::newRow("off by any other value") << "yes"
                                                << "0" << false;
    }
    void configuration()
    {
        QFETCH(QString, useServer);
        QFETCH(QString, portText);
        QFETCH(bool, listening);
        AuxConfig.set("USE_SERVER", useServer, "", "");
        AuxConfig.set("TcpServer_PORT", portText, "", "");
        if (listening)
            QTest::ignoreMessage(QtDebugMsg,
                                 QRegularExpression("^TcpServer : listening on port [1-9][0-9]*$"));
        else
            QTest::ignoreMessage(QtDebugMsg, "TcpServer : command port off (USE_SERVER)");
        const CTLink link;
        AuxConfig.set("USE_SERVER", "1", "", "");
        AuxConfig.set("TcpServer_PORT", "0", "", "");
        QCOMPARE(link.port, 0);
        QCOMPARE(link.listeningPort() != 0, listening);
    }
    void portInUse()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        AuxConfig.set("TcpServer_PORT", QString::number(holder.serverPort()), "", "");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^TcpServer : cannot listen on port \\d+ : "));
        const CTLink link;
        AuxConfig.set("TcpServer_PORT", "0", "", "");
        QCOMPARE(link.listeningPort(), quint16(0));
    }

    // Going with peers connected, one of them halfway through a line: the sockets are cut
    // loose and freed at once, and the peers see the connection close.
    void shutdownWithPeers()
    {
        auto r = std::make_unique<Rig>();
        auto a = r->peer(), b = r->peer();
        a->send("load_I1_files NEW half");
        b->send("myName probe\n");
        QTest::qWait(50);
        r.reset();
        QTRY_COMPARE(a->socket.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(b->socket.state(), QAbstractSocket::UnconnectedState);
        QTest::qWait(50);
    }
};

QTEST_GUILESS_MAIN(TestCTLink)
#include "tst_ctlink.moc"
