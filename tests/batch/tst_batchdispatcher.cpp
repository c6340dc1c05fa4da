/*
 * Checks the batch dispatcher's interpreter: log text per line, ":for"/":next" values with steps,
 * padding and signs, and "$name$" substitution from ":let" and built-in roots. It also covers
 * comment blocks, line continuations, unknown words and the rule that one command is out at a
 * time. Rig connects a dispatcher to a recording executor with queued connections, so every
 * completion comes back through the event loop. Its run() hands over a list and waits for
 * batchExecEndSig. Stop, stray completions, lists queued behind a running batch, listDone notices
 * and long runs use the same rig, and the last test runs a loop with the dispatcher in a worker
 * thread.
 */
#include "batch/BatchCmds.h"
#include "batch/BatchDispatcher.h"
#include "core/Globals.h"
#include "core/ThreadHandOver.h"
#include <QtTest>
#include <memory>

// Stands in for the main window's command executor: records every command and answers
// with its completion, at once or when the test says so.
class Executor : public QObject
{
    Q_OBJECT
  public:
    // When false, the test calls reply() itself to complete the latest command.
    bool autoReply = true;
    // Kept in step with rems: entry n is the command, and rems[n] tells whether it came inside a
    // comment block.
    QList<CmdLine> cmds;
    QList<bool> rems;
    // Each recorded command's arguments joined into one string, so loop and substitution results
    // compare as plain strings.
    QStringList args() const
    {
        QStringList a;
        for (const CmdLine &c : cmds)
            a << c.argsJoined();
        return a;
    }
  signals:
    void finishBatchExec(int id);
  public slots:
    void execCmdSlot(CmdLine cmd, bool inRem)
    {
        cmds << cmd;
        rems << inRem;
        if (autoReply)
            reply();
    }
    // Needs at least one recorded command, since it answers for the last one: NOT_EX_CMD inside a
    // comment block, otherwise the id its word alone maps to.
    void reply()
    {
        const CmdLine &c = cmds.last();
        emit finishBatchExec(rems.last() ? int(NOT_EX_CMD) : int(exCmdId(CmdLine(c.word))));
    }
};

// A dispatcher with its executor and log; replies travel queued, as between two threads.
struct Rig {
    BatchDispatcher d;
    Executor ex;
    QStringList log;
    // Counts batchExecEndSig; run() waits for it to grow.
    int ends = 0;
    // Counts every Log emission, while log keeps only the first 99999 texts, so the endless-loop
    // test can watch the count without the list growing without bound.
    qsizetype logCount = 0;
    Rig()
    {
        // Queued both ways: each command and each completion is delivered later by the event loop,
        // so the slot that sent it has returned first, as between threads.
        QObject::connect(&d, &BatchDispatcher::execCmdSig, &ex, &Executor::execCmdSlot, Qt::QueuedConnection);
        QObject::connect(&ex, &Executor::finishBatchExec, &d, &BatchDispatcher::finishBatchExec,
                         Qt::QueuedConnection);
        QObject::connect(&d, &BatchDispatcher::Log, &d, [this](const QString &s) {
            if (++logCount < 100000)
                log << s;
        });
        QObject::connect(&d, &BatchDispatcher::batchExecEndSig, &d, [this] { ++ends; });
    }
    // Runs one list to its end.
    bool run(const QStringList &lines)
    {
        const int before = ends;
        d.doDispatchCmds(lines);
        // Processes events for up to 30 seconds, so queued commands and completions keep flowing;
        // false if the batch never ends.
        return QTest::qWaitFor([&] { return ends > before; }, 30000);
    }
    QString text() const { return log.join(QString()); }
};

