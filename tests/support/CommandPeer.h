#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QtTest>

// A peer of the command port on loopback: writes lines and keeps all it receives. It never
// blocks the event loop, so the server in the same thread goes on serving.
class CommandPeer : public QObject
{
    Q_OBJECT
  public:
    explicit CommandPeer(quint16 port)
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] {
            received += socket.readAll();
            emit got();
        });
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    }
    bool connected(int ms = 5000)
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, ms);
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    bool waitFor(const QByteArray &text, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return received.contains(text); }, ms);
    }

    QTcpSocket socket;
    QByteArray received;

  signals:
    void got();
};
