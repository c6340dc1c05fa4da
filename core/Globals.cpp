/*
 * Sets the process-wide defaults at start-up and offers two helpers: a time-stamped debug line and
 * a lookup of key=value items in a byte header.
 */
#include "core/Globals.h"
#include "batch/BatchCmds.h"
#include "core/ColorMaps.h"
#include <QDateTime>
#include <QDebug>
#include <QImage>

QString BatchRoot;
QString DataRoot;
bool ShowAnalyzer2Button = false;
int DefaultImageFormat = QImage::Format_Grayscale8;
ColorBar *CurrentColorBar = nullptr;

void initGlobals()
{
    BatchRoot = QStringLiteral("C:/Data");
    DataRoot = QStringLiteral("C:/Data");
    ShowAnalyzer2Button = false;
    // Appends the nine curve colours; the grey and hot tables already exist.
    makeColorTables();
    CurrentColorBar = nullptr;
    // Before any configuration is read or batch line parsed.
    initBatchCmds();
}

void debugLog(const QString &text)
{
    qDebug() << text << QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd hh:mm:ss.zzz"));
}

QString headerValue(const QByteArray &header, const QString &key, char delimiter, const QString &def)
{
    const QByteArray k = key.toLatin1();
    // The first place the key appears anywhere in the header is used. Example: "gain=2;exp=10;"
    // with key "exp=" and ';' finds the key at 7, the value starting at 11 and ';' at 13, giving
    // "10".
    const qsizetype at = header.indexOf(k);
    if (at < 0)
        return def;
    const qsizetype valueStart = at + k.size();
    const qsizetype p = header.indexOf(delimiter, at);
    // A delimiter inside the key itself (p < valueStart) yields everything after the key.
    if (p >= valueStart)
        return QString::fromUtf8(header.mid(valueStart, p - valueStart));
    return QString::fromUtf8(header.mid(valueStart));
}
