/*
 * Runs the batch editor window: the editor text is split into lines, closed with an :end line and
 * sent by signal to the dispatcher, whose log messages come back into the log pane. Two parentless
 * file dialogs pass the chosen name to save or load, and load goes through readBatchFile. Stop,
 * Exec's line list and the log reach the dispatcher only after setDispatcher has made its
 * connections.
 */
#include "batch/gui/BatchCtrl.h"
#include "batch/BatchDispatcher.h"
#include "core/Globals.h"
#include "core/SafeSave.h"
#include "imaging/gui/_FileDialog.h"
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace
{
// A batch file is a few pages of text; anything far larger is no batch file and would
// only freeze the editor.
constexpr qint64 MaxBatchFileSize = 16 * 1024 * 1024;
} // namespace

BatchCtrl::BatchCtrl(QWidget *parent) : QMainWindow(parent)
{
    // The widgets from setupUi must exist before setupDialogs and the connects below refer to the
    // buttons.
    setupUi(this);
    setupDialogs();
    connect(Exec, &QPushButton::clicked, this, &BatchCtrl::execCmdsSlot);
}

BatchCtrl::~BatchCtrl()
{
    // The dialogs are top-level windows without parent.
    delete saveDialog;
    delete openDialog;
}

void BatchCtrl::setupDialogs()
{
    saveDialog = new _FileDialog(QString(), nullptr);
    openDialog = new _FileDialog(QString(), nullptr);
    const QStringList filters{tr("Batch File (*.bat)"), tr("Any Files (* *.*)")};
    // Both dialogs start in BatchRoot and show the same filters; only the accept mode set below
    // differs.
    for (_FileDialog *d : {saveDialog, openDialog}) {
        d->setDirectory(BatchRoot);
        d->setFileMode(QFileDialog::AnyFile);
        d->setNameFilters(filters);
    }
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    openDialog->setAcceptMode(QFileDialog::AcceptOpen);

    connect(Save, &QPushButton::clicked, saveDialog, &QWidget::show);
    connect(saveDialog, &QFileDialog::fileSelected, this, &BatchCtrl::save);
    connect(Load, &QPushButton::clicked, openDialog, &QWidget::show);
    connect(openDialog, &QFileDialog::fileSelected, this, &BatchCtrl::load);
    connect(Clear, &QPushButton::clicked, this, &BatchCtrl::clear);
    connect(ClearLog, &QPushButton::clicked, this, &BatchCtrl::clearLog);
}

void BatchCtrl::setDispatcher(BatchDispatcher *d)
{
    dispatcher = d;
    // The dispatcher lives in the batch thread: these are queued.
    connect(Stop, &QPushButton::clicked, d, &BatchDispatcher::batchStopSlot);
    connect(this, &BatchCtrl::doDispatchCmds, d, &BatchDispatcher::doDispatchCmds);
    connect(d, &BatchDispatcher::Log, this, &BatchCtrl::Log);
}

void BatchCtrl::execCmdsSlot()
{
    // Every editor line, empty ones included, goes out in order, and :end follows the last, so
    // even an empty editor sends two lines.
    QStringList lines = BatchCmds->toPlainText().split(u'\n');
    lines << QStringLiteral(":end");
    // Kept as sent, :end included, for lastSentList.
    lastList = lines;
    emit doDispatchCmds(lines);
}

void BatchCtrl::execBatchSlot()
{
    execCmdsSlot();
}

void BatchCtrl::clear()
{
    BatchCmds->clear();
}

void BatchCtrl::clearLog()
{
    BatchLogs->clear();
}

void BatchCtrl::save(const QString &fname)
{
    SafeSave::bytes(fname, BatchCmds->toPlainText().toUtf8(), true);
}

void BatchCtrl::load(const QString &fname)
{
    setBatchFile(fname);
}

bool BatchCtrl::readBatchFile(const QString &fname, QString &text, QString &reason)
{
    const QFileInfo info(fname);
    // Only regular files: a device such as /dev/zero or a pipe would never end.
    if (info.exists() && !info.isFile()) {
        reason = QStringLiteral("Not a regular file");
        return false;
    }
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reason = f.errorString();
        return false;
    }
    // Checked after open, so a missing or unreadable file reports the open error rather than a
    // size.
    if (f.size() > MaxBatchFileSize) {
        reason = QStringLiteral("%1 bytes, too large for a batch file").arg(f.size());
        return false;
    }
    QTextStream in(&f);
    text.clear();
    QString l;
    // readLineInto drops each line ending and Text mode turns CRLF into LF; each line gets one
    // line feed back, so a last line without one still ends in a line feed, and an empty file
    // gives the empty text.
    while (in.readLineInto(&l))
        text += l + u'\n';
    return true;
}

void BatchCtrl::setBatchFile(const QString &fname)
{
    QString text, reason;
    if (!readBatchFile(fname, text, reason)) {
        qWarning() << "BatchCtrl: not a readable batch file" << fname << reason;
        return;
    }
    BatchCmds->setPlainText(text);
}

void BatchCtrl::Log(const QString &LogMsg)
{
    // Inserted at the text cursor, which then moves to the end, so the next message follows this
    // one.
    BatchLogs->insertPlainText(LogMsg);
    BatchLogs->moveCursor(QTextCursor::End);
}

void BatchCtrl::showCmdErr(const CmdLine &cmd)
{
    qDebug() << "cmd" << cmd.simplified;
    // The log entry carries the simplified command text and ends its own line.
    Log(QStringLiteral("Err: %1\n").arg(cmd.simplified));
}
