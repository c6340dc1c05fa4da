#include "imaging/LoadTiff.h"
#include <QDebug>
#include <QMutexLocker>
#include <memory>
#include <utility>

LoadSnapshot LoadSnapshot::take(const ErrPoints *panelList)
{
    LoadSnapshot s;
    if (panelList)
        s.repair.list = *panelList;
    s.repair.globalInUse = GlobalErrPoints.inUse;
    return s;
}

LoadTiff::LoadTiff()
{
    qRegisterMetaType<QStringList>("QStringList");
    qRegisterMetaType<ErrPoints *>("ErrPoints*");
    qRegisterMetaType<TiffData *>("TiffData*");
    qRegisterMetaType<EX_CMD_ID>("EX_CMD_ID");
    qRegisterMetaType<LoadSnapshot>("LoadSnapshot");
    connect(this, &LoadTiff::loadStart, this, &LoadTiff::treatQues);
    connect(this, &LoadTiff::loadNext, this, &LoadTiff::treatQues);
}

void LoadTiff::loadTiffs(QStringList files, bool ignoreLive, int skip, int cutFirst, int cutLast,
                         ErrPoints *errPs, EX_CMD_ID loadCmdId, LoadSnapshot snapshot, int generation)
{
    if (generation != gen.load()) {
        qDebug() << "LoadTiff: request of a stopped load dropped," << files.size() << "files";
        emit dropped(loadCmdId, generation);
        return;
    }
    LoadRequest r;
    r.files = files;
    r.ignoreLive = ignoreLive;
    r.skip = skip < 1 ? 1 : skip; // a step below 1 would never reach the end
    r.cutFirst = cutFirst < 0 ? 0 : cutFirst;
    r.cutLast = cutLast < 0 ? 0 : cutLast;
    r.errPs = errPs;
    r.loadCmdId = loadCmdId;
    r.snapshot = snapshot;
    r.generation = generation;
    bool start = false;
    {
        QMutexLocker lock(&mutex);
        r.serial = ++serialCounter;
        queue.append(r);
        if (!busy.load()) {
            busy = true;
            nextIndex = queue.first().cutFirst;
            start = true;
        }
    }
    if (start)
        emit loadNext();
}

void LoadTiff::treatQues()
{
    // One file per step, as a loop: the stack does not grow with the number of files.
    while (step()) {
    }
}

bool LoadTiff::step()
{
    LoadRequest r;
    int idx;
    {
        QMutexLocker lock(&mutex);
        if (queue.isEmpty())
            return false;
        r = queue.first();
        idx = nextIndex;
    }
    const int n = int(r.files.size());
    // No file at the first index (an empty list or a cut beyond it): done, like an
    // empty request, so a waiting batch goes on.
    if (idx < 0 || idx >= n)
        return endRequest(r.serial);

    const QString &name = r.files.at(idx);
    bool unread = false;
    if (!(r.ignoreLive && name.contains(QLatin1String("Live")))) {
        auto d = std::make_unique<TiffData>();
        // The receiver owns the frame from the emit on, also when it drops it.
        if (!d->load(name, r.errPs, r.snapshot.repair))
            unread = true;
        else if (r.generation == gen.load())
            emit loaded(d.release(), idx, n, r.generation);
    }
    {
        QMutexLocker lock(&mutex);
        if (queue.isEmpty() || queue.first().serial != r.serial)
            return false; // stopped while the file was read
        // Only a waiting command is told; a window's load has the debug lines alone.
        if (unread && r.loadCmdId != NOT_EX_CMD)
            queue.first().unread.append(name);
        const qint64 next = qint64(idx) + r.skip;
        if (next < qint64(n) - r.cutLast) {
            nextIndex = int(next);
            return true;
        }
    }
    return endRequest(r.serial);
}

bool LoadTiff::endRequest(quint64 serial)
{
    LoadRequest ended;
    EX_CMD_ID id = NOT_EX_CMD;
    bool more;
    {
        QMutexLocker lock(&mutex);
        if (queue.isEmpty() || queue.first().serial != serial)
            return false;
        ended = queue.takeFirst();
        if (ended.loadCmdId != NOT_EX_CMD)
            endedCmd = ended.loadCmdId;
        more = !queue.isEmpty();
        if (more) {
            nextIndex = queue.first().cutFirst;
        } else {
            busy = false;
            id = std::exchange(endedCmd, NOT_EX_CMD);
        }
    }
    // Emitted in this thread before the completion, so the receiver has it first.
    if (!ended.unread.isEmpty())
        emit unreadFiles(ended.loadCmdId, ended.generation, ended.unread);
    if (more)
        return true;
    emit finishLoadFiles(id);
    return false;
}

void LoadTiff::stop()
{
    QList<LoadRequest> gone;
    EX_CMD_ID held;
    int stopped;
    {
        QMutexLocker lock(&mutex);
        stopped = gen++;
        gone.swap(queue);
        busy = false;
        held = std::exchange(endedCmd, NOT_EX_CMD);
    }
    // A command's request that ended before the stop waited for the queue's end, which
    // will not come now; the requests still queued never report either.
    if (held != NOT_EX_CMD)
        emit dropped(held, stopped);
    for (const LoadRequest &r : std::as_const(gone))
        emit dropped(r.loadCmdId, r.generation);
}
