/*
 * Runs the node's link to the Stars server. It connects to the host and port typed in, answers the
 * server's challenge with a line of the key file, waits for the "Ok:" verdict and then answers or
 * passes on the messages that arrive. The login step is the ConnectStat state: 0 before the
 * challenge, 1 after it and 2 once accepted; handleLine routes each received line by that state.
 * Outgoing text goes through sendLine and writeToLink, which bound the unsent bytes, while refused
 * and pending belong to the current attempt.
 */
#include "network/gui/Stars.h"
#include "core/SafeSave.h"
#include "network/StarsWire.h"
#include "network/gui/ConnectStat.h"
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTextStream>

Stars::Stars(QWidget *parent) : QFrame(parent)
{
    setupUi(this);
    logSendingMsg = false;
    // Ids 0 to 2 are the cases dispatch answers itself; any other command is passed on by signal.
    cmdTable.add(0, QStringLiteral("Hello"), QStringLiteral("Answer greeting message"));
    cmdTable.add(1, QStringLiteral("Help"), QStringLiteral("Show help message"));
    cmdTable.add(2, QStringLiteral("IsBusy"), QStringLiteral("Answer if Pexrund is busy"));

    connectStat = new ConnectStat;
    connectStat->setWidgets(statusL, connectB);
    connectStat->setStat(0);
    connect(connectStat, &ConnectStat::askConnect, this, &Stars::connectToStars);
    // Both requests go to connectToStars, which closes a logged-in link and otherwise starts a
    // connection.
    connect(connectStat, &ConnectStat::askDisconnect, this, &Stars::connectToStars);

    socket = new QTcpSocket;
    connect(socket, &QTcpSocket::connected, this, &Stars::connectedToStars);
    connect(socket, &QTcpSocket::disconnected, this, &Stars::disconnectedFromStars);
    connect(socket, &QTcpSocket::readyRead, this, &Stars::receive);
    connect(hostLE, &QLineEdit::editingFinished, this, &Stars::newHost);
    connect(portLE, &QLineEdit::editingFinished, this, &Stars::newPort);
    busyFlag = false;
}

// The socket says "disconnected" from its own destructor and deferred deletion never runs
// once the event loop has ended: cut it off from this object and delete it here.
Stars::~Stars()
{
    socket->disconnect(this);
    connectStat->disconnect(this);
    if (connectStat->stat() == 2)
        socket->close();
    delete socket;
    socket = nullptr;
    delete connectStat;
    connectStat = nullptr;
}

void Stars::say(const QString &msg, const QColor &c, bool verbose)
{
    // A huge received line goes to the signals whole but only its start to the debug output.
    constexpr int DebugMax = 1000;
    qDebug().noquote() << (msg.size() > DebugMax ? msg.left(DebugMax) + QStringLiteral("...") : msg);
    if (verbose)
        emit vlog(msg, c);
    else
        emit log(msg, c);
}

void Stars::connectToStars()
{
    if (connectStat->stat() == 2) {
        socket->close();
        return;
    }
    // A socket that is looking up, connecting, connected before login or still closing is left
    // alone, so a second click during the handshake does nothing.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        return;
    // A new attempt starts with no buffered bytes and the earlier refusal forgotten.
    pending.clear();
    refused = false;
    socket->connectToHost(hostLE->text(), StarsWire::portOf(portLE->text()), QIODevice::ReadWrite,
                          QAbstractSocket::AnyIPProtocol);
}

void Stars::closeConnection()
{
    socket->close();
}

void Stars::disconnectedFromStars()
{
    // Back to 0, so the first line of the next connection is taken as a challenge.
    connectStat->setStat(0);
    emit starsIsNotReady();
}

void Stars::receive()
{
    if (!linkUp()) {
        socket->readAll();
        return;
    }
    // Lines are found by index in one buffer, so a long line or many short ones cost no
    // repeated copying; only the unfinished tail is kept between calls.
    qsizetype from = pending.size();
    pending += socket->readAll();
    qsizetype start = 0;
    // A line is handled only while the link is up: after a refused login the lines still
    // buffered must not be taken as a new challenge.
    while (linkUp()) {
        const qsizetype nl = pending.indexOf('\n', from);
        if (nl < 0)
            break;
        // An oversized line stops the loop with its bytes kept; the size check below then aborts
        // the link.
        if (nl - start + 1 > StarsWire::MaxLineBytes)
            break;
        // The line is decoded with its line feed, which parse removes and the other handlers
        // ignore.
        const QString line = QString::fromUtf8(pending.constData() + start, nl - start + 1);
        start = from = nl + 1;
        handleLine(line);
    }
    if (!linkUp()) {
        pending.clear();
        return;
    }
    // Only the unfinished tail stays: with 10 bytes pending and a line feed at index 6, start is 7
    // and 3 bytes are kept.
    pending.remove(0, start);
    if (pending.size() > StarsWire::MaxLineBytes) {
        qDebug() << "Stars: a line longer than" << StarsWire::MaxLineBytes << "bytes; closing the link";
        pending.clear();
        socket->abort();
    }
}

