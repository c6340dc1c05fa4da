#include "support/CommandPeer.h"
#include "support/ProgramRun.h"
#include "support/SyntheticStack.h"
#include "support/TestSupport.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The real program with its command port on a port the system chooses: a peer drives a
// load and a 2-D run and hears both reports.
class TestCommandPort : public QObject
{
    Q_OBJECT
    QString bin;

    // Starts the program in folder with its command port on a port the system chooses;
    // returns that port, 0 when it did not say it listens.
    quint16 start(QProcess &program, QByteArray &output, const QString &folder)
    {
        const QString cfg = QDir(folder).filePath("q.cfg");
        if (!TestSupport::writeTextFile(cfg, "TcpServer_PORT 0\n"))
            return 0;
        program.setWorkingDirectory(folder);
        program.setProcessChannelMode(QProcess::MergedChannels);
        connect(&program, &QProcess::readyRead, this, [&] { output += program.readAll(); });
        program.start(bin, {"-e", "-c", cfg, "-d", folder});
        if (!program.waitForStarted())
            return 0;
        const QRegularExpression listening("TcpServer : listening on port (\\d+)");
        if (!QTest::qWaitFor([&] { return listening.match(QString::fromLocal8Bit(output)).hasMatch(); },
                             60000))
            return 0;
        return quint16(listening.match(QString::fromLocal8Bit(output)).captured(1).toUInt());
    }

    static void stop(QProcess &program)
    {
        program.terminate();
        if (!program.waitForFinished(20000))
            program.kill();
    }

  private slots:
    void initTestCase()
    {
        bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
    }

    void loadAndRun()
    {
        QTemporaryDir dir;
        SyntheticStack::Params p;
        p.width = p.height = p.blockWidth = p.blockHeight = 8;
        p.energyCount = 3;
        const SyntheticStack stack(p);
        QVERIFY(stack.write(dir.path()));
        QProcess program;
        QByteArray output;
        const quint16 port = start(program, output, dir.path());
        QVERIFY2(port != 0, output.constData());

        CommandPeer peer(port);
        QVERIFY(peer.connected());
        peer.send("myName sequencer\nload_I1_files NEW $DataRoot$/" + stack.i1FileName(1).toUtf8() + "\n");
        QVERIFY2(peer.waitFor("IsBusy 0 load_I1_files\n", 60000), output.right(2000).constData());
        peer.send("analyzer_exec_2da t\n");
        QVERIFY2(peer.waitFor("IsBusy 0 analyzer_exec_2da\n", 60000), output.right(2000).constData());
        QCOMPARE(peer.received,
                 QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\nIsBusy 1\nIsBusy 0 analyzer_exec_2da\n"));

        // The peer leaves and the program goes on serving.
        peer.socket.disconnectFromHost();
        QVERIFY(QTest::qWaitFor([&] { return output.contains("tcpServer : disconnecting \"sequencer\""); },
                                20000));
        QCOMPARE(program.state(), QProcess::Running);
        stop(program);
    }

    // A peer's save command with a control character in the name writes nothing, neither
    // under the name nor under the name cut at a NUL; the program goes on serving.
    void peerSaveWithControlCharacter()
    {
        QTemporaryDir dir;
        QProcess program;
        QByteArray output;
        const quint16 port = start(program, output, dir.path());
        QVERIFY2(port != 0, output.constData());
        CommandPeer peer(port);
        QVERIFY(peer.connected());
        const QByteArray folder = dir.path().toUtf8();
        peer.send("save_image " + folder + "/p" + QByteArray(1, '\0') + "q.png\n" + "save_image \"" + folder +
                  "/r\x01s.png\"\n");
        // A forwarded command after them: its report comes once the lines before are handled.
        peer.send("analyzer_exec_2da t\n");
        QVERIFY2(peer.waitFor("IsBusy 0 analyzer_exec_2da\n", 60000), output.right(2000).constData());
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(files, QStringList{"q.cfg"});
        QCOMPARE(program.state(), QProcess::Running);
        stop(program);
    }

    // "USE_SERVER 0" keeps the port closed.
    void switchedOff()
    {
        QTemporaryDir dir;
        const QString cfg = dir.filePath("q.cfg");
        QVERIFY(TestSupport::writeTextFile(cfg, "USE_SERVER 0\nbatch quit\n"));
        const ProgramRun::Result r = ProgramRun::run(bin, {"-e", "-c", cfg}, dir.path(), 60000);
        QVERIFY2(r.finished, qPrintable(r.output));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.output.contains("TcpServer : command port off"), qPrintable(r.output));
        QVERIFY(!r.output.contains("TcpServer : listening"));
    }
};

QTEST_GUILESS_MAIN(TestCommandPort)
#include "tst_commandport.moc"
