#pragma once
#include <QList>
#include <memory>

class TiffData;

// A stack of frames that owns them. Readers see it as the list of frame pointers it was
// before (it converts to const QList<TiffData *> &); only append, take and clear change it.
class FrameStack
{
  public:
    FrameStack() = default;
    ~FrameStack();
    FrameStack(const FrameStack &) = delete;
    FrameStack &operator=(const FrameStack &) = delete;

    void append(std::unique_ptr<TiffData> frame);
    // Frees every frame.
    void clear();

    const QList<TiffData *> &list() const { return frames; }
    operator const QList<TiffData *> &() const { return frames; }
    qsizetype size() const { return frames.size(); }
    bool isEmpty() const { return frames.isEmpty(); }
    bool contains(const TiffData *f) const { return frames.contains(f); }
    TiffData *at(qsizetype i) const { return frames.at(i); }
    TiffData *first() const { return frames.first(); }
    TiffData *last() const { return frames.last(); }
    QList<TiffData *>::const_iterator begin() const { return frames.begin(); }
    QList<TiffData *>::const_iterator end() const { return frames.end(); }

  private:
    QList<TiffData *> frames;
};
