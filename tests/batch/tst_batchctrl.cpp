/*
 * Drives the batch editor widget through its buttons and public slots. It checks the form's
 * layout, and that Exec turns the editor text into a line list ending in ":end". It checks that
 * Load and Save go through file dialogs, found among the top-level widgets, and that log text
 * lands at the log view's cursor. The last test wires the widget to a dispatcher moved to a worker
 * thread and to an executor in this thread, so commands and completions travel queued between the
 * two. initTestCase must run first: it builds the command tables, registers CmdLine for queued
 * signals and points the batch root at a temporary folder.
 */
#include "batch/BatchCmds.h"
#include "batch/BatchDispatcher.h"
#include "batch/gui/BatchCtrl.h"
#include "core/Globals.h"
#include "core/ThreadHandOver.h"
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// Answers the dispatcher's commands as the main window's executor does.
class Executor : public QObject
{
    Q_OBJECT
  public:
    // When false, commands are only recorded, and the test calls reply() to complete one.
    bool autoReply = true;
    QStringList words;
  signals:
    void finishBatchExec(int id);
  public slots:
    // Records the word and, if autoReply is set, completes at once. A command inside a comment
    // block answers NOT_EX_CMD; any other answers the id looked up from its word alone.
    void execCmdSlot(CmdLine cmd, bool inRem)
    {
        words << cmd.word;
        if (autoReply)
            emit finishBatchExec(inRem ? int(NOT_EX_CMD) : int(exCmdId(CmdLine(cmd.word))));
    }
    // Completes the pending command with id 0, whichever command it was.
    void reply() { emit finishBatchExec(0); }
};

