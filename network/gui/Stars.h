#pragma once
#include "network/AMsg.h"
#include "network/StarsCmdTable.h"
#include "ui_Stars.h"
#include <QColor>
#include <QFrame>
#include <QStringList>

class ConnectStat;
class QTcpSocket;

// One node of a Stars message network: logs in with a key from the key file, answers the
// built-in commands and sends answers, events and requests. The four line edits of the form
// are its settings.
class Stars : public QFrame, public Ui_Stars
{
    Q_OBJECT
  public:
    explicit Stars(QWidget *parent = nullptr);
    ~Stars() override;

    QString sendLine(const QString &node, const QString &ch, const QString &to, const QString &text);
    QString sendFromMe(const QString &ch, const QString &to, const QString &text);
    bool checkParamCount(const AMsg &msg, int n);
    int checkParamCountMax(const AMsg &msg, int n);
    int checkParamCountMin(const AMsg &msg, int n);
    void showHistory();
    const StarsCmdTable &commands() const { return cmdTable; }
    ConnectStat *connectionState() const { return connectStat; }
    QTcpSocket *tcpSocket() const { return socket; }

    static QString historyFileName() { return QStringLiteral("SSVHistory.dat"); }

  signals:
    void starsIsReady();
    void starsIsNotReady();
    void anyAns(AMsg amsg);
    void anyEvent(AMsg amsg);
    void anyAsk(AMsg amsg);
    void anyMsg(AMsg amsg);
    void notice(QString msg, int timeout = 2000, bool warn = false);
    void log(QString msg, QColor c = Qt::black);
    void vlog(QString msg, QColor c = Qt::black);
    void sendingAnsToStars(QString ans);
    void sendingEventToStars(QString msg);
    void sendingAskToStars(QString msg);

  public slots:
    void connectToStars();
    void closeConnection();
    void connectedToStars() {}
    void disconnectedFromStars();
    void receive();
    void newHost();
    void newPort();
    void sendAns(AMsg aMsg, QString ans);
    void sendOk(AMsg aMsg) { sendAns(aMsg, QStringLiteral("Ok:")); }
    void sendEvent(QString fromCh, QString event);
    void sendCmd(QString fromCh, QString to, QString cmd) { sendCmdV(fromCh, to, cmd, QString()); }
    void sendCmdV(QString fromCh, QString to, QString cmd, QString val);
    void setBusy(bool f);
    bool busy() { return busyFlag; }
    void setLogSendingMsg(bool f) { logSendingMsg = f; }
    bool isConnected();

  private:
    void say(const QString &msg, const QColor &c = Qt::black, bool verbose = false);
    bool linkUp() const;
    // Writes to the server unless too much is waiting already; then drops the link.
    bool writeToLink(const QByteArray &bytes);
    void handleLine(const QString &line);
    void answerChallenge(const QString &challenge);
    void checkVerdict(const QString &line);
    void dispatch(const QString &line);
    void recordHistory(const QString &tag, const QString &value, bool host);

    QTcpSocket *socket = nullptr;
    ConnectStat *connectStat = nullptr;
    QByteArray pending;   // received bytes not yet ending in a line feed
    bool refused = false; // the server turned the login down; set until the next connection
    QStringList keys;
    bool busyFlag = false;
    StarsCmdTable cmdTable;
    bool logSendingMsg = false;
    QColor sendColor{0, 200, 120};
};
