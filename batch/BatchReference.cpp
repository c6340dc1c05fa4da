/*
 * Builds the batch language's reference page as Markdown text. A fixed introduction comes first,
 * then a table of control words from CtrlCmds and a table of execution commands from ExCmds. Rows
 * keep table order and are formatted by row(). Two ExCmds entries are skipped.
 */
#include "batch/BatchReference.h"
#include "batch/BatchCmds.h"

namespace
{
// Formats one table row with the word and its arguments each in backticks. For example, word "x"
// with args "a|b" gives "| `x` | `a\|b` |". Empty args show an em dash in place of code.
QString row(const QString &word, const QString &args)
{
    QString a = args;
    // A "|" inside a cell would split the table.
    a.replace(QLatin1Char('|'), QStringLiteral("\\|"));
    return QStringLiteral("| `%1` | %2 |\n")
        .arg(word, a.isEmpty() ? QStringLiteral("—") : QStringLiteral("`%1`").arg(a));
}
} // namespace

QString batchCommandReference()
{
    // Runs before CtrlCmds and ExCmds are walked below.
    initBatchCmds();
    QString t;
    // Holds the introduction and the head of the control-word table, whose rows are appended next.
    t += QStringLiteral(
        "# Batch commands\n"
        "\n"
        "Generated from the command tables in `batch/BatchCmds.cpp` by `quorvex_batchdoc`\n"
        "(`build/tools/quorvex_batchdoc > docs/batch-commands.md`); the test `batch_batchreference`\n"
        "checks that this page matches them.\n"
        "\n"
        "One command per line: a word, then its arguments separated by blanks (quote an argument\n"
        "that holds blanks). Words are matched in any case. Text after `#` is a comment; a line\n"
        "ending in `\\` goes on on the next line. `$DataRoot$` stands for the data folder (`-d`),\n"
        "`:let` names further variables, and a loop's placeholder stands for its current value.\n"
        "A batch run from the command line ends with `quit`, else the program stays open.\n"
        "\n"
        "Arguments: `<0|1>` is on only for 1; `<integer>` and `<number>` are decimal (a point\n"
        "before the decimals), 0 when missing or not a number; `NEW` replaces a stack and any\n"
        "other word adds to it; `[...]` may be left out. A missing argument is never an error,\n"
        "and extra arguments are ignored. A word that is in neither table, a word without an\n"
        "action, a load that cannot read a file it names or matches, a pattern load whose\n"
        "folder is missing, is no folder or cannot be listed, or where no file matches, a file\n"
        "that cannot be written (a name with a control character is refused), a 2-D run that\n"
        "does not start and auto-saved results that cannot go to their base folder count as\n"
        "failed lines: the program then ends with exit status 1.\n"
        "\n"
        "## Control words\n"
        "\n"
        "| word | arguments |\n"
        "|---|---|\n");
    // Every control-word entry gets a row, in table order.
    for (const CtrlCmd &c : std::as_const(CtrlCmds))
        t += row(c.word, c.args);
    t += QStringLiteral("\n"
                        "## Execution commands\n"
                        "\n"
                        "Each runs in the main window and reports done before the next line starts.\n"
                        "\n"
                        "| word | arguments |\n"
                        "|---|---|\n");
    // Execution-command rows follow ExCmds order, minus the two ids skipped here.
    for (const ExCmd &c : std::as_const(ExCmds)) {
        // The lookup's failure answer and the word kept without an action are no commands.
        if (c.id == NOT_EX_CMD || c.id == ANALYZER_SELECT_MAIN_MODE_SUMUP)
            continue;
        t += row(c.word, c.args);
    }
    // Returns the whole page as one string.
    return t;
}
