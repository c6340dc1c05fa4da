#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// tools/test.sh as a new user meets it: after tools/run.sh has configured the build folder
// (tests off), it still builds and runs the tests, and a run that finds no test fails. Both
// scripts run for real, with the real cmake and ctest, over a small stand-in project whose
// setup does nothing.
class TestTestSh : public QObject
{
    Q_OBJECT

    static bool makeExecutable(const QString &path, const QByteArray &text)
    {
        return TestSupport::writeTextFile(path, text) &&
               QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

    // A project with the program target run.sh builds and starts, and, when withTest, one test
    // that exists only while the project's test option is on.
    static bool makeTree(const QString &root, bool withTest)
    {
        if (!QDir().mkpath(root + "/tools"))
            return false;
        for (const char *script : {"run.sh", "test.sh"})
            if (!QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/tools/") + script,
                             root + "/tools/" + script))
                return false;
        QByteArray cmake = "cmake_minimum_required(VERSION 3.19)\n"
                           "project(standin NONE)\n"
                           "option(QUORVEX_TESTS \"Build the tests\" ON)\n"
                           "file(WRITE ${CMAKE_BINARY_DIR}/quorvex \"#!/bin/sh\\necho program started\\n\")\n"
                           "file(CHMOD ${CMAKE_BINARY_DIR}/quorvex PERMISSIONS OWNER_READ OWNER_WRITE "
                           "OWNER_EXECUTE)\n"
                           "add_custom_target(quorvex)\n";
        if (withTest)
            cmake += "if(QUORVEX_TESTS)\n"
                     "  enable_testing()\n"
                     "  add_test(NAME standin_check COMMAND ${CMAKE_COMMAND} -E echo standin check ran)\n"
                     "endif()\n";
        return makeExecutable(root + "/tools/setup.sh", "exit 0\n") &&
               TestSupport::writeTextFile(root + "/CMakeLists.txt", cmake);
    }

    static ProgramRun::Result script(const QString &root, const QString &name)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"QUORVEX_BUILD_DIR", "QUORVEX_CMAKE_ARGS", "QUORVEX_TARGETS"})
            env.remove(v);
        return ProgramRun::run("bash", {"tools/" + name}, root, 120000, env);
    }

  private slots:
    void testsRunAfterRunSh()
    {
        QTemporaryDir tmp;
        const QString root = tmp.filePath("repo");
        QVERIFY(makeTree(root, true));
        const ProgramRun::Result start = script(root, "run.sh");
        QVERIFY2(start.finished && start.exitCode == 0, qPrintable(start.output));
        QVERIFY2(start.output.contains("program started"), qPrintable(start.output));
        const ProgramRun::Result tests = script(root, "test.sh");
        QVERIFY2(tests.finished && tests.exitCode == 0, qPrintable(tests.output));
        QVERIFY2(tests.output.contains("Test #1: standin_check"), qPrintable(tests.output));
        QVERIFY2(tests.output.contains("100% tests passed, 0 tests failed out of 1"),
                 qPrintable(tests.output));
    }

    void noTestFails()
    {
        QTemporaryDir tmp;
        const QString root = tmp.filePath("repo");
        QVERIFY(makeTree(root, false));
        const ProgramRun::Result tests = script(root, "test.sh");
        QVERIFY2(tests.finished, qPrintable(tests.output));
        QVERIFY2(tests.exitCode != 0, qPrintable(tests.output));
        QVERIFY2(tests.output.contains("No tests were found"), qPrintable(tests.output));
    }
};

QTEST_GUILESS_MAIN(TestTestSh)
#include "tst_testsh.moc"
