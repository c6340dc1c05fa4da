#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

// Pushes blocks of bytes to one fixed TCP peer ("TcpTarget_IP", "TcpTarget_PORT"), keeping
// the connection open between pushes and opening it again after the peer closed it.
class Client : public QObject
{
    Q_OBJECT
  public:
    explicit Client(QObject *parent = nullptr);
    ~Client() override;

    // Blocks for at most this long while a connection comes up.
    static constexpr int ConnectWaitMs = 5000;

    void send(const QByteArray &data);

    bool useTcp = true;
    QString host;
    int port = 0;
    QTcpSocket socket;

  public slots:
    void readData();
    void disconnected();
};
