/*
 * Cuts the bytes read from one connection into lines. An unfinished line is carried in partial
 * across calls, and a line that grows past MaxLineBytes is dropped.
 */
#include "network/TcpSocket.h"
#include <QDebug>
#include <QTcpSocket>
#include <utility>

QList<QByteArray> TcpSocket::readLines()
{
    QList<QByteArray> lines;
    const QByteArray data = socket->readAll();
    qsizetype from = 0;
    while (from < data.size()) {
        const qsizetype lf = data.indexOf('\n', from);
        const qsizetype end = lf < 0 ? data.size() : lf;
        if (!skipping) {
            // The bound counts the bytes already held plus this piece, so two segments of 600 KiB
            // and 500 KiB of one line together overflow the 1 MiB limit.
            if (partial.size() + (end - from) > MaxLineBytes) {
                qDebug() << "TcpServer : line of" << name << "longer than" << MaxLineBytes << "bytes dropped";
                partial.clear();
                skipping = true;
            } else {
                partial.append(data.constData() + from, end - from);
            }
        }
        if (lf < 0)
            break;
        if (!skipping)
            lines << std::exchange(partial, QByteArray());
        // A line feed also ends a skipped line, so the line after it is taken again.
        skipping = false;
        from = lf + 1;
    }
    return lines;
}
