#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// tools/run.sh starts the program from the caller's folder, so relative arguments keep their
// meaning. It runs in a copy of the tree whose setup and cmake do nothing, with the built
// program (or a stand-in that reports its folder and arguments) where the build puts it.
class TestRunSh : public QObject
{
    Q_OBJECT

    struct Tree {
        QTemporaryDir tmp;
        QString root, caller, stubs;
    };

    static bool makeExecutable(const QString &path, const QByteArray &text)
    {
        return TestSupport::writeTextFile(path, text) &&
               QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

    // program: the file to run as build/quorvex; empty for the stand-in.
    static bool makeTree(Tree &t, const QString &program)
    {
        t.root = t.tmp.filePath("repo");
        t.caller = t.tmp.filePath("caller");
        t.stubs = t.tmp.filePath("stubs");
        for (const QString &d : {t.root + "/tools", t.root + "/build", t.caller + "/data", t.stubs})
            if (!QDir().mkpath(d))
                return false;
        if (!QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/tools/run.sh"), t.root + "/tools/run.sh"))
            return false;
        if (!makeExecutable(t.root + "/tools/setup.sh", "exit 0\n") ||
            !makeExecutable(t.stubs + "/cmake", "#!/bin/sh\nexit 0\n"))
            return false;
        if (program.isEmpty())
            return makeExecutable(t.root + "/build/quorvex",
                                  "#!/bin/sh\necho \"cwd=$(pwd -P)\"\nfor a; do echo \"arg=$a\"; done\n");
        return QFile::link(program, t.root + "/build/quorvex");
    }

    // The script named relative to the caller's folder, with the stand-in cmake first.
    static ProgramRun::Result runScript(const Tree &t, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", t.stubs + ":" + env.value("PATH"));
        env.remove("QUORVEX_BUILD_DIR");
        return ProgramRun::run("bash", QStringList{"../repo/tools/run.sh"} + args, t.caller, 60000, env);
    }

  private slots:
    void startsInTheCallersFolder()
    {
        Tree t;
        QVERIFY(makeTree(t, QString()));
        const ProgramRun::Result r = runScript(t, {"-e", "-d", "data", "-b", "run.bat", "-x"});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.output));
        const QStringList lines = r.output.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), "cwd=" + QFileInfo(t.caller).canonicalFilePath());
        QCOMPARE(lines.mid(1),
                 QStringList({"arg=-e", "arg=-d", "arg=data", "arg=-b", "arg=run.bat", "arg=-x"}));
    }

    // The real program reads a relative batch file and writes under a relative data folder.
    void realProgramWithRelativePaths()
    {
        const QString bin = ProgramRun::programPath();
        if (bin.isEmpty())
            QSKIP("QUORVEX_BIN does not name the program");
        Tree t;
        QVERIFY(makeTree(t, bin));
        QVERIFY(TestSupport::writeTextFile(t.caller + "/run.bat", "save_spectra $DataRoot$/cursor\nquit\n"));
        const ProgramRun::Result r =
            runScript(t, {"-e", "-c", "none.cfg", "-d", "data", "-b", "run.bat", "-x"});
        QVERIFY2(r.finished, qPrintable(r.output.right(3000)));
        QVERIFY2(r.exitCode == 0, qPrintable(r.output.right(3000)));
        QVERIFY2(!QDir(t.caller + "/data").entryList({"cursor*-T.dat"}).isEmpty(),
                 qPrintable(r.output.right(3000)));
    }
};

QTEST_GUILESS_MAIN(TestRunSh)
#include "tst_runsh.moc"
