/*
 * Builds a temporary folder where writes fail as on a full disk, in one of two ways. The first
 * mounts a tiny tmpfs over the folder and packs it with a filler file. The second sets a file size
 * limit of zero for the whole process. The constructor prepares the folder, put writes the
 * starting files, fill makes the disk full, and release undoes fill. The destructor calls release
 * and then detaches the mount. The saved limit and signal handler live at file level and are
 * shared by every instance.
 */
#include "support/FullDisk.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
rlimit savedLimit;
void (*savedHandler)(int) = SIG_DFL;
} // namespace

FullDisk::FullDisk(Kind k) : kind(k)
{
    if (!dir.isValid()) {
        reason = QStringLiteral("no temporary folder");
        return;
    }
    if (kind == Tmpfs) {
        if (::geteuid() != 0) {
            reason = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        // The mount goes over the temporary folder itself, so files put there afterwards land in
        // the 64 KiB tmpfs.
        if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0) {
            reason = QStringLiteral("tmpfs not mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted = true;
    }
    ready = true;
}

FullDisk::~FullDisk()
{
    release();
    // MNT_DETACH unmounts lazily, so handles still open inside the folder do not block it.
    if (mounted)
        ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
}

bool FullDisk::put(const QString &name, const QByteArray &bytes)
{
    const QString p = dir.filePath(name);
    if (!QDir().mkpath(QFileInfo(p).absolutePath()))
        return false;
    QFile f(p);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

bool FullDisk::fill()
{
    if (kind == SizeLimit) {
        if (::getrlimit(RLIMIT_FSIZE, &savedLimit) != 0)
            return false;
        // Past the limit a write fails with EFBIG; the signal would end the test.
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to 0. The hard limit stays as it was, so release can raise the
        // soft limit back.
        rlimit none = savedLimit;
        none.rlim_cur = 0;
        limited = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
        return limited;
    }
    filler = dir.filePath(QStringLiteral(".filler"));
    const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    static const char page[4096] = {};
    bool full = false;
    // At most 1000 pages, about 4 MB, are written. Any error other than ENOSPC stops the loop with
    // full still false.
    for (int i = 0; i < 1000 && !full; ++i) {
        const ssize_t n = ::write(fd, page, sizeof page);
        full = n < 0 && errno == ENOSPC;
        if (n < 0 && !full)
            break;
    }
    // Partial pages: fill byte by byte up to the last one.
    while (full && ::write(fd, page, 1) == 1) {
    }
    ::close(fd);
    // Stays false when the tmpfs never ran out of space within the page loop.
    return full;
}

void FullDisk::release()
{
    if (limited) {
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
        std::signal(SIGXFSZ, savedHandler);
        limited = false;
    }
    if (!filler.isEmpty()) {
        QFile::remove(filler);
        filler.clear();
    }
}
