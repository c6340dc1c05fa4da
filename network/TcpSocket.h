#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class QTcpSocket;

// One open connection of the command port with the part of a line that has arrived so far.
class TcpSocket
{
  public:
    // Longest line taken, line feed not counted; a longer one is dropped whole.
    static constexpr qsizetype MaxLineBytes = 1 << 20;

    explicit TcpSocket(QTcpSocket *s) : socket(s) {}

    // Reads what has arrived and returns the lines it completed, in order, without their
    // line feeds. A line cut across TCP segments waits here for its line feed.
    QList<QByteArray> readLines();

    QTcpSocket *socket = nullptr;
    QString name; // set by the peer with "myName"

  private:
    QByteArray partial;
    bool skipping = false; // the line being received ran over MaxLineBytes
};
