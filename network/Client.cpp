#include "network/Client.h"
#include "core/ConfigParams.h"
#include "core/NumberText.h"
#include "network/StarsWire.h"
#include <QHostAddress>

Client::Client(QObject *parent) : QObject(parent)
{
    useTcp = NumberText::intOf(AuxConfig.value("USE_TCP", "1")) == 1;
    host = AuxConfig.value("TcpTarget_IP", QHostAddress(QHostAddress::LocalHost).toString());
    port = StarsWire::portOf(AuxConfig.value("TcpTarget_PORT", "6077"));
    connect(&socket, &QTcpSocket::readyRead, this, &Client::readData);
    connect(&socket, &QTcpSocket::disconnected, this, &Client::disconnected);
}

// The socket says "disconnected" from its own destructor, which runs after this body.
Client::~Client()
{
    socket.disconnect(this);
}

void Client::send(const QByteArray &data)
{
    if (!useTcp)
        return;
    const QAbstractSocket::SocketState s = socket.state();
    if (s != QAbstractSocket::ConnectedState && s != QAbstractSocket::ConnectingState &&
        s != QAbstractSocket::HostLookupState) {
        // A socket still closing after the peer left cannot connect again until it is reset.
        if (s != QAbstractSocket::UnconnectedState)
            socket.abort();
        socket.connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        if (!socket.waitForConnected(ConnectWaitMs)) {
            socket.close();
            return;
        }
    }
    socket.write(data);
}

// The peer is not expected to answer; whatever it sends is dropped so nothing piles up.
void Client::readData()
{
    socket.readAll();
}

void Client::disconnected()
{
    socket.close();
}
