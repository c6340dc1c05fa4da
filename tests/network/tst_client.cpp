/*
 * Checks the spectrum push client against a QTcpServer owned by the test. init points the
 * configuration at that listener before each test, so each Client built afterwards picks up
 * USE_TCP, TcpTarget_IP and TcpTarget_PORT when it is constructed. nextConnection and readUntil
 * advance the event loop in 5 ms steps until a connection or enough bytes arrive or the deadline
 * passes. The cases cover settings parsing, connection reuse and reconnection, discarding of bytes
 * sent back, a disabled or unreachable target, and destruction while connected.
 */
#include "core/ConfigParams.h"
#include "network/Client.h"
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QtTest>
#include <memory>

// The spectrum push to a TCP peer played by the test.
class TestClient : public QObject
{
    Q_OBJECT
    QTcpServer peer;

    // Returns null on timeout, which tests use to assert that no connection was made.
    static QTcpSocket *nextConnection(QTcpServer &s, int ms = 5000)
    {
        QDeadlineTimer d(ms);
        while (!s.hasPendingConnections() && !d.hasExpired())
            QTest::qWait(5);
        return s.nextPendingConnection();
    }
    static QByteArray readUntil(QTcpSocket *s, int size, int ms = 5000)
    {
        QByteArray got;
        QDeadlineTimer d(ms);
        while (got.size() < size && !d.hasExpired()) {
            QTest::qWait(5);
            got += s->readAll();
        }
        return got;
    }

  private slots:
    void init()
    {
        QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
        AuxConfig.set("TcpTarget_IP", "127.0.0.1", "127.0.0.1", QString());
        AuxConfig.set("TcpTarget_PORT", QString::number(peer.serverPort()), QString(), QString());
        AuxConfig.set("USE_TCP", "1", "1", QString());
    }
    void cleanup() { peer.close(); }

    void settings_data()
    {
        QTest::addColumn<QString>("useTcp");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("expectedPort");
        QTest::newRow("on") << "1"
                            << "6077" << true << 6077;
        QTest::newRow("off") << "0"
                             << "6077" << false << 6077;
        // Only the text "1" turns pushing on, and a port that is not a number gives 0.
        QTest::newRow("not a number") << "yes"
                                      << "x" << false << 0;
        // 65536 is one past the largest TCP port, so the port is reported as 0 while pushing stays
        // on.
        QTest::newRow("port out of range") << "1"
                                           << "65536" << true << 0;
    }
    void settings()
    {
        QFETCH(QString, useTcp);
        QFETCH(QString, port);
        QFETCH(bool, on);
        QFETCH(int, expectedPort);
        AuxConfig.set("USE_TCP", useTcp, useTcp, QString());
        AuxConfig.set("TcpTarget_PORT", port, port, QString());
        Client c;
        QCOMPARE(c.useTcp, on);
        QCOMPARE(c.port, expectedPort);
        QCOMPARE(c.host, QString("127.0.0.1"));
    }

    // Pushes share one connection; after the peer closed it the next push connects anew.
    void pushes()
    {
        Client c;
        // Both sends happen before the event loop runs, so the second block must queue behind the
        // first on the connection still being set up; 28 bytes is the two 14-byte blocks together.
        c.send("block one\n---\n");
        c.send("block two\n---\n");
        QTcpSocket *first = nextConnection(peer);
        QVERIFY(first);
        QCOMPARE(readUntil(first, 28), QByteArray("block one\n---\nblock two\n---\n"));
        // No second connection within 100 ms shows that both blocks shared one socket.
        QVERIFY(!nextConnection(peer, 100));

        first->disconnectFromHost();
        // The client must notice the close before the next send, so that the send opens a new
        // connection.
        QTRY_COMPARE(c.socket.state(), QAbstractSocket::UnconnectedState);
        c.send("block three\n---\n");
        QTcpSocket *second = nextConnection(peer);
        QVERIFY(second);
        // 16 bytes is block three with its terminator.
        QCOMPARE(readUntil(second, 16), QByteArray("block three\n---\n"));
    }

    // What the peer sends back is read and dropped.
    void peerTalksBack()
    {
        Client c;
        c.send("x");
        QTcpSocket *p = nextConnection(peer);
        QVERIFY(p);
        // A large reply; once the loop below sees it all handed off by the peer, zero bytes
        // available on the client shows it read and discarded them.
        p->write(QByteArray(256 * 1024, 'y'));
        QDeadlineTimer d(5000);
        while (p->bytesToWrite() > 0 && !d.hasExpired())
            QTest::qWait(5);
        QTest::qWait(100);
        QCOMPARE(c.socket.bytesAvailable(), 0);
    }

    void offOrNoPeer()
    {
        AuxConfig.set("USE_TCP", "0", "0", QString());
        {
            Client off;
            off.send("x");
            // With USE_TCP 0, a send must not even open a connection.
            QVERIFY(!nextConnection(peer, 100));
            QCOMPARE(off.socket.state(), QAbstractSocket::UnconnectedState);
        }
        AuxConfig.set("USE_TCP", "1", "1", QString());
        const quint16 closedPort = peer.serverPort();
        // With the listener closed, nothing accepts on that port, so the connect fails and the
        // socket ends unconnected with the block undelivered.
        peer.close();
        AuxConfig.set("TcpTarget_PORT", QString::number(closedPort), QString(), QString());
        Client c;
        c.send("dropped");
        QCOMPARE(c.socket.state(), QAbstractSocket::UnconnectedState);
    }

    // Going away with the peer still connected.
    void teardownConnected()
    {
        auto c = std::make_unique<Client>();
        c->send("x");
        QTcpSocket *p = nextConnection(peer);
        QVERIFY(p);
        // Destroying the client must close its connection, which the peer sees as a disconnect.
        c.reset();
        QTRY_COMPARE(p->state(), QAbstractSocket::UnconnectedState);
    }
};

QTEST_GUILESS_MAIN(TestClient)
#include "tst_client.moc"
