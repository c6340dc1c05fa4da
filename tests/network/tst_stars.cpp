/*
 * Drives the Stars node widget against FakeStars, a server the test plays through write(), line()
 * and waitDisconnected(). startNode fills the form and connects, loggedIn also answers the
 * challenge, and cleanup destroys the node before the server's peer and listener. A message
 * handler collects debug output into captured, so tests can check what is logged and that no key
 * text appears. The cases cover form defaults, the three ConnectStat states, the key chosen for a
 * challenge, refused logins, the built-in requests, line framing, busy notices and events, limits
 * on unterminated input and unsent output, the host history file and teardown while connected.
 */
#include "FakeStars.h"
#include "network/StarsWire.h"
#include "network/gui/ConnectStat.h"
#include "network/gui/Stars.h"
#include "support/TestSupport.h"
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{
// Global because a Qt message handler is a plain function with no context; tests clear it, install
// the handler and then restore the previous one.
QStringList captured;
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    captured << msg;
}
} // namespace

// The Stars node against a server played by the test: login, the built-in answers, events,
// and what it does with broken or hostile input.
class TestStars : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString keyFile;
    FakeStars server;
    // Held by pointer so each test can build a fresh node, and cleanup can destroy it before the
    // server.
    std::unique_ptr<Stars> stars;

    // A node that has connected to the fake server (not yet logged in).
    void startNode()
    {
        QVERIFY(server.listen());
        stars = std::make_unique<Stars>();
        stars->nameOnStarsLE->setText("Quorvex");
        stars->keyFileLE->setText(keyFile);
        stars->hostLE->setText("127.0.0.1");
        stars->portLE->setText(server.port());
        stars->connectToStars();
        // connectToStars opens the connection, and accept waits for it on the server's side.
        QVERIFY(server.accept());
    }
    void loggedIn()
    {
        startNode();
        // The reply shows the key picked for the fake server's default challenge.
        QCOMPARE(server.login("Quorvex"), QByteArray("Quorvex key0"));
        QTRY_VERIFY(stars->isConnected());
    }
    // 0 is disconnected, 1 connecting and 2 connected, as the connectStat rows show.
    int state() const { return stars->connectionState()->stat(); }

  private slots:
    void initTestCase()
    {
        keyFile = dir.filePath("node.key");
        // Three keys, so a challenge picks index 0, 1 or 2.
        QVERIFY(TestSupport::writeTextFile(keyFile, "key0\nkey1\nkey2\n"));
    }
    void cleanup()
    {
        stars.reset();
        delete server.peer;
        server.peer = nullptr;
        server.server.close();
    }

    void form()
    {
        Stars s;
        QCOMPARE(s.windowTitle(), QString("Stars Settings"));
        QCOMPARE(s.nameOnStarsLE->text(), QString("Daskiro"));
        QCOMPARE(s.portLE->text(), QString("6057"));
        QCOMPARE(s.statusL->text(), QString("Disconnected"));
        QCOMPARE(s.statusL->styleSheet(), QString("background-color: rgb(176, 192, 192);"));
        // Only these three requests are answered by the node itself; other traffic only raises
        // signals.
        QCOMPARE(s.commands().commandNames(), QString("Hello Help IsBusy"));
        QVERIFY(!s.busy() && !s.isConnected());
    }

    void connectStat_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("shown"); // label text, label style, button text, style
        // Each row lists the label text, label style, button text and button style for one state.
        QTest::newRow("0") << 0
                           << QStringList{"Disconnected", "background-color: rgb(176, 192, 192);", "Connect",
                                          "background-color: rgb(96, 255, 181);"};
        QTest::newRow("1") << 1
                           << QStringList{"Connecting", "background-color: rgb(255, 243, 162);", "Connecting",
                                          "background-color: rgb(240, 240, 240);"};
        QTest::newRow("2") << 2
                           << QStringList{"Connected", "background-color: rgb(211, 255, 241);", "Disconnect",
                                          "background-color: rgb(255, 255, 128);"};
    }
    void connectStat()
    {
        QFETCH(int, state);
        QFETCH(QStringList, shown);
        QLabel label;
        QPushButton button;
        ConnectStat c;
        c.setWidgets(&label, &button);
        QSignalSpy conn(&c, &ConnectStat::askConnect), disc(&c, &ConnectStat::askDisconnect);
        c.setStat(state);
        QCOMPARE((QStringList{label.text(), label.styleSheet(), button.text(), button.styleSheet()}), shown);
        button.click();
        // The button asks to connect only in state 0; in states 1 and 2 it asks to disconnect, so
        // a click while connecting aborts.
        QCOMPARE(conn.size(), state == 0 ? 1 : 0);
        QCOMPARE(disc.size(), state == 0 ? 0 : 1);
        // Other values are kept but shown nowhere.
        c.setStat(7);
        QCOMPARE(c.stat(), 7);
        QCOMPARE(label.text(), shown[0]);
    }

    void login_data()
    {
        QTest::addColumn<QByteArray>("challenge");
        QTest::addColumn<QByteArray>("reply");
        // The expected keys follow the challenge modulo three: 7 gives index 1, 8 gives 2, -1
        // wraps to 2, and text that is not a number counts as 0.
        QTest::newRow("7 picks the second key") << QByteArray("7") << QByteArray("Quorvex key1");
        QTest::newRow("not a number picks the first") << QByteArray("x1") << QByteArray("Quorvex key0");
        QTest::newRow("negative stays in range") << QByteArray("-1") << QByteArray("Quorvex key2");
        // The carriage return must not spoil the number, so 8 still picks key2.
        QTest::newRow("CR LF") << QByteArray("8\r") << QByteArray("Quorvex key2");
    }
    void login()
    {
        QFETCH(QByteArray, challenge);
        QFETCH(QByteArray, reply);
        startNode();
        // A second attempt while the link is being set up changes nothing.
        stars->connectToStars();
        QSignalSpy ready(stars.get(), &Stars::starsIsReady);
        captured.clear();
        // Output is captured while the reply is produced, so the test can require that the name is
        // logged and no key text is.
        const QtMessageHandler old = qInstallMessageHandler(captureMessages);
        server.write(challenge + "\n");
        const QByteArray got = server.line();
        qInstallMessageHandler(old);
        QCOMPARE(got, reply);
        // After answering, the node waits in state 1 for the server's verdict.
        QTRY_COMPARE(state(), 1);
        for (const QString &m : std::as_const(captured))
            QVERIFY2(!m.contains("key0") && !m.contains("key1") && !m.contains("key2"), qPrintable(m));
        QVERIFY(captured.join('\n').contains("Quorvex"));

        // Only a verdict addressed to this exact node name with Ok: completes the login.
        server.write("System>Quorvex Ok: hi\n");
        QTRY_COMPARE(ready.size(), 1);
        QCOMPARE(state(), 2);
        QTest::qWait(50);
        // The repeated connectToStars must not have opened a second connection.
        QVERIFY(!server.server.hasPendingConnections());
    }

    void emptyKeyLine()
    {
        const QString blank = dir.filePath("blank.key");
        QVERIFY(TestSupport::writeTextFile(blank, "a\n\nc\n"));
        startNode();
        // A key file set after connecting still takes effect, so the key is read when the
        // challenge arrives.
        stars->keyFileLE->setText(blank);
        server.write("1\n");
        // Challenge 1 picks the blank second line, so the reply is the name followed by an empty
        // key.
        QCOMPARE(server.line(), QByteArray("Quorvex "));
    }

    // A verdict for someone else, followed at once by another number, ends the link: the
    // number is not answered as a new challenge.
    void refusedLogin_data()
    {
        QTest::addColumn<QByteArray>("verdict");
        QTest::newRow("other node, then a number") << QByteArray("System>Other Ok:\n5\n");
        QTest::newRow("case differs") << QByteArray("System>quorvex Ok:\n");
        QTest::newRow("no key, then a refusal") << QByteArray("System>Quorvex Er: no key\n");
    }
    void refusedLogin()
    {
        QFETCH(QByteArray, verdict);
        startNode();
        QSignalSpy notReady(stars.get(), &Stars::starsIsNotReady);
        // The no-key row uses a missing key file, so the node sends no reply to the challenge and
        // the refusal ends the link.
        const bool noKey = QByteArray(QTest::currentDataTag()).startsWith("no key");
        if (noKey)
            stars->keyFileLE->setText(dir.filePath("missing.key"));
        server.write("3\n");
        // Challenge 3 modulo 3 picks key0.
        if (!noKey)
            QCOMPARE(server.line(), QByteArray("Quorvex key0"));
        QTRY_COMPARE(state(), 1);
        server.write(verdict);
        QVERIFY(server.waitDisconnected());
        QTRY_COMPARE(state(), 0);
        QCOMPARE(notReady.size(), 1);
        QTest::qWait(50);
        // Nothing arrived after the verdict, so the trailing number in the first row got no
        // answer.
        QCOMPARE(server.peer->bytesAvailable(), 0);
    }

    void exchanges_data()
    {
        QTest::addColumn<QByteArray>("request");
        // An answer is addressed back to the sender with @ before the command word, and a channel
        // after the node name stays in the answer's source.
        QTest::addColumn<QByteArray>("answer"); // empty: no answer
        QTest::newRow("Hello") << QByteArray("Client>Quorvex Hello")
                               << QByteArray("Quorvex>Client @Hello Hello! I am Quorvex. Nice to meet you!");
        QTest::newRow("Help to a channel")
            << QByteArray("Client>Quorvex.ch1 Help")
            << QByteArray("Quorvex.ch1>Client @Help Commands : Hello Help IsBusy");
        QTest::newRow("Help IsBusy") << QByteArray("Client.ui>Quorvex Help IsBusy")
                                     << QByteArray("Quorvex>Client.ui @Help : Answer if Pexrund is busy");
        QTest::newRow("Help nope") << QByteArray("Client>Quorvex Help nope")
                                   << QByteArray("Quorvex>Client @Help Er: Command [nope] not found.");
        // The trailing blank makes an empty topic, which is reported as not found rather than
        // listing the commands.
        QTest::newRow("Help with a trailing blank")
            << QByteArray("Client>Quorvex Help ")
            << QByteArray("Quorvex>Client @Help Er: Command [] not found.");
        QTest::newRow("IsBusy") << QByteArray("Client>Quorvex IsBusy")
                                << QByteArray("Quorvex>Client @IsBusy 0");
        // An event named like a built-in request is answered as that request.
        QTest::newRow("event with a built-in name")
            << QByteArray("Client>Quorvex _Hello")
            << QByteArray("Quorvex>Client @Hello Hello! I am Quorvex. Nice to meet you!");
        // Answers, unknown requests and unknown events get no reply; they only raise anyAns,
        // anyAsk or anyEvent, as checked below.
        QTest::newRow("answer") << QByteArray("Client>Quorvex @Hello x") << QByteArray();
        QTest::newRow("unknown request") << QByteArray("Client>Quorvex Other 1") << QByteArray();
        QTest::newRow("unknown event") << QByteArray("Client>Quorvex _Other 1") << QByteArray();
        QTest::newRow("no address") << QByteArray("Hello there") << QByteArray();
        QTest::newRow("empty") << QByteArray("") << QByteArray();
    }
    void exchanges()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        loggedIn();
        QSignalSpy asks(stars.get(), &Stars::anyAsk), events(stars.get(), &Stars::anyEvent),
            answers(stars.get(), &Stars::anyAns);
        // A later request shows that nothing was answered in between.
        server.write(request + "\nProbe>Quorvex IsBusy\n");
        if (!answer.isEmpty())
            QCOMPARE(server.line(), answer);
        QCOMPARE(server.line(), QByteArray("Quorvex>Probe @IsBusy 0"));
        const QByteArray tag = QTest::currentDataTag();
        QCOMPARE(asks.size(), tag == "unknown request" ? 1 : 0);
        QCOMPARE(events.size(), tag == "unknown event" ? 1 : 0);
        QCOMPARE(answers.size(), tag == "answer" ? 1 : 0);
    }

    void framing()
    {
        loggedIn();
        // A request split across two writes is answered once, after the line is complete.
        server.write("Client>Quor");
        QTest::qWait(50);
        server.write("vex IsBusy\n");
        QCOMPARE(server.line(), QByteArray("Quorvex>Client @IsBusy 0"));
        // Three requests in one write, one ending in CR LF, give three answers in order and
        // nothing more.
        server.write("A>Quorvex IsBusy\nB>Quorvex IsBusy\r\nC>Quorvex IsBusy\n");
        QCOMPARE(server.line(), QByteArray("Quorvex>A @IsBusy 0"));
        QCOMPARE(server.line(), QByteArray("Quorvex>B @IsBusy 0"));
        QCOMPARE(server.line(), QByteArray("Quorvex>C @IsBusy 0"));
        QVERIFY(!server.waitLine(100));
    }

    void busyAndEvents()
    {
        loggedIn();
        stars->setBusy(true);
        // Repeating the same busy value sends only one ChangedIsBusy notice.
        stars->setBusy(true);
        QCOMPARE(server.line(), QByteArray("Quorvex>System _ChangedIsBusy 1"));
        server.write("Client>Quorvex IsBusy\n");
        QCOMPARE(server.line(), QByteArray("Quorvex>Client @IsBusy 1"));

        QSignalSpy sent(stars.get(), &Stars::sendingEventToStars);
        // Line feeds and carriage returns become blanks, and characters outside Latin-1 become
        // '?', so the event travels as one Latin-1 line.
        stars->sendEvent(QString(), "SavedImage a\nb\r\u00e9\u4e00.png");
        QCOMPARE(server.line(), QByteArray("Quorvex>System _SavedImage a b \xe9?.png"));
        QCOMPARE(sent.size(), 1);
        // The first argument is the node's channel, giving Quorvex.ch as the source.
        stars->sendCmdV("ch", "Other", "Cmd", "v");
        stars->sendCmd(QString(), "Other.x", "Cmd");
        QCOMPARE(server.line(), QByteArray("Quorvex.ch>Other Cmd v"));
        QCOMPARE(server.line(), QByteArray("Quorvex>Other.x Cmd"));
    }

    void notConnected()
    {
        Stars s;
        s.nameOnStarsLE->setText("Quorvex");
        QSignalSpy sent(&s, &Stars::sendingEventToStars);
        s.sendEvent(QString(), "SavedImage a.png");
        QCOMPARE(sent.size(), 1);
        // With no link the event is not written; the signal carries a not-ready message holding
        // the line that would have been sent.
        QCOMPARE(sent[0][0].toString(), QString("Stars is not ready (Quorvex>System _SavedImage a.png)"));
        // Busy changes while not connected are still remembered.
        s.setBusy(true);
        QVERIFY(s.busy());
    }

    // A server that never ends its line cannot make the node buffer without bound.
    void overlongLine()
    {
        loggedIn();
        // Up to seventeen 1 MiB chunks without a line feed; the loop stops early once the node has
        // dropped the link.
        const QByteArray chunk(1 << 20, 'x');
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("longer than"));
        for (int i = 0; i < 17 && server.peer->state() == QAbstractSocket::ConnectedState; ++i)
            server.write(chunk);
        // A long deadline, because the node must take in many megabytes before its limit is
        // reached.
        QVERIFY(server.waitDisconnected(20000));
        QTRY_COMPARE(state(), 0);
    }

    // A server that floods requests and never reads the answers cannot make the node keep
    // them without bound: the link goes, with a word on the debug output.
    void serverThatNeverReads()
    {
        loggedIn();
        // A small read buffer keeps the fake server from draining the node's answers, so they pile
        // up unsent on the node.
        server.peer->setReadBufferSize(1024); // the test reads nothing, nor does Qt for it
        QByteArray chunk;
        for (int i = 0; i < 10000; ++i)
            chunk += "Client>Quorvex Hello\n";
        captured.clear();
        const QtMessageHandler old = qInstallMessageHandler(captureMessages);
        QDeadlineTimer limit(60000);
        qint64 mostUnsent = 0;
        for (int i = 0; i < 400 && stars->isConnected() && !limit.hasExpired(); ++i) {
            server.write(chunk);
            QTest::qWait(1);
            // The largest backlog seen must never exceed StarsWire::MaxUnsentBytes before the node
            // gives up.
            mostUnsent = std::max(mostUnsent, stars->tcpSocket()->bytesToWrite());
        }
        const bool gone = QTest::qWaitFor([this] { return state() == 0; }, 20000);
        qInstallMessageHandler(old);
        QVERIFY(gone);
        QVERIFY(mostUnsent <= StarsWire::MaxUnsentBytes);
        // Exactly one debug line about the server not reading, however many writes followed.
        QCOMPARE(captured.filter("does not read").size(), 1);
    }

    void history()
    {
        QTemporaryDir work;
        const QString old = QDir::currentPath();
        // The history file is written in the current directory, so the test works in a scratch
        // directory and restores the old one at the end.
        QVERIFY(QDir::setCurrent(work.path()));
        Stars s;
        s.hostLE->setText("host1");
        emit s.hostLE->editingFinished();
        // A second editingFinished with the same host adds no line, as the expected file shows.
        emit s.hostLE->editingFinished();
        s.portLE->setText("7000");
        emit s.portLE->editingFinished();
        s.hostLE->setText("host2");
        emit s.hostLE->editingFinished();
        QFile f("SSVHistory.dat");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Entries are tagged A for a host or P for a port and appended in edit order.
        QCOMPARE(f.readAll(), QByteArray("A: host1\nP: 7000\nA: host2\n"));
        f.close();
        s.hostLE->clear();
        s.portLE->clear();
        // showHistory restores the latest host and the latest port from the file.
        s.showHistory();
        QCOMPARE(s.hostLE->text(), QString("host2"));
        QCOMPARE(s.portLE->text(), QString("7000"));
        QDir::setCurrent(old);
    }

    // Closing with the server still connected: the socket goes with the node, and its
    // last "disconnected" reaches nothing that is gone.
    void teardownConnected()
    {
        loggedIn();
        // Gone at once: deferred deletion would never run once the event loop has ended.
        QPointer<QTcpSocket> socket = stars->tcpSocket();
        QPointer<ConnectStat> state = stars->connectionState();
        stars.reset();
        QVERIFY(socket.isNull() && state.isNull());
        // The peer sees the close after the node is gone, and the short wait lets any leftover
        // events run while nothing of the node remains.
        QVERIFY(server.waitDisconnected());
        QTest::qWait(20);
    }
};

QTEST_MAIN(TestStars)
#include "tst_stars.moc"
