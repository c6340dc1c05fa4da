/*
 * Holds the link state and mirrors it on an optional label and button. setStat repaints both, and
 * a click asks to connect only from state 0.
 */
#include "network/gui/ConnectStat.h"
#include <QAbstractButton>
#include <QLabel>

void ConnectStat::setWidgets(QLabel *label, QAbstractButton *b)
{
    statusLabel = label;
    button = b;
    // With a null button no connection is made, so connectBClicked then runs only when called
    // directly.
    if (button)
        connect(button, &QAbstractButton::clicked, this, &ConnectStat::connectBClicked);
}

void ConnectStat::setStat(int s)
{
    // The state is stored before the switch, so an unknown value is kept even though the widgets
    // are not repainted.
    state = s;
    QString text, style, bText, bStyle;
    switch (s) {
    case 0:
        text = tr("Disconnected");
        style = QStringLiteral("background-color: rgb(176, 192, 192);");
        bText = tr("Connect");
        bStyle = QStringLiteral("background-color: rgb(96, 255, 181);");
        break;
    case 1:
        text = tr("Connecting");
        style = QStringLiteral("background-color: rgb(255, 243, 162);");
        bText = tr("Connecting");
        bStyle = QStringLiteral("background-color: rgb(240, 240, 240);");
        break;
    case 2:
        text = tr("Connected");
        style = QStringLiteral("background-color: rgb(211, 255, 241);");
        bText = tr("Disconnect");
        bStyle = QStringLiteral("background-color: rgb(255, 255, 128);");
        break;
    default:
        return;
    }
    if (statusLabel) {
        statusLabel->setText(text);
        statusLabel->setStyleSheet(style);
    }
    if (button) {
        button->setText(bText);
        button->setStyleSheet(bStyle);
    }
}

void ConnectStat::connectBClicked()
{
    // Connecting counts like connected, so a click while connecting asks to disconnect.
    if (state != 0)
        emit askDisconnect();
    else
        emit askConnect();
}
