#include "batch/BatchCmds.h"
#include "batch/BatchReference.h"
#include <QFile>
#include <QtTest>

// The committed command reference is the one the command tables make, so it names every
// word the program knows, with its arguments.
class TestBatchReference : public QObject
{
    Q_OBJECT
  private slots:
    void pageMatchesTheTables()
    {
        QFile f(QStringLiteral(QUORVEX_SOURCE_DIR "/docs/batch-commands.md"));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QString page = QString::fromUtf8(f.readAll());
        QVERIFY2(
            page == batchCommandReference(),
            "docs/batch-commands.md is out of date: build/tools/quorvex_batchdoc > docs/batch-commands.md");
    }

    // Every word has its row, with the arguments of the table.
    void everyWordListed()
    {
        const QString page = batchCommandReference();
        for (const CtrlCmd &c : std::as_const(CtrlCmds))
            QVERIFY2(page.contains(QStringLiteral("| `%1` |").arg(c.word)), qPrintable(c.word));
        for (const ExCmd &c : std::as_const(ExCmds)) {
            if (c.id == NOT_EX_CMD || c.id == ANALYZER_SELECT_MAIN_MODE_SUMUP) {
                QVERIFY(!page.contains(QStringLiteral("`%1`").arg(c.word)));
                continue;
            }
            QVERIFY2(page.contains(QStringLiteral("| `%1` |").arg(c.word)), qPrintable(c.word));
        }
        QVERIFY(page.contains("| `load_I1_files_of_pattern` | `NEW\\|ADD <folder> <pattern> ...` |\n"));
        QVERIFY(page.contains("| `quit` | — |\n"));
        QVERIFY(page.contains("| `move_position` | `<x> <y>` |\n"));
    }
};

QTEST_GUILESS_MAIN(TestBatchReference)
#include "tst_batchreference.moc"