// Qt keeps every unsent byte: a server that floods requests and never reads the answers
// would grow them without end, so past the bound the link is dropped.
bool Stars::writeToLink(const QByteArray &bytes)
{
    // With 10 bytes less than the bound unsent, a 20-byte write is refused and the link aborted.
    if (socket->bytesToWrite() + bytes.size() > StarsWire::MaxUnsentBytes) {
        qDebug() << "Stars: the server does not read;" << socket->bytesToWrite()
                 << "bytes unsent; closing the link";
        socket->abort();
        return false;
    }
    socket->write(bytes);
    return true;
}

// Lines are taken only from a live link that has not refused this node.
bool Stars::linkUp() const
{
    return !refused && socket->state() == QAbstractSocket::ConnectedState;
}

void Stars::handleLine(const QString &line)
{
    say(QStringLiteral("msg from stars[%1]").arg(line.simplified()), Qt::black, true);
    switch (connectStat->stat()) {
    case 0:
        // The state moves to 1 even when no key could be sent, so the next line is read as the
        // verdict.
        answerChallenge(line);
        connectStat->setStat(1);
        break;
    case 1:
        checkVerdict(line);
        break;
    case 2:
        dispatch(line);
        break;
    default:
        break;
    }
}

void Stars::answerChallenge(const QString &challenge)
{
    // The key file is read anew for each challenge and each line is simplified; a blank line still
    // counts as a key.
    keys.clear();
    const QString path = QFileInfo(keyFileLE->text()).absoluteFilePath();
    say(QStringLiteral("opening key file [%1]").arg(path));
    QFile f(keyFileLE->text());
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        QString l;
        while (in.readLineInto(&l))
            keys << l.simplified();
    } else {
        say(QStringLiteral("Can't open key file [%1]").arg(path));
    }
    if (keys.isEmpty()) {
        say(QStringLiteral("I have no key to exchange with Stars."));
        return;
    }
    const QString node = nameOnStarsLE->text();
    const int idx = StarsWire::keyIndex(challenge, int(keys.size()));
    QString reply = QStringLiteral("%1 %2").arg(node, keys.at(idx));
    reply.replace(QLatin1Char('\r'), QLatin1Char(' '));
    reply.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Name and key go out as Latin-1 on one line, with CR and LF already blanked.
    if (!writeToLink(reply.toLatin1() + '\n'))
        return;
    // The key itself never goes to any log.
    say(QStringLiteral("sending key [%1][index %2]").arg(node).arg(idx));
}

void Stars::checkVerdict(const QString &line)
{
    // The verdict must begin with "System>", this node's name and " Ok:"; any other line counts as
    // a refusal.
    if (line.startsWith(QStringLiteral("System>%1 Ok:").arg(nameOnStarsLE->text()))) {
        connectStat->setStat(2);
        emit starsIsReady();
        say(QStringLiteral("Connected To Stars"));
    } else {
        // refused makes linkUp false at once, so receive stops handling the lines still buffered.
        refused = true;
        socket->disconnectFromHost();
    }
}

void Stars::dispatch(const QString &line)
{
    AMsg msg;
    msg.parse(line);
    const int id = cmdTable.idOf(msg.command);
    if (!msg.ok)
        return;
    // Answers are passed on whole without a table lookup, so an "@Hello" reply never triggers the
    // greeting.
    if (msg.kind == AMsg::Answer) {
        emit anyAns(msg);
        return;
    }
    switch (id) {
    case 0:
        sendAns(msg, QStringLiteral("Hello! I am %1. Nice to meet you!").arg(nameOnStarsLE->text()));
        break;
    case 1:
        // Help alone lists the names; with a name it gives that command's description or an error.
        if (msg.params.isEmpty())
            sendAns(msg, QStringLiteral("Commands : ") + cmdTable.commandNames());
        else if (cmdTable.idOf(msg.firstParam) != StarsCmdTable::NoCommand)
            sendAns(msg, QStringLiteral(": ") + cmdTable.descriptionOf(msg.firstParam));
        else
            sendAns(msg, QStringLiteral("Er: Command [%1] not found.").arg(msg.firstParam));
        break;
    case 2:
        sendAns(msg, QStringLiteral("%1").arg(busyFlag ? 1 : 0));
        break;
    default:
        // Every other id, NoCommand included, is passed on by kind.
        if (msg.kind == AMsg::Request)
            emit anyAsk(msg);
        else if (msg.kind == AMsg::Event)
            emit anyEvent(msg);
        break;
    }
}

