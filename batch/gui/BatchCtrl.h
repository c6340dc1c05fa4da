#pragma once
#include "batch/CmdLine.h"
#include "ui_BatchCtrl.h"
#include <QMainWindow>
#include <QStringList>

class BatchDispatcher;
class _FileDialog;

// The batch editor window: write, load and save batch files, run them, stop them and read
// the progress log. Every list of batch lines reaches the dispatcher through this window.
class BatchCtrl : public QMainWindow, public Ui_BatchCtrl
{
    Q_OBJECT
  public:
    explicit BatchCtrl(QWidget *parent = nullptr);
    ~BatchCtrl() override;

    void setDispatcher(BatchDispatcher *d);
    // The text of a batch file, each line ended by a line feed; false with the reason when
    // it is no readable regular file of a sane size.
    static bool readBatchFile(const QString &fname, QString &text, QString &reason);
    QStringList lastSentList() const { return lastList; }

  signals:
    void doDispatchCmds(const QStringList &cmdLines);

  public slots:
    void execCmdsSlot();
    void clear();
    void clearLog();
    void save(const QString &fname);
    void load(const QString &fname);
    void Log(const QString &LogMsg);
    void setBatchFile(const QString &fname);
    void execBatchSlot();
    void showCmdErr(const CmdLine &cmd);

  private:
    void setupDialogs();

    BatchDispatcher *dispatcher = nullptr;
    QStringList lastList;
    _FileDialog *saveDialog = nullptr;
    _FileDialog *openDialog = nullptr;
};
