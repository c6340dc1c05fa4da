/*
 * Each save runs construct, open, write into file, then commit or fail. report and a successful
 * commit set done, after which fail and commit return false without another message. The one-call
 * helpers wrap that sequence on a local SafeSave, and failedSaves counts every report.
 */
#include "core/SafeSave.h"
#include "core/TextItems.h"
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTextStream>
#include <atomic>

namespace
{
// Atomic, so saves running on several threads count without a data race.
std::atomic<int> failedSaves{0};
}

SafeSave::SafeSave(const QString &fileName) : file(fileName) {}

bool SafeSave::nameAllowed(const QString &fileName)
{
    return SafeSave(fileName).usableName();
}

bool SafeSave::usableName()
{
    // The system takes a name up to its first NUL: the file would go elsewhere than asked.
    if (hasControlChars(file.fileName()))
        return report(QStringLiteral("the name holds a control character"));
    return true;
}

bool SafeSave::open(bool text)
{
    if (!usableName())
        return false;
    const QIODevice::OpenMode mode = text ? QIODevice::WriteOnly | QIODevice::Text : QIODevice::WriteOnly;
    if (!file.open(mode))
        return fail(file.errorString());
    return true;
}

bool SafeSave::report(const QString &reason)
{
    done = true;
    ++failedSaves;
    qDebug().noquote() << QStringLiteral("Can not write ") + escapeControlChars(file.fileName()) +
                              QStringLiteral(" : ") + reason;
    return false;
}

bool SafeSave::fail(const QString &reason)
{
    // Already reported: no second message and no second count.
    if (done)
        return false;
    const QString why = file.error() != QFileDevice::NoError ? file.errorString() : reason;
    // Discards the temporary file, so the old file stays in place.
    file.cancelWriting();
    return report(why);
}

bool SafeSave::commit()
{
    if (done)
        return false;
    if (!file.isOpen())
        return fail(QStringLiteral("not open"));
    // A small file sits in the device's buffer until here; on a full disk only this flush
    // fails, and commit() alone would rename the empty temporary file over the old one.
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // commit() discards the temporary file itself when it fails.
    if (!file.commit() || file.error() != QFileDevice::NoError)
        return report(file.errorString());
    done = true;
    return true;
}

bool SafeSave::commit(QTextStream &out)
{
    // Pushes what the stream still buffers into the device before its status is read.
    out.flush();
    if (out.status() != QTextStream::Ok)
        return fail(QStringLiteral("the text could not be written"));
    return commit();
}

bool SafeSave::bytes(const QString &fileName, const QByteArray &data, bool text)
{
    SafeSave s(fileName);
    if (!s.open(text))
        return false;
    // Any byte count other than data.size(), including -1 on error, gives up the save.
    if (s.file.write(data) != data.size())
        return s.fail(QStringLiteral("short write"));
    return s.commit();
}

bool SafeSave::append(const QString &fileName, const QByteArray &data, bool text)
{
    // Checked first, so a bad name is reported before the old file is read.
    if (!nameAllowed(fileName))
        return false;
    // A missing file leaves all empty, so the result holds data alone. A file that exists but
    // cannot be read is reported as a failed save without being touched.
    QByteArray all;
    QFile old(fileName);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return SafeSave(fileName).report(old.errorString());
        all = old.readAll();
    }
    return bytes(fileName, all + data, text);
}

bool SafeSave::text(const QString &fileName, const std::function<void(QTextStream &)> &fill)
{
    SafeSave s(fileName);
    if (!s.open(true))
        return false;
    QTextStream out(&s.file);
    fill(out);
    return s.commit(out);
}

bool SafeSave::image(const QString &fileName, const QImage &img, const QByteArray &format)
{
    SafeSave s(fileName);
    if (!s.usableName())
        return false;
    // Checked before open, so a null image leaves no temporary file behind.
    if (img.isNull())
        return s.report(QStringLiteral("no image"));
    if (!s.open())
        return false;
    // Example: "Plot.PNG" with no format given yields "png".
    const QByteArray f = format.isEmpty() ? QFileInfo(fileName).suffix().toLower().toLatin1() : format;
    QImageWriter writer(&s.file, f);
    if (!writer.write(img))
        return s.fail(writer.errorString());
    return s.commit();
}

int SafeSave::failures()
{
    return failedSaves;
}
