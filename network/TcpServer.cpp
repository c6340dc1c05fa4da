/*
 * Listens on the configured command port and keeps one TcpSocket wrapper in sockets for each
 * accepted connection. readyRead0 maps a Qt signal back to its wrapper and calls the virtual
 * readyRead, which subclasses override to handle the lines. A disconnect takes the wrapper out of
 * the list before the Qt socket is deleted later, so lookups by pointer then fail instead of
 * reaching it. sendAll writes the same Latin-1 bytes to every connected socket.
 */
#include "network/TcpServer.h"
#include "core/ConfigParams.h"
#include "core/NumberText.h"
#include "network/TcpSocket.h"
#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>

TcpServer::TcpServer(QObject *parent) : QObject(parent)
{
    useServer = NumberText::intOf(AuxConfig.value(QStringLiteral("USE_SERVER"), QStringLiteral("1"))) == 1;
    port = NumberText::intOf(AuxConfig.value(QStringLiteral("TcpServer_PORT"), QStringLiteral("6078")));
    // A port out of range becomes 0, for which listen lets the system choose a free port.
    if (port < 0 || port > 65535)
        port = 0;
    connect(&server, &QTcpServer::newConnection, this, &TcpServer::newConnection);
    if (!useServer) {
        qDebug() << "TcpServer : command port off (USE_SERVER)";
        return;
    }
    // Every address: the peers that drive the program run on other hosts.
    if (server.listen(QHostAddress::Any, quint16(port)))
        qDebug() << "TcpServer : listening on port" << server.serverPort();
    else
        qDebug() << "TcpServer : cannot listen on port" << port << ":" << server.errorString();
}

// The sockets are children of the listening server and would go with it, telling this
// half-destroyed object that they disconnect; they are cut loose and deleted first.
TcpServer::~TcpServer()
{
    server.close();
    for (TcpSocket *s : std::as_const(sockets)) {
        disconnect(s->socket, nullptr, this, nullptr);
        delete s->socket;
        delete s;
    }
    sockets.clear();
}

int TcpServer::indexOfSocket(const QTcpSocket *sc) const
{
    for (int i = 0; i < sockets.size(); ++i)
        if (sockets.at(i)->socket == sc)
            return i;
    return -1;
}

void TcpServer::newConnection()
{
    QTcpSocket *sc = server.nextPendingConnection();
    if (!sc)
        return;
    // Only wrappers still in the list count, so a connection that has gone frees its place.
    if (sockets.size() >= MaxConnections) {
        qDebug() << "TcpServer : already" << MaxConnections << "connections, closing the one from"
                 << sc->peerAddress().toString();
        sc->close();
        sc->deleteLater();
        return;
    }
    // The wrapper holds the Qt socket without owning it; the destructor and disconnected delete
    // the two separately.
    auto *s = new TcpSocket(sc);
    connect(sc, &QTcpSocket::readyRead, this, &TcpServer::readyRead0);
    connect(sc, &QTcpSocket::disconnected, this, &TcpServer::disconnected);
    // Emitted before the append, so a handler of connectedASocket does not yet find this socket
    // through indexOfSocket.
    emit connectedASocket(sc);
    sockets.append(s);
}

void TcpServer::disconnected()
{
    // A sender not in the list, for example one already removed, is ignored, so a second
    // disconnected signal does nothing.
    const int i = indexOfSocket(qobject_cast<QTcpSocket *>(sender()));
    if (i < 0)
        return;
    TcpSocket *s = sockets.takeAt(i);
    qDebug() << "tcpServer : disconnecting" << s->name;
    emit disconnectedASocket(s->socket);
    disconnect(s->socket, nullptr, this, nullptr);
    // deleteLater because this slot runs inside a signal of that very socket.
    s->socket->deleteLater();
    delete s;
}

void TcpServer::readyRead0()
{
    const int i = indexOfSocket(qobject_cast<QTcpSocket *>(sender()));
    if (i >= 0)
        readyRead(sockets.at(i));
}

void TcpServer::readyRead(TcpSocket *qs)
{
    for (const QByteArray &line : qs->readLines())
        qDebug() << "TcpServer ::" << line;
}

void TcpServer::sendAll(const QString &msg)
{
    // toLatin1 turns characters outside Latin-1 into "?".
    const QByteArray bytes = msg.toLatin1();
    for (TcpSocket *s : std::as_const(sockets))
        if (s->socket->state() == QAbstractSocket::ConnectedState)
            s->socket->write(bytes);
}
