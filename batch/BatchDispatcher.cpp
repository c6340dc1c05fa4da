#include "batch/BatchDispatcher.h"
#include "batch/BatchCmds.h"
#include "core/Globals.h"
#include "core/TextItems.h"
#include <QDebug>
#include <QMetaObject>
#include <utility>

namespace
{
// Lines worked in one turn of the batch thread before it returns to its event loop, so
// that Stop is taken up even in a long run of lines that hand nothing to the executor.
constexpr int LinesPerTurn = 2000;
} // namespace

BatchDispatcher::BatchDispatcher(QObject *parent) : QObject(parent)
{
    vars.set(QStringLiteral("$DataRoot$"), DataRoot, QString(), QString());
    connect(this, &BatchDispatcher::execNextLineSig, this, &BatchDispatcher::execNextLineSlot);
}

void BatchDispatcher::doDispatchCmds(const QStringList &cmdList)
{
    if (running) {
        pending.append(cmdList);
        return;
    }
    startBatch(cmdList);
}

void BatchDispatcher::startBatch(const QStringList &cmdList)
{
    queue = cmdList;
    running = true;
    line = 0;
    loops.clear();
    if (!working)
        emit execNextLineSig();
}

void BatchDispatcher::batchStopSlot()
{
    if (running)
        emit listDone(queue);
    for (const QStringList &l : std::as_const(pending))
        emit listDone(l);
    line = 0;
    queue.clear();
    pending.clear();
    running = false;
    inRem = false;
    outstanding = false;
}

void BatchDispatcher::finishBatchExec(int id)
{
    Q_UNUSED(id);
    // Only the completion of the command handed over moves the batch on; that of a command
    // left running by Stop finds nothing outstanding and is dropped.
    if (!outstanding)
        return;
    outstanding = false;
    emit execNextLineSig();
}

void BatchDispatcher::batchExecEnd()
{
    const bool wasRunning = running;
    const QStringList done = std::exchange(queue, QStringList());
    line = 0;
    running = false;
    emit Log(QStringLiteral("end"));
    emit batchExecEndSig();
    if (wasRunning)
        emit listDone(done);
    if (!pending.isEmpty())
        startBatch(pending.takeFirst());
}

void BatchDispatcher::execNextLineSlot()
{
    if (working)
        return;
    working = true;
    // Lines that hand nothing over are worked in this loop, not by nesting calls.
    int budget = LinesPerTurn;
    while (running && !outstanding) {
        if (budget-- <= 0) {
            if (!resumePosted) {
                resumePosted = true;
                QMetaObject::invokeMethod(this, &BatchDispatcher::resumeSlot, Qt::QueuedConnection);
            }
            break;
        }
        workLine();
    }
    working = false;
}

void BatchDispatcher::resumeSlot()
{
    resumePosted = false;
    execNextLineSlot();
}

void BatchDispatcher::workLine()
{
    if (line < 0 || line >= queue.size()) {
        batchExecEnd();
        return;
    }

    QString text;
    for (;;) {
        text += queue.at(line);
        if (!cutContinuation(text))
            break;
        ++line;
        if (line >= queue.size())
            break;
    }

    CmdLine cmd(text);
    bool exec = false;
    if (!cmd.word.isEmpty()) {
        const CmdLine wordOnly(cmd.word);
        const int ctrlId = ctrlCmdId(wordOnly);
        exec = isExCmd(wordOnly);
        if (ctrlId == CtrlRemEnd)
            inRem = false;
        if (ctrlId == CtrlRemStart) {
            inRem = true;
        } else if (!inRem) {
            switch (ctrlId) {
            case CtrlFor: {
                const BatchLoop loop(line, cmd.argsJoined());
                addLoop(loop);
                emit Log(QStringLiteral("for %1 : %2 = %3\n").arg(loop.name, loop.placeholder, loop.current));
                break;
            }
            case CtrlNext: {
                BatchLoop copy;
                line = nextLoop(line, cmd.firstArg(), copy);
                emit Log(
                    QStringLiteral("next %1 : %2 = %3\n").arg(copy.name, copy.placeholder, copy.current));
                break;
            }
            case CtrlEcho:
                substituteArgs(cmd);
                emit Log(QStringLiteral("echo %1").arg(cmd.firstArg()));
                break;
            case CtrlEnd:
                batchExecEnd();
                return;
            case CtrlLet:
                vars.set(QStringLiteral("$%1$").arg(cmd.arg(0)), cmd.arg(1), QString(), QString());
                break;
            default:
                break;
            }
            if (exec) {
                substituteArgs(cmd);
                emit Log(QStringLiteral("%1 : %2\n").arg(cmd.word, cmd.argsJoined()));
            } else if (ctrlId == NotCtrlCmd) {
                // A mistyped word must leave a trace; the batch goes on.
                qDebug() << "BatchDispatcher: unknown command" << cmd.simplified;
                emit Log(QStringLiteral("Err: %1\n").arg(cmd.simplified));
                emit lineFailed(cmd.simplified);
            }
        }
    }

    ++line;
    if (exec) {
        outstanding = true;
        emit execCmdSig(cmd, inRem);
    }
}

void BatchDispatcher::addLoop(const BatchLoop &loop)
{
    removeLoop(loop.name);
    loops.append(loop);
}

void BatchDispatcher::removeLoop(const QString &name)
{
    for (qsizetype i = 0; i < loops.size(); ++i) {
        if (loops.at(i).name == name) {
            loops.removeAt(i);
            return;
        }
    }
}

int BatchDispatcher::nextLoop(int atLine, const QString &name, BatchLoop &copy)
{
    for (BatchLoop &l : loops) {
        if (l.name == name) {
            const int to = l.step(atLine);
            copy = l;
            return to;
        }
    }
    return atLine;
}

void BatchDispatcher::substituteArgs(CmdLine &cmd) const
{
    // One left-to-right pass per key: a value that holds its own key, or an empty
    // placeholder, cannot make this run on.
    const QStringList keys = vars.keys();
    for (QString &a : cmd.args) {
        for (const BatchLoop &l : loops) {
            if (!l.placeholder.isEmpty())
                a.replace(l.placeholder, l.current);
        }
        for (const QString &k : keys) {
            if (!k.isEmpty())
                a.replace(k, vars.exactValue(k, QString()));
        }
    }
}
