/*
 * Reads configuration files line by line into the inherited ParamStore and follows INCLUDE lines
 * recursively. readFile keeps a stack of the canonical paths being read, so an INCLUDE cycle is
 * stopped. It skips lines that are too long or hold NUL bytes and drops comments and blank lines.
 * It then splits each remaining line into key and value. setAndSave stores an entry and appends it
 * as one line to the file named by configPath.
 */
#include "core/ConfigParams.h"
#include "core/SafeSave.h"
#include "core/TextItems.h"
#include <QDebug>
#include <QFile>
#include <QFileInfo>

ConfigParams MainConfig;
ConfigParams AuxConfig;

namespace
{
// Configuration lines are short; anything longer is not a configuration line.
constexpr qint64 MaxLineBytes = 64 * 1024;

// Drops the rest of a line that did not fit into one read.
void skipRestOfLine(QFile &f)
{
    // Reads one chunk after another until a chunk ends the line or nothing more comes.
    while (!f.atEnd()) {
        const QByteArray part = f.readLine(MaxLineBytes);
        if (part.isEmpty() || part.endsWith('\n'))
            return;
    }
}
} // namespace

void ConfigParams::init(int argc, char **argv, bool readNow, const QString &defaultPath,
                        const QStringList &optionNames)
{
    parseArgs(argc, argv);
    // Cleared so that, when nothing is read (readNow false or an empty path), setAndSave has no
    // file to append to.
    configPath.clear();
    QString p = defaultPath;
    for (const QString &name : optionNames)
        p = value(name, p);
    if (readNow && !p.isEmpty())
        readFile(p);
}

bool ConfigParams::readFile(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && readingFiles.contains(canonical)) {
        qDebug().noquote()
            << QStringLiteral("Config file %1 is already being read: INCLUDE skipped").arg(path);
        return false;
    }
    // configPath ends as the last file opened, an included one too; a failed open below clears it.
    configPath = path;
    QFile f(path);
    // Only regular files: a folder cannot be read and a device such as /dev/zero never ends.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << QStringLiteral("Can't open config file : ") + path;
        configPath.clear();
        return false;
    }
    readingFiles << canonical;
    int lineNo = 0;
    while (!f.atEnd()) {
        QByteArray raw = f.readLine(MaxLineBytes);
        ++lineNo;
        if (raw.isEmpty() && f.error() != QFileDevice::NoError) {
            qDebug().noquote() << QStringLiteral("Config file %1: read error at line %2: %3")
                                      .arg(path)
                                      .arg(lineNo)
                                      .arg(f.errorString());
            break;
        }
        // A chunk that has no line end and is not at the end of the file was cut at MaxLineBytes;
        // the last line of a file may lack its newline and is still read.
        if (!raw.endsWith('\n') && !f.atEnd()) {
            qDebug().noquote()
                << QStringLiteral("Config file %1: line %2 is too long, skipped").arg(path).arg(lineNo);
            skipRestOfLine(f);
            continue;
        }
        if (raw.contains('\0')) {
            qDebug().noquote()
                << QStringLiteral("Config file %1: line %2 holds binary data, skipped").arg(path).arg(lineNo);
            continue;
        }
        // Strips LF and CR alike, so Unix and Windows line ends read the same.
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString line = stripComment(QString::fromUtf8(raw));
        if (isBlankOrComment(line))
            continue;
        rawLines << line;
        QString key, val;
        // The key is the first item and val is the item after it; the whole rest after the key is
        // passed to set as the attribute.
        const QString rest = takeFirstItem(line, key);
        takeFirstItem(rest, val);
        if (key.toUpper() == QLatin1String("INCLUDE"))
            readFile(val);
        else
            set(key, val, rest, QString());
    }
    // Pops this file once it is read, also after a read error, so the same file can be included
    // again later, just not from within itself.
    readingFiles.removeLast();
    return true;
}

bool ConfigParams::setAndSave(const QString &key, const QString &value, const QString &attribute,
                              const QString &comment)
{
    set(key, value, attribute, comment);
    if (configPath.isEmpty())
        return false;
    // A line break inside a field would split the entry into lines that read back differently.
    auto oneLine = [](QString s) {
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    };
    // Example: key gain, value 2, attribute x and comment set give "gain<TAB>2 x<TAB> # set" and a
    // newline.
    const QByteArray line = QStringLiteral("%1\t%2 %3\t # %4\n")
                                .arg(oneLine(key), oneLine(value), oneLine(attribute), oneLine(comment))
                                .toUtf8();
    if (!SafeSave::append(configPath, line)) {
        qDebug().noquote() << QStringLiteral("Failed to write config file : ") + configPath;
        return false;
    }
    return true;
}