class TestBatchDispatcher : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        initBatchCmds();
        qRegisterMetaType<CmdLine>("CmdLine");
        // Read by the "$DataRoot$" substitution in the tests below.
        DataRoot = QStringLiteral("/data/root");
    }

    void endOnly()
    {
        Rig r;
        QVERIFY(r.run({":end"}));
        QCOMPARE(r.text(), QStringLiteral("end"));
        QVERIFY(!r.d.isRunning());
        QVERIFY(r.run({"# just a comment", ""})); // lines run out: ends all the same
        QCOMPARE(r.text(), QStringLiteral("endend"));
        // Neither ":end" nor comment or empty lines reach the executor.
        QVERIFY(r.ex.cmds.isEmpty());
    }

    void forLoopLog()
    {
        Rig r;
        QVERIFY(r.run({":for i $i$ 1 3", "seek_image $i$", ":next i", ":end"}));
        // ":for" logs the first value and each ":next" the value for the next pass; the last
        // ":next" logs 3 again as the loop ends, giving four loop lines for three passes.
        QCOMPARE(r.text(), QStringLiteral("for i : $i$ = 1\nseek_image : 1\n"
                                          "next i : $i$ = 2\nseek_image : 2\n"
                                          "next i : $i$ = 3\nseek_image : 3\n"
                                          "next i : $i$ = 3\nend"));
        QCOMPARE(r.ex.args(), (QStringList{"1", "2", "3"}));
    }

    void loopValues_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("up") << "1 3" << QStringList{"1", "2", "3"};
        QTest::newRow("down") << "3 1" << QStringList{"3", "2", "1"};
        QTest::newRow("once") << "5 5" << QStringList{"5"};
        QTest::newRow("step 2") << "1 6 2" << QStringList{"1", "3", "5"};
        // A zero step is taken as 1.
        QTest::newRow("step 0 is 1") << "1 3 0" << QStringList{"1", "2", "3"};
        // The sign of the step does not matter: the bounds set the direction, so "1 5 -2" counts
        // up and "5 1 2" counts down.
        QTest::newRow("negative step up") << "1 5 -2" << QStringList{"1", "3", "5"};
        QTest::newRow("negative step down") << "5 1 -2" << QStringList{"5", "3", "1"};
        QTest::newRow("positive step down") << "5 1 2" << QStringList{"5", "3", "1"};
        // A leading zero makes every value as wide as the start value: "001" gives three digits.
        QTest::newRow("zero padded") << "001 010" << QStringList{"001", "002", "003", "004", "005",
                                                                 "006", "007", "008", "009", "010"};
        QTest::newRow("padding outgrown") << "08 12" << QStringList{"08", "09", "10", "11", "12"};
        // Counting down from "0100" keeps four digits, so 99 is written "0099".
        QTest::newRow("padded down past a digit") << "0100 98" << QStringList{"0100", "0099", "0098"};
        // The sign goes before the fill, so a padded count below zero reads back as a number.
        QTest::newRow("padded down past zero") << "002 -2" << QStringList{"002", "001", "000", "-01", "-02"};
        // A step that would pass the int maximum stops after the first value.
        QTest::newRow("near int max") << "2147483646 2147483647 5" << QStringList{"2147483646"};
    }
    void loopValues()
    {
        QFETCH(QString, range);
        QFETCH(QStringList, values);
        Rig r;
        // "%k%" is just the text chosen as the placeholder; it is replaced as written.
        QVERIFY(r.run({":for k %k% " + range, "seek_image %k%", ":next k"}));
        QCOMPARE(r.ex.args(), values);
    }

    void nestedLoops()
    {
        Rig r;
        // Bare letters work as placeholders too; the inner loop runs fully for each outer value.
        QVERIFY(r.run({":for a A 1 2", ":for b B 1 2", "seek_image A-B", ":next b", ":next a", ":end"}));
        QCOMPARE(r.ex.args(), (QStringList{"1-1", "1-2", "2-1", "2-2"}));
    }

    void substitution_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("arg");
        QTest::newRow("let") << QStringList{":let dir sample", "save_data $dir$/a.tif"} << "sample/a.tif";
        QTest::newRow("data root") << QStringList{"save_data $DataRoot$/a.tif"} << "/data/root/a.tif";
        // Names are case sensitive.
        QTest::newRow("case counts") << QStringList{":let X 1", ":let x 2", "save_data $X$$x$"} << "12";
        QTest::newRow("every occurrence") << QStringList{":let v ab", "save_data $v$-$v$-$v$"} << "ab-ab-ab";
        // A value is not expanded when it is set, and "$a$" inside a's own value stays as text.
        QTest::newRow("self reference ends") << QStringList{":let a x$a$", "save_data $a$"} << "x$a$";
        // Variables are replaced in the order they were set, each once: b's text "$a$" appears
        // only after a's turn has passed, so it stays.
        QTest::newRow("earlier variable stays")
            << QStringList{":let a 1", ":let b $a$", "save_data $b$"} << "$a$";
        // c's text "$d$" appears before d's turn, so d then replaces it with 2.
        QTest::newRow("later variable expands")
            << QStringList{":let c $d$", ":let d 2", "save_data $c$"} << "2";
        // A ":for" with no placeholder leaves later lines as written.
        QTest::newRow("empty placeholder ends") << QStringList{":for i", "save_data abc"} << "abc";
        // Here the placeholder is "1" itself, so "save_data 1" receives each loop value, the first
        // being 1.
        QTest::newRow("placeholder in its values")
            << QStringList{":for n 1 1 3", "save_data 1", ":next n", ":end"} << "1";
        // After the loop ends, its placeholder still expands to the last value.
        QTest::newRow("finished loop keeps last value")
            << QStringList{":for i $i$ 1 2", ":next i", "save_data $i$"} << "2";
        // ":let" keeps only the first word, "my"; the quotes group "$d$/a b.txt" into one argument
        // and are removed.
        QTest::newRow("quoted arg") << QStringList{":let d my dir", "save_data \"$d$/a b.txt\""}
                                    << "my/a b.txt";
    }
    void substitution()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, arg);
        Rig r;
        QVERIFY(r.run(lines));
        QVERIFY(!r.ex.cmds.isEmpty());
        QCOMPARE(r.ex.cmds.first().firstArg(), arg);
    }

    void stateAcrossBatches()
    {
        Rig r;
        QVERIFY(r.run({":let dir sample", ":for i $i$ 1 1", ":next i"}));
        // Variables persist; loops are forgotten when a batch starts from idle.
        QVERIFY(r.run({"save_data $dir$/$i$"}));
        // "$i$" stays as text because the first batch's loop is gone, while dir still expands to
        // "sample".
        QCOMPARE(r.ex.args(), QStringList{"sample/$i$"});
    }

    void echoAndContinuation()
    {
        Rig r;
        // A trailing backslash joins the next line. With a space before it the pieces stay apart
        // ("a.tif b.tif"); without one they run together ("1" and "2" give "12").
        QVERIFY(r.run({":echo done", "load_I1_files NEW a.tif \\", "b.tif", "seek_image 1\\", "2", ":end"}));
        QCOMPARE(r.text(), QStringLiteral("echo doneload_I1_files : NEW a.tif b.tif\n"
                                          "seek_image : 12\nend"));
        // The executor keeps the line as written for its error messages.
        QCOMPARE(r.ex.cmds.first().simplified, QStringLiteral("load_I1_files NEW a.tif b.tif"));
        QVERIFY(r.run({"seek_image 7 \\"})); // the last line continues into nothing
        // The dangling backslash is dropped, and the line runs as "seek_image 7".
        QCOMPARE(r.ex.args().last(), QStringLiteral("7"));

        // A continued ":for" repeats from the line after its last piece.
        Rig loop;
        QVERIFY(loop.run({":for i $i$ \\", "1 2", "seek_image $i$", ":next i"}));
        QCOMPARE(loop.text(), QStringLiteral("for i : $i$ = 1\nseek_image : 1\nnext i : $i$ = 2\n"
                                             "seek_image : 2\nnext i : $i$ = 2\nend"));
    }

    void commentBlock()
    {
        Rig r;
        // Between ":rem_start" and ":rem_end", nothing is logged and control and unknown words are
        // skipped. Only "seek_image $i$" goes over, unsubstituted and with inRem true.
        QVERIFY(r.run({":let i 5", ":rem_start", ":end", ":echo hidden", "seek_image $i$", "typo_word",
                       ":rem_end", "seek_image $i$", ":end"}));
        QCOMPARE(r.text(), QStringLiteral("seek_image : 5\nend"));
        QCOMPARE(r.ex.rems, (QList<bool>{true, false}));
        QCOMPARE(r.ex.args(), (QStringList{"$i$", "5"}));
    }

    void unknownWords()
    {
        Rig r;
        // An unknown word logs "Err: " with spaces collapsed, and ":next" of a loop never begun
        // logs empty fields; neither stops the batch.
        QVERIFY(r.run({"xyz 1  2", ":next j", "seek_image 1", ":fro i", ":end"}));
        QCOMPARE(r.text(), QStringLiteral("Err: xyz 1 2\nnext  :  = \nseek_image : 1\n"
                                          "Err: :fro i\nend"));
        // Only seek_image reaches the executor.
        QCOMPARE(r.ex.cmds.size(), 1);
    }

    // The next line goes over only after the completion of the one before.
    void oneCommandInFlight()
    {
        Rig r;
        r.ex.autoReply = false;
        r.d.doDispatchCmds({"seek_image 1", ":echo x", "seek_image 2", ":end"});
        // Long enough to show the second command is not sent while the first is pending.
        QTest::qWait(50);
        QCOMPARE(r.ex.cmds.size(), 1);
        QVERIFY(r.d.isWaiting());
        r.ex.reply();
        QTRY_COMPARE(r.ex.cmds.size(), 2);
        QTest::qWait(50);
        // The second completion has not come, so ":end" has not run; ":echo x" in between ran
        // without the executor.
        QCOMPARE(r.ends, 0);
        r.ex.reply();
        QTRY_COMPARE(r.ends, 1);
        QCOMPARE(r.ex.cmds.size(), 2);
    }

    void stopAndStrayCompletions()
    {
        Rig r;
        r.ex.autoReply = false;
        r.d.finishBatchExec(4); // while idle: nothing to move on
        // ":rem_start" puts the dispatcher in a comment block, so Stop must clear that state too.
        r.d.doDispatchCmds({":rem_start", "seek_image 1", "seek_image 2", ":end"});
        QTRY_COMPARE(r.ex.cmds.size(), 1);
        r.d.batchStopSlot();
        QVERIFY(!r.d.isRunning());
        QVERIFY(!r.d.isInRem());
        r.ex.reply(); // the stopped command completes: nothing further runs
        QTest::qWait(50);
        QCOMPARE(r.ex.cmds.size(), 1);
        QCOMPARE(r.ends, 0);

        // The next batch starts outside any comment block, so its command goes with inRem false.
        r.d.doDispatchCmds({"seek_image 3", "seek_image 4", ":end"});
        QTRY_COMPARE(r.ex.cmds.size(), 2);
        QCOMPARE(r.ex.rems.last(), false);
        QTest::qWait(50);
        // autoReply is still off, so only "seek_image 3" has gone over.
        QCOMPARE(r.ex.cmds.size(), 2);
    }

    // A list that arrives while a batch runs runs after it, not lost behind its ":end".
    void listsKeptApart()
    {
        Rig r;
        r.ex.autoReply = false;
        r.d.doDispatchCmds({"seek_image 1", ":end"});
        QTRY_COMPARE(r.ex.cmds.size(), 1);
        // Both lists arrive while the first waits; each is held and runs later as its own batch
        // with its own ":end".
        r.d.doDispatchCmds({"seek_image 2", ":end"});
        r.d.doDispatchCmds({":echo three", ":end"});
        r.ex.autoReply = true;
        r.ex.reply();
        // One end per list; the echo list logs without sending anything.
        QTRY_COMPARE(r.ends, 3);
        QCOMPARE(r.ex.args(), (QStringList{"1", "2"}));
        QCOMPARE(r.text(), QStringLiteral("seek_image : 1\nendseek_image : 2\nendecho threeend"));
    }

    // Every list handed over is announced once, as handed over, when it ends (by ":end" or
    // by running out of lines) or when Stop drops it, running or waiting.
    void listNotices()
    {
        Rig r;
        QList<QStringList> done;
        QObject::connect(&r.d, &BatchDispatcher::listDone, &r.d,
                         [&done](const QStringList &l) { done << l; });
        // List a ends at ":end", so "seek_image 9" never runs; b ends by running out of lines.
        const QStringList a{"seek_image 1", ":end", "seek_image 9"}, b{"seek_image 2"};
        QVERIFY(r.run(a));
        QVERIFY(r.run(b));
        // Each notice carries the whole list as handed over, including lines that never ran.
        QCOMPARE(done, (QList<QStringList>{a, b}));
        r.d.batchExecEnd(); // while idle: no list ends
        QCOMPARE(done.size(), 2);

        done.clear();
        r.ex.autoReply = false;
        const QStringList c{"seek_image 3", ":end"}, d{"seek_image 4", ":end"}, e{":echo e", ":end"};
        r.d.doDispatchCmds(c);
        // a, b and now c's first line have each sent one command.
        QTRY_COMPARE(r.ex.cmds.size(), 3);
        r.d.doDispatchCmds(d);
        r.d.doDispatchCmds(e);
        QVERIFY(done.isEmpty());
        r.d.batchStopSlot();
        // Stop drops the running list and both waiting ones, announcing them in the order they
        // were handed over.
        QCOMPARE(done, (QList<QStringList>{c, d, e}));
        r.d.batchStopSlot(); // nothing left to drop
        QCOMPARE(done.size(), 3);
    }

    // Long runs of lines that hand nothing over neither exhaust the stack nor block Stop.
    void longRuns()
    {
        Rig r;
        QStringList lines{":rem_start"};
        // Three hundred thousand lines in a row that send nothing, followed by a single command.
        for (int i = 0; i < 300000; ++i)
            lines << QStringLiteral("# comment %1").arg(i);
        lines << ":rem_end"
              << "seek_image 1"
              << ":end";
        QVERIFY(r.run(lines));
        QCOMPARE(r.ex.args(), QStringList{"1"});

        Rig endless;
        // With an empty body, the loop runs about two billion passes without handing anything
        // over; Stop must still get in between them.
        endless.d.doDispatchCmds({":for i $i$ 1 2000000000", ":next i", ":end"});
        QTest::qWait(20);
        QVERIFY(endless.d.isRunning());
        endless.d.batchStopSlot();
        QTest::qWait(20);
        // Sampled after Stop has had time to take effect; the count must not grow afterwards.
        const qsizetype logged = endless.logCount;
        QTest::qWait(50);
        QCOMPARE(endless.logCount, logged);
        QVERIFY(!endless.d.isRunning());
        // The stopped dispatcher still takes and finishes a new batch.
        QVERIFY(endless.run({"seek_image 1"}));
    }

    void hugeLine()
    {
        Rig r;
        QString line = QStringLiteral("save_data");
        // About a million characters of repeated "$DataRoot$" and unbalanced quotes.
        while (line.size() < (1 << 20))
            line += QStringLiteral(" $DataRoot$/\"a b");
        QVERIFY(r.run({line, ":end"}));
        QCOMPARE(r.ex.cmds.size(), 1);
        // An unclosed quote is kept as a character, and the first argument ends at the space after
        // it.
        QCOMPARE(r.ex.cmds.first().firstArg(), QStringLiteral("/data/root/\"a"));
    }

    // The real arrangement: the dispatcher in its own thread, the executor in this one.
    void batchThread()
    {
        QThread thread;
        // No parent, so it can move to the thread; deleted only after the thread has stopped.
        auto *d = new BatchDispatcher;
        d->moveToThread(&thread);
        thread.start();
        Executor ex;
        QStringList log;
        // Auto connections are queued both ways, since d lives in the worker thread.
        connect(d, &BatchDispatcher::execCmdSig, &ex, &Executor::execCmdSlot);
        connect(&ex, &Executor::finishBatchExec, d, &BatchDispatcher::finishBatchExec);
        connect(d, &BatchDispatcher::Log, this, [&log](const QString &s) { log << s; });
        ThreadHandOver::release(d); // taken over with the queued call
        // Invoked by name through the meta-object and queued, so doDispatchCmds runs in the worker
        // thread.
        QMetaObject::invokeMethod(
            d, "doDispatchCmds", Qt::QueuedConnection,
            Q_ARG(QStringList, QStringList({":for i $i$ 1 3", "seek_image $i$", ":next i"})));
        // Eight entries: "for", three seek_image lines, two "next" lines with new values, the
        // closing "next" and "end".
        QTRY_COMPARE(log.size(), 8);
        QCOMPARE(log.last(), QStringLiteral("end"));
        QCOMPARE(ex.args(), (QStringList{"1", "2", "3"}));
        thread.quit();
        thread.wait();
        ThreadHandOver::afterWait(&thread);
        delete d;
    }
};

QTEST_GUILESS_MAIN(TestBatchDispatcher)
#include "tst_batchdispatcher.moc"