QString Stars::sendLine(const QString &node, const QString &ch, const QString &to, const QString &text)
{
    const QString line = StarsWire::line(node, ch, to, text);
    // When not logged in, or when the write is refused, nothing is written and the text returned
    // starts with "Stars is not ready", which the callers pass on in their signals.
    if (connectStat->stat() != 2)
        return QStringLiteral("Stars is not ready (") + line + QLatin1Char(')');
    if (!writeToLink(line.toLatin1() + '\n'))
        return QStringLiteral("Stars is not ready (") + line + QLatin1Char(')');
    if (logSendingMsg)
        say(QStringLiteral("---- Snd %1").arg(line), sendColor);
    return line;
}

QString Stars::sendFromMe(const QString &ch, const QString &to, const QString &text)
{
    return sendLine(nameOnStarsLE->text(), ch, to, text);
}

void Stars::sendAns(AMsg aMsg, QString ans)
{
    // The answer comes from the address the request went to and goes back to the full sender,
    // marked with "@": a "Hello" from "a.x" to "me" is answered "me>a.x @Hello ...".
    emit sendingAnsToStars(
        sendLine(aMsg.toNode, aMsg.toCh, aMsg.from, QStringLiteral("@%1 %2").arg(aMsg.command, ans)));
}

void Stars::sendEvent(QString fromCh, QString event)
{
    // Events are addressed to System and marked with "_".
    emit sendingEventToStars(sendFromMe(fromCh, QStringLiteral("System"), QLatin1Char('_') + event));
}

void Stars::sendCmdV(QString fromCh, QString to, QString cmd, QString val)
{
    // An empty value sends the bare command without a trailing blank.
    const QString text = val.isEmpty() ? cmd : cmd + QLatin1Char(' ') + val;
    emit sendingAskToStars(sendFromMe(fromCh, to, text));
}

void Stars::setBusy(bool f)
{
    // Sent only on a change, but the flag is set either way, so an event that could not be sent is
    // not tried again.
    if (f != busyFlag)
        sendEvent(QString(), QStringLiteral("ChangedIsBusy %1").arg(f ? 1 : 0));
    busyFlag = f;
}

bool Stars::isConnected()
{
    return connectStat->stat() == 2;
}

bool Stars::checkParamCount(const AMsg &msg, int n)
{
    if (msg.params.size() == n)
        return true;
    sendAns(msg, QStringLiteral("Er: Number of Params shuld be %1").arg(n));
    return false;
}

int Stars::checkParamCountMax(const AMsg &msg, int n)
{
    // Returns the count when it is within the bound; otherwise it answers with an error and
    // returns -1.
    if (msg.params.size() <= n)
        return int(msg.params.size());
    sendAns(msg, QStringLiteral("Er: Number of Params shuld be %1").arg(n));
    return -1;
}

int Stars::checkParamCountMin(const AMsg &msg, int n)
{
    if (msg.params.size() >= n)
        return int(msg.params.size());
    sendAns(msg, QStringLiteral("Er: Number of Params shuld be %1").arg(n));
    return -1;
}

void Stars::showHistory()
{
    QString host, port;
    // A file that cannot be read leaves both fields empty.
    StarsWire::readHistory(historyFileName(), host, port);
    hostLE->setText(host);
    portLE->setText(port);
}

void Stars::recordHistory(const QString &tag, const QString &value, bool host)
{
    QString lastHost, lastPort;
    StarsWire::readHistory(historyFileName(), lastHost, lastPort);
    // A value equal to the last one recorded for its tag is not written again, so finishing an
    // edit without a change adds no line.
    if (value == (host ? lastHost : lastPort))
        return;
    SafeSave::append(historyFileName(), (tag + QLatin1Char(' ') + value + QLatin1Char('\n')).toUtf8(), true);
}

void Stars::newHost()
{
    recordHistory(QStringLiteral("A:"), hostLE->text(), true);
}

void Stars::newPort()
{
    recordHistory(QStringLiteral("P:"), portLE->text(), false);
}
