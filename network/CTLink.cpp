#include "network/CTLink.h"
#include "batch/CmdLine.h"
#include "core/TextItems.h"
#include "network/TcpSocket.h"
#include <QTcpSocket>

CTLink::CTLink(QObject *parent) : TcpServer(parent) {}

void CTLink::sendBusy(bool busy)
{
    sendAll(QStringLiteral("IsBusy %1\n").arg(busy ? 1 : 0));
}

void CTLink::readyRead(TcpSocket *s)
{
    const QTcpSocket *sc = s->socket;
    for (const QByteArray &bytes : s->readLines()) {
        // The peer may have gone while earlier lines were handled.
        if (indexOfSocket(sc) < 0)
            return;
        const CmdLine cmd(QString::fromUtf8(bytes.simplified()));
        const CmdLine wordOnly(cmd.word);
        if (!isCtrlCmd(wordOnly) && !isExCmd(wordOnly)) {
            if (cmd.word == QLatin1String("myName"))
                s->name = cmd.firstArg();
            continue;
        }
        // The line as parsed: simplified, a comment cut off (the blank before "#" stays).
        QString line = cmd.simplified;
        // A continuation mark would join the line with the one forwarded after it.
        while (cutContinuation(line)) {
        }
        QStringList lines;
        switch (exCmdId(wordOnly)) {
        case LOAD_I1_FILES:
        case LOAD_I1_FILES_OF_PATTERN:
            lines << QStringLiteral("select_disp_image 0") << line;
            break;
        case ANALYZER_EXEC_2DA:
            lines << line << QStringLiteral("select_disp_image 3");
            break;
        default:
            continue;
        }
        lastCmd = cmd.word;
        forwarded.append(lines);
        sendBusy(true);
        emit askBatchExecRaw(lines);
    }
}

// Work is counted per forwarded list (batchListDone): a single completion does not tell
// whose command it ends, nor does one ever come for a list dropped by Stop.
void CTLink::finishBatchExecSlot(int id)
{
    Q_UNUSED(id);
}

void CTLink::batchListDone(const QStringList &list)
{
    if (forwarded.isEmpty())
        return;
    QStringList lines = list;
    if (!lines.isEmpty() && lines.last() == QLatin1String(":end"))
        lines.removeLast();
    const qsizetype i = forwarded.indexOf(lines);
    if (i < 0)
        return;
    forwarded.removeAt(i);
    if (forwarded.isEmpty())
        sendAll(QStringLiteral("IsBusy 0 %1\n").arg(lastCmd));
}
