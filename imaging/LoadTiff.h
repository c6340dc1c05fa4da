#pragma once
#include "batch/BatchCmds.h"
#include "imaging/ErrPoints.h"
#include "imaging/TiffData.h"
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <atomic>

// What a load request reads of shared state, copied in the GUI thread when the request is
// made: the panel's bad-pixel list and the global repair switch. Frames are rendered for
// display in the GUI thread when first shown, so no colour window travels.
struct LoadSnapshot {
    RepairSettings repair;
    // Call in the GUI thread. panelList may be null (no list of the panel).
    static LoadSnapshot take(const ErrPoints *panelList);
};
Q_DECLARE_METATYPE(LoadSnapshot)

struct LoadRequest {
    QStringList files;
    bool ignoreLive = false;
    int skip = 1;
    int cutFirst = 0;
    int cutLast = 0;
    ErrPoints *errPs = nullptr; // handed to the frames; never read on the loader thread
    // The batch command this request completes; NOT_EX_CMD when no command waits for it.
    EX_CMD_ID loadCmdId = EX_CMD_ID(0);
    LoadSnapshot snapshot;
    int generation = 0;
    quint64 serial = 0;
    // Files of a command's request that could not be read, gathered while it is worked.
    QStringList unread;
};

// Reads image files into frames on its own thread, one request after the other.
class LoadTiff : public QObject
{
    Q_OBJECT
  public:
    LoadTiff();

    std::atomic<bool> busy{false}; // read by the GUI thread

    // Generation of requests that are still wanted; stop() starts a new one. The GUI
    // thread passes it with each request and compares it with what `loaded` carries.
    int generation() const { return gen.load(); }

  signals:
    void loadStart();
    void loadNext();
    // The frame belongs to the receiver, which drops it when generation is not the
    // loader's current generation() (its request was stopped).
    void loaded(TiffData *data, int fNo, int totalFiles, int generation);
    // The queue has run empty. id is that of the last request that named a command
    // (NOT_EX_CMD when none did), so a command's request followed by another one still
    // completes, with every frame of both.
    void finishLoadFiles(EX_CMD_ID id);
    // At the end of a request that names a command, before its finishLoadFiles: the files
    // it named that could not be read (the reader said why on the debug output). Not
    // emitted when every file read, nor for a request that was stopped.
    void unreadFiles(EX_CMD_ID id, int generation, QStringList files);
    // A request that stop() dropped, or that arrived after it: it never gets
    // finishLoadFiles, so a waiting batch learns of its end here (exactly once).
    // generation is the one the request was made with.
    void dropped(EX_CMD_ID id, int generation);

  public slots:
    void loadTiffs(QStringList files, bool ignoreLive, int skip, int cutFirst, int cutLast, ErrPoints *errPs,
                   EX_CMD_ID loadCmdId, LoadSnapshot snapshot, int generation);
    void treatQues();
    // Called directly from the GUI thread: drops every request; a file being read when
    // it is called is finished but its frame carries the old generation.
    void stop();

  private:
    bool step();
    bool endRequest(quint64 serial);

    QMutex mutex; // guards queue and nextIndex
    QList<LoadRequest> queue;
    int nextIndex = 0;
    std::atomic<int> gen{0};
    // A command's request that ended while others were queued behind it.
    EX_CMD_ID endedCmd = NOT_EX_CMD;
    quint64 serialCounter = 0;
};
