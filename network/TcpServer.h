#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;
class TcpSocket;

// The listening socket of the command port and its open connections; sends text to all.
class TcpServer : public QObject
{
    Q_OBJECT
  public:
    // Most connections open at once; further ones are closed as they come.
    static constexpr int MaxConnections = 32;

    explicit TcpServer(QObject *parent = nullptr);
    ~TcpServer() override;

    int indexOfSocket(const QTcpSocket *sc) const;
    int connectionCount() const { return int(sockets.size()); }
    // The port listened on; 0 when not listening.
    quint16 listeningPort() const { return server.isListening() ? server.serverPort() : 0; }

    bool useServer = true;
    int port = 6078;

  signals:
    void connectedASocket(QTcpSocket *sc);
    void disconnectedASocket(QTcpSocket *sc);

  public slots:
    virtual void sendAll(const QString &msg);
    virtual void readyRead0();
    virtual void readyRead(TcpSocket *qs);

  private slots:
    void newConnection();
    void disconnected();

  protected:
    QTcpServer server;
    QList<TcpSocket *> sockets;
};
