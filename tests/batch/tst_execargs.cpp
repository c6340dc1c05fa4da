#include "batch/ExecArgs.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

// How batch arguments become integers, numbers, switches and mode words, and which files a
// pattern load picks.
class TestExecArgs : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        // The reading must not follow the user's locale.
        QLocale::setDefault(QLocale(QLocale::German));
    }

    void integers_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("leading zero") << "007" << 7;
        QTest::newRow("fraction") << "2.5" << 0;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("missing") << "" << 0;
        QTest::newRow("above int") << "2147483648" << 0;
        QTest::newRow("int max") << "2147483647" << 2147483647;
        QTest::newRow("hex is no decimal") << "0x10" << 0;
    }
    void integers()
    {
        QFETCH(QString, arg);
        QFETCH(int, value);
        QCOMPARE(ExecArgs::toInt(arg), value);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << "1.5" << 1.5;
        QTest::newRow("exponent") << "1.5e3" << 1500.0;
        QTest::newRow("comma is no separator") << "1,5" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("missing") << "" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("overflow") << "1e999" << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, arg);
        QFETCH(double, value);
        QCOMPARE(ExecArgs::toNumber(arg), value);
    }

    void switches_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("01") << "01" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("on") << "on" << false;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("missing") << "" << false;
    }
    void switches()
    {
        QFETCH(QString, arg);
        QFETCH(bool, on);
        QCOMPARE(ExecArgs::toSwitch(arg), on);
    }

    void modeWord_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("replace");
        QTest::newRow("NEW") << "NEW" << true;
        QTest::newRow("new") << "new" << true;
        QTest::newRow("nEw") << "nEw" << true;
        QTest::newRow("file name") << "a.tif" << false;
        QTest::newRow("longer") << "NEWS" << false;
        QTest::newRow("missing") << "" << false;
    }
    void modeWord()
    {
        QFETCH(QString, arg);
        QFETCH(bool, replace);
        QCOMPARE(ExecArgs::isNewMode(arg), replace);
    }

    void filesOfPattern()
    {
        QTemporaryDir dir;
        QDir d(dir.path());
        for (const char *n : {"b.tif", "A.TIF", "c.txt", ".hidden.tif", "a_2.tif", "C.tif"})
            QVERIFY(TestSupport::writeTextFile(d.filePath(n), "x"));
        QVERIFY(d.mkdir("sub.tif")); // folders never match
        const QString f = dir.path() + "/";

        // Case-blind match and sort (C.tif after b.tif); hidden files and folders left out.
        QCOMPARE(ExecArgs::filesOfPattern(f, {"*.tif"}),
                 QStringList({f + "A.TIF", f + "a_2.tif", f + "b.tif", f + "C.tif"}));
        QCOMPARE(ExecArgs::filesOfPattern(f, {"?.TIF", "*.txt"}),
                 QStringList({f + "A.TIF", f + "b.tif", f + "C.tif", f + "c.txt"}));
        // No pattern: every plain file.
        QCOMPARE(ExecArgs::filesOfPattern(f, {}).size(), 5);
        // The folder text is used as written: without a separator the names run together.
        QCOMPARE(ExecArgs::filesOfPattern(dir.path(), {"b.tif"}), QStringList({dir.path() + "b.tif"}));
        // A missing folder and a pattern that matches nothing each say so, naming it.
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QString("No such folder for the file pattern: \"%1missing/\"").arg(f)));
        QVERIFY(ExecArgs::filesOfPattern(f + "missing/", {"*"}).isEmpty());
        // A plain file given as the folder is named as such, with or without the separator.
        for (const QString &file : {f + "b.tif/", f + "b.tif"}) {
            QTest::ignoreMessage(QtDebugMsg,
                                 qPrintable(QString("Not a folder for the file pattern: \"%1\"").arg(file)));
            QVERIFY(ExecArgs::filesOfPattern(file, {"*"}).isEmpty());
        }
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^No file matches .*\\*\\.png.* in "));
        QVERIFY(ExecArgs::filesOfPattern(f, {"*.png"}).isEmpty());
        // The empty folder text names the working folder; the names stay relative.
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QStringList here = ExecArgs::filesOfPattern(QString(), {"b*"});
        QDir::setCurrent(cwd);
        QCOMPARE(here, QStringList({"b.tif"}));
    }

    // A folder that cannot be listed would otherwise look like one without a match.
    void unlistableFolder()
    {
        QTemporaryDir dir;
        QDir d(dir.path());
        QVERIFY(d.mkdir("locked"));
        QVERIFY(TestSupport::writeTextFile(d.filePath("locked/a.tif"), "x"));
        QFile locked(d.filePath("locked"));
        QVERIFY(locked.setPermissions(QFile::ExeOwner));
        const bool listable = QFileInfo(d.filePath("locked")).isReadable(); // true for root
        if (!listable) {
            const QString f = d.filePath("locked") + "/";
            QTest::ignoreMessage(
                QtDebugMsg,
                qPrintable(QString("Can not list the folder for the file pattern: \"%1\"").arg(f)));
            QVERIFY(ExecArgs::filesOfPattern(f, {"*.tif"}).isEmpty());
        }
        QVERIFY(locked.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (listable)
            QSKIP("permissions do not bind this user");
    }
};

QTEST_GUILESS_MAIN(TestExecArgs)
#include "tst_execargs.moc"
