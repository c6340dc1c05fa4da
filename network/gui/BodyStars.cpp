#include "imaging/TiffData.h"
#include "mainwindow/Body.h"

// Announces on an empty channel; the link drops it when it is not logged in.
void Body::sendStarsEvent(const QString &event)
{
    stars.sendEvent(QString(), event);
}

// The spectrum under the cursor, with a header naming the data and the position, goes out
// as a Stars event (line ends as "|") and, unchanged, to the TCP peer.
void Body::sendXafsDataToStars(QByteArray spectrumText)
{
    auto firstName = [](const QList<TiffData *> &stack) {
        return stack.isEmpty() || !stack.first() ? QStringLiteral("--") : stack.first()->fileName;
    };
    QByteArray block;
    auto headerLine = [&block](const char *name, const QString &value) {
        block += name;
        block += value.toUtf8();
        block += '\n';
    };
    headerLine("# I1      : ", firstName(i1Frames));
    headerLine("# I0      : ", firstName(i0Frames));
    headerLine("# Point x : ", QString::number(curX));
    headerLine("# Point y : ", QString::number(curY));
    headerLine("# Bin W   : ", QString::number(viewBinW()));
    headerLine("# Bin H   : ", QString::number(viewBinH()));
    headerLine("# View Bin W      : ", QString::number(viewBinW()));
    headerLine("# View Bin H      : ", QString::number(viewBinH()));
    headerLine("# Analyze Bin W   : ", QString::number(analyzeBinW()));
    headerLine("# Analyze Bin H   : ", QString::number(analyzeBinH()));
    block += spectrumText;
    block += "---\n";

    if (useStars) {
        QString text = QStringLiteral("%1 %2").arg(QStringLiteral("SendXafsData"), QString::fromUtf8(block));
        text.replace(QLatin1Char('\n'), QLatin1Char('|'));
        stars.sendEvent(QString(), text);
    }
    if (client.useTcp)
        client.send(block);
}
