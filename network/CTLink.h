#pragma once
#include "batch/BatchCmds.h"
#include "network/TcpServer.h"
#include <QList>
#include <QStringList>

// The command port: forwards the peers' loads and 2-D runs into the batch and tells every
// peer when that work starts ("IsBusy 1") and when all of it is done ("IsBusy 0 <word>").
class CTLink : public TcpServer
{
    Q_OBJECT
  public:
    explicit CTLink(QObject *parent = nullptr);

    void sendBusy(bool busy);
    // Forwarded lists the batch has not finished or dropped yet.
    int pendingLists() const { return int(forwarded.size()); }
    QString lastCommand() const { return lastCmd; }

  signals:
    void askBatchExecRaw(QStringList cmds);
    void askBatchExec(EX_CMD_ID id, QString params);

  public slots:
    void readyRead(TcpSocket *s) override;
    void finishBatchExecSlot(int id);
    // The dispatcher's notice that a list ended or was dropped by Stop.
    void batchListDone(const QStringList &list);

  private:
    QList<QStringList> forwarded;
    QString lastCmd;
};
