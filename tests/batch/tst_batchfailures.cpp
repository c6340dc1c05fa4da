/*
 * Feeds failed command lines to BatchFailures and checks the count, the first line kept, the
 * one-line summary and the exit status. No failures give an empty summary and status 0. Any
 * failure gives status 1 and a summary that counts the lines, with "line" or "lines", and quotes
 * only the first.
 */
#include "batch/BatchFailures.h"
#include <QtTest>

// The outcome of a batch for the exit status and the last line on the error output.
class TestBatchFailures : public QObject
{
    Q_OBJECT
  private slots:
    void summary_data()
    {
        QTest::addColumn<QStringList>("failed");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << QStringList{} << "" << 0;
        QTest::newRow("one") << QStringList{"analyzer_exec_2da s1"}
                             << "Batch: 1 line failed, the first: analyzer_exec_2da s1" << 1;
        QTest::newRow("two, the first named") << QStringList{"save_data /d/m.tif", "calib_save_map /d/e"}
                                              << "Batch: 2 lines failed, the first: save_data /d/m.tif" << 1;
        // "%1" and "%2" in a line are printed as written, not filled in.
        QTest::newRow("placeholders stay") << QStringList{"save_image /d/%1%2.png"}
                                           << "Batch: 1 line failed, the first: save_image /d/%1%2.png" << 1;
        // Printed whole: a NUL would end the line on the error output there.
        QTest::newRow("control characters")
            << QStringList{QString("save_image /d/a") + QChar(0) + "b" + QChar(0x1b) + ".png"}
            << "Batch: 1 line failed, the first: save_image /d/a\\x00b\\x1b.png" << 1;
    }
    void summary()
    {
        QFETCH(QStringList, failed);
        QFETCH(QString, summary);
        QFETCH(int, status);
        BatchFailures f;
        for (const QString &line : failed)
            f.note(line);
        // count follows the number of note() calls.
        QCOMPARE(f.count(), failed.size());
        QCOMPARE(f.summary(), summary);
        QCOMPARE(f.exitStatus(), status);
        // first() is checked only when at least one line was noted.
        if (!failed.isEmpty())
            QCOMPARE(f.first(), failed.first());
    }
};

QTEST_GUILESS_MAIN(TestBatchFailures)
#include "tst_batchfailures.moc"
