/*
 * Starts the real program as a child process against a fake Stars server on loopback, and checks
 * that it logs in with a key read from a relative key file and answers a greeting. The key file
 * and configuration go into a temporary folder, which also becomes the process's working folder.
 * The test waits for the connection, does the login exchange and one message, then kills the
 * program and checks its merged output. The test is skipped when no program binary is named.
 */
#include "FakeStars.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The real program joins a Stars server named in its configuration file.
class TestStarsProgram : public QObject
{
    Q_OBJECT
  private slots:
    void logsInAndAnswers()
    {
        const QString bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
        QTemporaryDir dir;
        FakeStars stars;
        QVERIFY(stars.listen());
        // A relative key file is found in the program's working folder.
        QVERIFY(TestSupport::writeTextFile(dir.filePath("node.key"), "alpha-key\nzulu-key\n"));
        const QString cfg = dir.filePath("q.cfg");
        QVERIFY(TestSupport::writeTextFile(cfg, "NAME_ON_STARS Qv1\nKEY_ON_STARS node.key\n"
                                                "STARS_IP 127.0.0.1\nSTARS_PORT " +
                                                    stars.port().toLatin1() + "\nUSE_TCP 0\n"));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(bin, {"-e", "-c", cfg});
        QVERIFY(p.waitForStarted());
        // The checks come only after the child is killed, so a failed check never leaves it
        // running, and the captured output serves as the failure message.
        const bool accepted = stars.accept(60000);
        QByteArray reply, answer;
        if (accepted) {
            // The expected reply pairs the name with the second line of the key file, not the
            // first.
            reply = stars.login("Qv1", "3");
            stars.write("Tester>Qv1 Hello\n");
            answer = stars.line(20000);
        }
        p.kill();
        p.waitForFinished();
        const QByteArray output = p.readAll();
        QVERIFY2(accepted, output.constData());
        QCOMPARE(reply, QByteArray("Qv1 zulu-key"));
        QCOMPARE(answer, QByteArray("Qv1>Tester @Hello Hello! I am Qv1. Nice to meet you!"));
        QVERIFY2(output.contains("Connected To Stars"), output.constData());
        // The key must appear only on the wire, never in the program's own output.
        QVERIFY(!output.contains("zulu-key"));
    }
};

QTEST_GUILESS_MAIN(TestStarsProgram)
#include "tst_starsprogram.moc"
