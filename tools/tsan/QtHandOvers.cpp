// Linked into every program of a ThreadSanitizer build. A queued call is posted by the
// sender's thread and run by the receiver's under Qt's own locks, which the sanitizer cannot
// see. The sender's thread copies the call's arguments while it emits, so the hand-over is
// marked where the emission ends: a release on the sender. Its delivery waits until the
// emissions of that signal of the sender begun before it have ended (never for one of its own
// thread) and then acquires the sender. A call posted without a sender
// (QMetaObject::invokeMethod) is acquired on its receiver, which its caller released.
#include "core/ThreadHandOver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QVarLengthArray>
#include <QtCore/private/qobject_p.h>
#include <atomic>
#include <cstdio>
#include <thread>

namespace
{

// Emissions begun and ended per sender and signal (hashed; a shared slot only makes a
// delivery wait longer). Relaxed counters: they must not order anything for the sanitizer.
struct Emissions {
    std::atomic<quint64> begun{0}, ended{0};
};
constexpr quintptr Slots = 1 << 14;
Emissions table[Slots];

// The callbacks and the event name a signal by the same index.
struct Signal {
    const QObject *sender;
    int index;
    bool operator==(const Signal &o) const { return sender == o.sender && index == o.index; }
};

Emissions &emissionsOf(Signal s)
{
    const quintptr p = quintptr(s.sender) ^ (quintptr(s.index) * 0x9E3779B1u);
    return table[((p >> 4) ^ (p >> 18)) & (Slots - 1)];
}

// The signals this thread is emitting, innermost last.
thread_local QVarLengthArray<Signal, 16> emitting;

void signalBegins(QObject *sender, int index, void **)
{
    emissionsOf({sender, index}).begun.fetch_add(1, std::memory_order_relaxed);
    emitting.append({sender, index});
}

void signalEnds(QObject *sender, int index)
{
    ThreadHandOver::release(sender); // the arguments of its queued calls are copied by now
    if (!emitting.isEmpty())
        emitting.removeLast();
    emissionsOf({sender, index}).ended.fetch_add(1, std::memory_order_relaxed);
}

void awaitEmissionsOf(Signal s)
{
    if (emitting.contains(s))
        return; // a nested loop of the emitting thread itself
    Emissions &e = emissionsOf(s);
    const quint64 target = e.begun.load(std::memory_order_relaxed);
    // Bounded: an emitting thread may itself wait for this one. A race reported after this
    // line may be the copy of an argument, not a race of the program.
    const QDeadlineTimer deadline(500);
    while (e.ended.load(std::memory_order_relaxed) < target) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "QtHandOvers: a queued call of %p delivered before its emission ended\n",
                         static_cast<const void *>(s.sender));
            return;
        }
        std::this_thread::yield();
    }
}

bool eventDelivered(void **data)
{
    auto *receiver = static_cast<QObject *>(data[0]);
    auto *event = static_cast<QEvent *>(data[1]);
    if (event && event->type() == QEvent::MetaCall) {
        const auto *call = static_cast<QAbstractMetaCallEvent *>(event);
        if (const QObject *sender = call->sender()) {
            awaitEmissionsOf({sender, call->signalId()});
            ThreadHandOver::acquire(sender);
        } else {
            ThreadHandOver::acquire(receiver);
        }
    }
    return false; // Qt delivers it as usual
}

QSignalSpyCallbackSet handOvers = {signalBegins, nullptr, signalEnds, nullptr};

void watchQueuedCalls()
{
    qt_register_signal_spy_callbacks(&handOvers);
    QInternal::registerCallback(QInternal::EventNotifyCallback, eventDelivered);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(watchQueuedCalls)
