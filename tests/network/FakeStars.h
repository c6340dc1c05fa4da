#pragma once
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// A Stars server played by the test: listens on loopback at a port the system chooses and
// talks to the one node that connects.
struct FakeStars {
    QTcpServer server;
    QTcpSocket *peer = nullptr;

    bool listen() { return server.listen(QHostAddress::LocalHost, 0); }
    QString port() const { return QString::number(server.serverPort()); }

    bool accept(int ms = 5000)
    {
        QDeadlineTimer d(ms);
        while (!server.hasPendingConnections() && !d.hasExpired())
            QTest::qWait(5);
        peer = server.nextPendingConnection();
        return peer != nullptr;
    }

    bool waitLine(int ms = 5000)
    {
        QDeadlineTimer d(ms);
        while (peer && !peer->canReadLine() && !d.hasExpired())
            QTest::qWait(5);
        return peer && peer->canReadLine();
    }

    // The next line without its line feed; empty when none came.
    QByteArray line(int ms = 5000)
    {
        if (!waitLine(ms))
            return QByteArray();
        QByteArray l = peer->readLine();
        l.chop(1);
        return l;
    }

    void write(const QByteArray &bytes)
    {
        peer->write(bytes);
        peer->flush();
    }

    bool waitDisconnected(int ms = 5000)
    {
        QDeadlineTimer d(ms);
        while (peer && peer->state() == QAbstractSocket::ConnectedState && !d.hasExpired())
            QTest::qWait(5);
        return !peer || peer->state() != QAbstractSocket::ConnectedState;
    }

    // Challenge, key reply and acceptance for the node; returns the key reply line.
    QByteArray login(const QByteArray &node, const QByteArray &challenge = "0")
    {
        if (!peer && !accept())
            return QByteArray();
        write(challenge + "\n");
        const QByteArray reply = line();
        write("System>" + node + " Ok: welcome\n");
        return reply;
    }
};
