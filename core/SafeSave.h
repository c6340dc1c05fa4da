#pragma once
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>

class QImage;
class QTextStream;

// The one way the program writes a file: into a temporary file beside it, renamed over the old
// one only once every byte has reached the disk. A failed save keeps the old file, says
// "Can not write <file> : <reason>" on the debug output and returns false; nothing else may
// then announce the file. A name holding a control character is refused before anything is
// opened, and shown with those characters escaped.
class SafeSave
{
  public:
    explicit SafeSave(const QString &fileName);
    SafeSave(const SafeSave &) = delete;
    SafeSave &operator=(const SafeSave &) = delete;

    // Opens the temporary file; text mode writes the platform's line ends.
    bool open(bool text = false);
    // Where the content goes while the save is open (random access, for the TIFF encoder).
    QIODevice &device() { return file; }
    // Flushes, checks every write, then renames over the old file. False (with the message)
    // when anything did not reach the disk; the old file is then kept.
    bool commit();
    // The same for a file written through a text stream on device(): the stream is flushed
    // and its status checked first.
    bool commit(QTextStream &out);
    // Gives the save up: the old file stays, the message names the device's own error, else
    // reason. Always false.
    bool fail(const QString &reason);

    // One-call forms. text() writes what fill puts into the stream.
    static bool bytes(const QString &fileName, const QByteArray &data, bool text = false);
    // The file's old content followed by data, written as a whole, so a failed append leaves
    // no half line.
    static bool append(const QString &fileName, const QByteArray &data, bool text = false);
    static bool text(const QString &fileName, const std::function<void(QTextStream &)> &fill);
    // Encodes img in format, by default the one the name's suffix says. A null image fails.
    static bool image(const QString &fileName, const QImage &img, const QByteArray &format = QByteArray());

    // False, said and counted like a failed save, for a name no file is written under. A
    // saver that may find nothing to write asks first, so a bad name fails there alike.
    static bool nameAllowed(const QString &fileName);

    // Saves that failed since the program started.
    static int failures();

  private:
    bool usableName();
    bool report(const QString &reason);
    QSaveFile file;
    bool done = false;
};
