#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A folder on a disk that is full. Tmpfs: a 64 KiB tmpfs mounted in a temporary folder (needs
// root), the rest of its space taken by a filler file once the old files are in place. Limit:
// an ordinary temporary folder, and once filled the process may not grow any file (its file
// size limit drops to 0), so every write fails at the device as on a full disk.
// Both release the disk when destroyed.
class FullDisk
{
  public:
    enum Kind { Tmpfs, SizeLimit };
    explicit FullDisk(Kind kind);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Empty when the disk could not be made (with the reason in why()).
    QString path() const { return ready ? dir.path() : QString(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }
    QString why() const { return reason; }

    // An old file (its folders made) before the disk is filled.
    bool put(const QString &name, const QByteArray &bytes);
    // Takes the rest of the space; false when it could not.
    bool fill();
    // Gives the space back (the limit is lifted; the filler is removed).
    void release();

  private:
    Kind kind;
    QTemporaryDir dir;
    bool mounted = false, ready = false, limited = false;
    QString reason;
    QString filler;
};