class TestBatchCtrl : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Children are found by object name, so these helpers return null if the form's names change.
    static QPlainTextEdit *editor(BatchCtrl &w)
    {
        return w.findChild<QPlainTextEdit *>(QStringLiteral("BatchCmds"));
    }
    static QPlainTextEdit *logView(BatchCtrl &w)
    {
        return w.findChild<QPlainTextEdit *>(QStringLiteral("BatchLogs"));
    }
    // QVERIFY2 inside a void helper returns only from the helper, so a missing button ends this
    // call while the calling test goes on.
    static void click(BatchCtrl &w, const char *name)
    {
        auto *b = w.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        b->click();
    }
    // Returns the first visible file dialog of the given mode, or null. This works only because
    // Load and Save leave the dialog open without blocking, so click() returns while it is shown.
    static QFileDialog *shownDialog(QFileDialog::AcceptMode mode)
    {
        for (QWidget *t : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QFileDialog *>(t);
            if (d && d->isVisible() && d->acceptMode() == mode)
                return d;
        }
        return nullptr;
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        initBatchCmds();
        qRegisterMetaType<CmdLine>("CmdLine");
        // Load's dialog is expected to open in this folder, as loadAndSave checks.
        BatchRoot = dir.path();
    }

    void form()
    {
        BatchCtrl w;
        QCOMPARE(w.objectName(), QStringLiteral("BatchCtrl"));
        QCOMPARE(w.windowTitle(), QStringLiteral("BatchCtrl"));
        QCOMPARE(w.size(), QSize(800, 658));
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Batch Cmds"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Progress Log"));
        QVERIFY(editor(w) && logView(w));
        // Each pair is an object name and the button text; the object name is what click() looks
        // up.
        const QList<QPair<const char *, const char *>> buttons{{"Load", "Load"},   {"Save", "Save"},
                                                               {"Clear", "Clear"}, {"ClearLog", "Clear Log"},
                                                               {"Exec", "Exec."},  {"Stop", "Stop"}};
        for (const auto &b : buttons) {
            auto *p = w.findChild<QPushButton *>(QLatin1String(b.first));
            QVERIFY2(p, b.first);
            QCOMPARE(p->text(), QLatin1String(b.second));
        }
    }

    void execSendsLinesWithEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sent");
        // Even an empty editor sends one empty line before ":end", and a trailing newline gives a
        // final empty line: the text is split at every newline and nothing is dropped.
        QTest::newRow("empty editor") << "" << QStringList{"", ":end"};
        QTest::newRow("two lines") << "a\nb" << QStringList{"a", "b", ":end"};
        QTest::newRow("empty lines kept") << "a\n\nb\n" << QStringList{"a", "", "b", "", ":end"};
    }
    void execSendsLinesWithEnd()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sent);
        BatchCtrl w;
        QSignalSpy spy(&w, &BatchCtrl::doDispatchCmds);
        editor(w)->setPlainText(text);
        click(w, "Exec");
        // The click and this direct call each emit once with the same list, so the spy holds two
        // identical emissions.
        w.execBatchSlot();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toStringList(), sent);
        QCOMPARE(spy.at(1).at(0).toStringList(), sent);
        // lastSentList keeps the list of the latest Exec.
        QCOMPARE(w.lastSentList(), sent);
    }

    void loadAndSave()
    {
        BatchCtrl w;
        const QString file = dir.filePath(QStringLiteral("run.bat"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // CRLF endings and no final newline; loading yields LF endings plus a trailing
            // newline, as checked below.
            f.write("seek_image 1\r\nseek_image 2");
        }
        click(w, "Load");
        QFileDialog *open = shownDialog(QFileDialog::AcceptOpen);
        QVERIFY(open);
        QCOMPARE(QDir(open->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        QCOMPARE(open->nameFilters(), (QStringList{"Batch File (*.bat)", "Any Files (* *.*)"}));
        // Emitting fileSelected does what choosing the file would, without a nested event loop.
        emit open->fileSelected(file);
        QCOMPARE(editor(w)->toPlainText(), QStringLiteral("seek_image 1\nseek_image 2\n"));

        QSignalSpy spy(&w, &BatchCtrl::doDispatchCmds);
        click(w, "Exec");
        // The trailing newline from loading becomes an empty line before ":end".
        QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{"seek_image 1", "seek_image 2", "", ":end"}));

        // A file that cannot be read leaves the editor as it was.
        w.setBatchFile(dir.filePath(QStringLiteral("missing.bat")));
        QCOMPARE(editor(w)->toPlainText(), QStringLiteral("seek_image 1\nseek_image 2\n"));
        // Neither does a device that never ends, nor a folder.
        w.setBatchFile(QStringLiteral("/dev/zero"));
        w.setBatchFile(dir.path());
        QCOMPARE(editor(w)->toPlainText(), QStringLiteral("seek_image 1\nseek_image 2\n"));

        editor(w)->setPlainText(QStringLiteral(":echo x\nquit"));
        click(w, "Save");
        QFileDialog *save = shownDialog(QFileDialog::AcceptSave);
        QVERIFY(save);
        const QString out = dir.filePath(QStringLiteral("out.bat"));
        emit save->fileSelected(out);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Save writes the editor text as it is, adding no newline.
        QCOMPARE(f.readAll(), QByteArray(":echo x\nquit"));

        // A folder that does not exist: nothing written, editor kept.
        w.save(dir.filePath(QStringLiteral("no/such/dir.bat")));
        // Missing parent folders are not created.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no/such/dir.bat"))));
        QCOMPARE(editor(w)->toPlainText(), QStringLiteral(":echo x\nquit"));
    }

    void logView()
    {
        BatchCtrl w;
        QPlainTextEdit *log = logView(w);
        w.Log(QStringLiteral("echo done"));
        w.Log(QStringLiteral("seek_image : 1\n"));
        // Log adds no newline of its own; each entry carries its own.
        QCOMPARE(log->toPlainText(), QStringLiteral("echo doneseek_image : 1\n"));
        // Text goes in at the user's cursor; the cursor then returns to the end.
        QTextCursor c = log->textCursor();
        c.movePosition(QTextCursor::Start);
        log->setTextCursor(c);
        w.Log(QStringLiteral(">"));
        w.Log(QStringLiteral("end"));
        QCOMPARE(log->toPlainText(), QStringLiteral(">echo doneseek_image : 1\nend"));
        w.showCmdErr(CmdLine(QStringLiteral("analyzer_select_main_mode_sumUp  1 # x")));
        // The error line is "Err: " plus the command with runs of spaces collapsed and the "#"
        // comment dropped, which leaves a space before the newline.
        QVERIFY(log->toPlainText().endsWith(QStringLiteral("endErr: analyzer_select_main_mode_sumUp 1 \n")));

        editor(w)->setPlainText(QStringLiteral("abc"));
        click(w, "Clear");
        QCOMPARE(editor(w)->toPlainText(), QString());
        // Clear empties only the editor; the log has its own button.
        QVERIFY(!log->toPlainText().isEmpty());
        click(w, "ClearLog");
        QCOMPARE(log->toPlainText(), QString());
    }

    // Editor, dispatcher in its thread and an executor, wired as the main window does.
    void runAndStop()
    {
        QThread thread;
        // Made without a parent so it can be moved to the thread; it is deleted by hand once the
        // thread has stopped.
        auto *d = new BatchDispatcher;
        d->moveToThread(&thread);
        thread.start();
        BatchCtrl w;
        // Only executor wiring is made below, so this call must connect Exec, Stop and the log
        // view to the dispatcher.
        w.setDispatcher(d);
        Executor ex;
        connect(d, &BatchDispatcher::execCmdSig, &ex, &Executor::execCmdSlot);
        connect(&ex, &Executor::finishBatchExec, d, &BatchDispatcher::finishBatchExec);
        QPlainTextEdit *log = logView(w);

        click(w, "Exec");
        // The empty editor sends {"", ":end"}: the empty line logs nothing and ":end" logs "end".
        // QTRY polls because the replies cross threads.
        QTRY_COMPARE(log->toPlainText(), QStringLiteral("end"));

        editor(w)->setPlainText(QStringLiteral(":for i $i$ 1 2\nseek_image $i$\n:next i"));
        click(w, "Exec");
        // The last "next i" logs the final value 2 again as the loop ends.
        QTRY_COMPARE(log->toPlainText(),
                     QStringLiteral("endfor i : $i$ = 1\nseek_image : 1\nnext i : $i$ = 2\n"
                                    "seek_image : 2\nnext i : $i$ = 2\nend"));

        click(w, "ClearLog");
        // From here the executor holds its completion, so Stop can be clicked while the first
        // command is still out.
        ex.autoReply = false;
        ex.words.clear();
        editor(w)->setPlainText(QStringLiteral("seek_image 1\nseek_image 2"));
        click(w, "Exec");
        QTRY_COMPARE(ex.words.size(), 1);
        click(w, "Stop"); // queued ahead of the completion below
        // This completion reaches a dispatcher that is already stopped, so no second command goes
        // out and no "end" is logged.
        ex.reply();
        // A fixed wait, because the check is that nothing more happens.
        QTest::qWait(100);
        QCOMPARE(ex.words.size(), 1);
        QCOMPARE(log->toPlainText(), QStringLiteral("seek_image : 1\n"));

        thread.quit();
        thread.wait();
        // Called after the thread has finished and before the dispatcher is deleted from this
        // thread.
        ThreadHandOver::afterWait(&thread);
        delete d;
    }
};

QTEST_MAIN(TestBatchCtrl)
#include "tst_batchctrl.moc"
