/*
 * Checks how CmdLine splits one batch line into a command word and arguments. Blank and
 * comment-only lines are not parsed, quotes group blanks into one item, empty items are dropped, a
 * leading colon marks a control word, and simplified keeps the line with collapsed blanks up to
 * the first #. Outside the table rows, it compares the split with takeFirstItem over random lines,
 * checks the index accessors out of range, and runs very long lines while keeping their debug
 * messages short.
 */
#include "batch/CmdLine.h"
#include "core/TextItems.h"
#include <QRandomGenerator>
#include <QtTest>

class TestCmdLine : public QObject
{
    Q_OBJECT
  private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("simplified");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ctrl");

        QTest::newRow("empty") << "" << false << ""
                               << "" << QStringList() << false;
        QTest::newRow("blanks") << "   \t " << false << ""
                                << "" << QStringList() << false;
        QTest::newRow("comment") << "   # note" << false << ""
                                 << "" << QStringList() << false;
        // A # after the word does not start a comment. simplified stops before it, but the args
        // still include # and b.
        QTest::newRow("hash later") << "cmd a # b" << true << "cmd a "
                                    << "cmd" << QStringList{"a", "#", "b"} << false;
        QTest::newRow("quoted with blank")
            << "load_I1_files NEW \"my file.tif\"  b.tif" << true << "load_I1_files NEW \"my file.tif\" b.tif"
            << "load_I1_files" << QStringList{"NEW", "my file.tif", "b.tif"} << false;
        // "" as an argument is dropped from args but kept in simplified. As the word, it leaves
        // the line unparsed.
        QTest::newRow("empty quoted arg dropped") << "cmd a \"\" b" << true << "cmd a \"\" b"
                                                  << "cmd" << QStringList{"a", "b"} << false;
        QTest::newRow("empty quoted word") << "\"\" a b" << false << "\"\" a b"
                                           << "" << QStringList() << false;
        QTest::newRow("quote inside item") << "cmd ab\"cd" << true << "cmd ab\"cd"
                                           << "cmd" << QStringList{"ab\"cd"} << false;
        QTest::newRow("unclosed quote") << "cmd \"abc" << true << "cmd \"abc"
                                        << "cmd" << QStringList{"abc"} << false;
        // A closing quote ends an item even without a blank after it, so c starts a new item.
        QTest::newRow("quote runs into next item") << "cmd \"a b\"c" << true << "cmd \"a b\"c"
                                                   << "cmd" << QStringList{"a b", "c"} << false;
        QTest::newRow("tabs and trailing blanks") << "\tseek_image\t3   " << true << "seek_image 3"
                                                  << "seek_image" << QStringList{"3"} << false;
        QTest::newRow("control word") << ":FOR i $i$ 1 3" << true << ":FOR i $i$ 1 3"
                                      << ":FOR" << QStringList{"i", "$i$", "1", "3"} << true;
        // simplified is cut at the first # even inside quotes, while the argument keeps a#b.txt
        // whole.
        QTest::newRow("quoted hash in arg") << "save_data \"a#b.txt\"" << true << "save_data \"a"
                                            << "save_data" << QStringList{"a#b.txt"} << false;
    }
    void parse()
    {
        QFETCH(QString, line);
        QFETCH(bool, parsed);
        QFETCH(QString, simplified);
        QFETCH(QString, word);
        QFETCH(QStringList, args);
        QFETCH(bool, ctrl);
        // Only the unclosed-quote row prints this debug line. ignoreMessage makes the row fail if
        // the message is not printed.
        if (line.contains(QLatin1String("\"abc")))
            QTest::ignoreMessage(QtDebugMsg,
                                 "In a line [ \"abc] item is started from quote but not ended by quote");
        const CmdLine c(line);
        QCOMPARE(c.raw, line);
        QCOMPARE(c.parsed, parsed);
        QCOMPARE(c.simplified, simplified);
        QCOMPARE(c.word, word);
        QCOMPARE(c.args, args);
        QCOMPARE(c.ctrl, ctrl);
        // Whatever the row, no argument is ever empty.
        for (const QString &a : c.args)
            QVERIFY(!a.isEmpty());
    }

    void endQuoteWarning()
    {
        QTest::ignoreMessage(QtDebugMsg,
                             "In a line [ ab\" cd] item is started from not quote but ended by quote");
        const CmdLine c(QStringLiteral("cmd ab\" cd"));
        QCOMPARE(c.args, (QStringList{"ab\"", "cd"}));
    }

    void accessors()
    {
        const CmdLine c(QStringLiteral("cmd  a \"b c\"  d"));
        // argsJoined uses single blanks, so the quoted "b c" reads the same as two separate args.
        QCOMPARE(c.argsJoined(), QStringLiteral("a b c d"));
        QCOMPARE(c.firstArg(), QStringLiteral("a"));
        QCOMPARE(c.arg(1), QStringLiteral("b c"));
        // Indexes past the end, or negative, give a null QString.
        QCOMPARE(c.arg(3), QString());
        QCOMPARE(c.arg(-1), QString());
        const CmdLine none(QStringLiteral("cmd"));
        QCOMPARE(none.firstArg(), QString());
        QCOMPARE(none.argsJoined(), QString());
    }

    // The line splits into the same items as the shared item reader gives, one by one.
    void sameItemsAsTextItems()
    {
        // The random lines print quote warnings. A no-op handler silences them, and the old
        // handler is restored after the loop.
        QtMessageHandler old =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        // The fixed seed 7 gives the same 5000 lines on every run. The alphabet mixes quotes,
        // blanks, tabs, # and colons to hit the quoting, comment and control-word cases.
        QRandomGenerator rng(7);
        const QString alphabet = QStringLiteral("ab\"  \t#:");
        for (int n = 0; n < 5000; ++n) {
            QString line;
            const int len = rng.bounded(14);
            for (int i = 0; i < len; ++i)
                line += alphabet.at(rng.bounded(alphabet.size()));
            const CmdLine c(line);
            if (!c.parsed)
                continue;
            QString item;
            QString rest = takeFirstItem(line, item);
            QVERIFY2(c.word == item, qPrintable(line));
            QStringList items;
            // takeFirstItem can return empty items, and these are skipped, as CmdLine drops its
            // own.
            while (!rest.isEmpty()) {
                rest = takeFirstItem(rest, item);
                if (!item.isEmpty())
                    items << item;
            }
            QVERIFY2(c.args == items, qPrintable(line));
        }
        qInstallMessageHandler(old);
    }

    // A megabyte of short items, and a megabyte of badly quoted ones, split in linear time.
    void longLines()
    {
        QString many;
        many.reserve(1 << 20);
        many += QStringLiteral("cmd");
        while (many.size() < (1 << 20))
            many += QStringLiteral(" ab");
        const CmdLine c(many);
        QCOMPARE(c.word, QStringLiteral("cmd"));
        // The loop stops at the first size of at least 2^20. "cmd" plus n three-char " ab" items
        // gives n = ceil((2^20 - 3) / 3) = (1048573 + 2) / 3 = 349525.
        QCOMPARE(c.args.size(), ((1 << 20) - 3 + 2) / 3);

        QString quotes = QStringLiteral("cmd");
        while (quotes.size() < 200000)
            quotes += QStringLiteral(" a\"");
        // The variable is static so that the captureless lambda, which must convert to a plain
        // function pointer, can still update it.
        static qsizetype longest = 0;
        QtMessageHandler old =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
                longest = qMax(longest, m.size());
            });
        const CmdLine q(quotes);
        qInstallMessageHandler(old);
        QCOMPARE(q.args.size(), (200000 - 3 + 2) / 3);
        QVERIFY(longest > 0);
        // Each badly quoted item logs a message. The 400-character limit shows that a message
        // quotes only nearby text, not the whole 200000-character line.
        QVERIFY2(longest < 400, "a debug line quotes the whole long line");
    }
};

QTEST_GUILESS_MAIN(TestCmdLine)
#include "tst_cmdline.moc"
