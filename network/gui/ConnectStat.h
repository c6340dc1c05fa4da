#pragma once
#include <QObject>

class QAbstractButton;
class QLabel;

// Connection state of the Stars link (0 disconnected, 1 connecting, 2 connected), shown on a
// status label and a connect button when those are set.
class ConnectStat : public QObject
{
    Q_OBJECT
  public:
    explicit ConnectStat(QObject *parent = nullptr) : QObject(parent) {}

    void setWidgets(QLabel *label, QAbstractButton *b);
    void setStat(int s);
    int stat() const { return state; }

  signals:
    void askConnect();
    void askDisconnect();

  public slots:
    void connectBClicked();

  private:
    int state = 0;
    QLabel *statusLabel = nullptr;
    QAbstractButton *button = nullptr;
};
