/*
 * Qt Test checks of the file-name helpers: suffix replacement driven by a data table, tags
 * inserted before the suffix, placement in a subfolder, and creation of missing parent folders.
 * Each row of replaceSuffix_data is read back by QFETCH in column order and passed to the free
 * function of the same name.
 */
#include "core/FileNames.h"
#include <QtTest>

class TestFileNames : public QObject
{
    Q_OBJECT
  private slots:
    void replaceSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("keepOwn");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("result");
        // Only the text after the last dot counts as the suffix, so "run.01.png" keeps ".01" and
        // loses only "png".
        QTest::newRow("replace") << "/d/run.01.png"
                                 << "txt" << false << true << "/d/run.01.txt";
        // With keepOwn set, a name that already has a suffix is returned unchanged, and a suffix
        // is added only where there is none.
        QTest::newRow("keep own") << "/d/run.01.png"
                                  << "txt" << true << true << "/d/run.01.png";
        QTest::newRow("keep, none own") << "/d/run"
                                        << "txt" << true << true << "/d/run.txt";
        // With absolute false the folder is dropped and only the file name comes back.
        QTest::newRow("bare") << "/d/run.01.png"
                              << "txt" << false << false << "run.01.txt";
        // An empty suffix still leaves the separating dot.
        QTest::newRow("empty suffix") << "/d/run"
                                      << "" << false << true << "/d/run.";
    }
    void replaceSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(bool, keepOwn);
        QFETCH(bool, absolute);
        QFETCH(QString, result);
        QCOMPARE(::replaceSuffix(name, suffix, keepOwn, absolute), result);
    }
    void tagsAndFolders()
    {
        QCOMPARE(addFileNameTag("/d/scan.dat", "std", true), QStringLiteral("/d/scan-std.dat"));
        // A name without a suffix gets the tag followed by a bare dot, the same result as an empty
        // suffix.
        QCOMPARE(addFileNameTag("/d/scan", "std", true), QStringLiteral("/d/scan-std."));
        QCOMPARE(addFileNameTag("/d/scan.dat", "std", false), QStringLiteral("scan-std.dat"));
        // relative names are placed in the working folder
        QCOMPARE(addFileNameTag("scan.dat", "x", true), QDir::current().filePath("scan-x.dat"));
        QCOMPARE(fileInSubFolder("/d/a.png", "sub"), QStringLiteral("/d/sub/a.png"));
    }
    void ensureParentFolder()
    {
        QTemporaryDir tmp;
        const QString f = tmp.filePath("a/b/c/out.txt");
        QVERIFY(::ensureParentFolder(f));
        QVERIFY(QFileInfo(tmp.filePath("a/b/c")).isDir());
        // A second call on a folder chain that now exists must still report success.
        QVERIFY(::ensureParentFolder(f)); // already there
        // a plain file in the way
        QFile block(tmp.filePath("file"));
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();
        // A plain file where a folder should be makes creation fail, so the call returns false.
        QVERIFY(!::ensureParentFolder(tmp.filePath("file/sub/x.txt")));
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
