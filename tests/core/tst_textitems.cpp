/*
 * Checks the line-parsing text helpers. The first group splits a line into blank-separated items,
 * where double quotes group blanks. Further groups handle key-prefixed item lists,
 * trailing-backslash continuations, '#' comments that skip quoted text, CSV items and quoting,
 * number-shape predicates, thousands grouping, control-character escaping, and fixed-width blank
 * fills. takeFirstItem reports malformed quoting through Qt logging. To see those warnings, the
 * test swaps in capture as the message handler for the duration of one call, collecting the text
 * into the file-scope captured list.
 */
#include "core/TextItems.h"
#include <QtTest>

namespace
{
// Shared by every takeFirstItem row, so the test clears it before each call.
QStringList captured;
// Keeps only the message text. The type and context are ignored, so any message raised during the
// call counts.
void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    captured << msg;
}
QString q(QString s) // samples write a double quote as Q
{
    return s.replace(QLatin1Char('Q'), QLatin1Char('"'));
}
} // namespace

class TestTextItems : public QObject
{
    Q_OBJECT
  private slots:
    void takeFirstItem_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<int>("warning"); // 0 none, 1 unclosed quote, 2 stray end quote
        // Leading blanks and tabs are skipped. The rest starts at the blank that ended the item,
        // so it keeps that separator. A line of only blanks, or an empty line, yields an empty
        // item and an empty rest.
        QTest::newRow("plain") << "  abc def"
                               << "abc"
                               << " def" << 0;
        QTest::newRow("last") << " def"
                              << "def"
                              << "" << 0;
        QTest::newRow("tab") << "\tab\tc"
                             << "ab"
                             << "\tc" << 0;
        QTest::newRow("blanks only") << "   "
                                     << ""
                                     << "" << 0;
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 0;
        QTest::newRow("trailing blank") << "a "
                                        << "a"
                                        << " " << 0;
        // The surrounding quotes are removed from a quoted item. Text glued after the closing
        // quote, like "c", starts the rest. A quote in the middle of an unquoted item stays part
        // of the item.
        QTest::newRow("quoted") << q("Qa bQ c") << "a b"
                                << " c" << 0;
        QTest::newRow("quoted glued") << q("Qa bQc") << "a b"
                                      << "c" << 0;
        QTest::newRow("quoted empty") << q("QQ x") << ""
                                      << " x" << 0;
        QTest::newRow("quote inside") << q("aQb c") << q("aQb") << " c" << 0;
        // An unclosed quote takes everything after it, trailing blank included, and leaves no rest
        // (warning 1). A quote that closes an unquoted item stays in the item (warning 2).
        QTest::newRow("unclosed quote") << q("Qabc ") << "abc "
                                        << "" << 1;
        QTest::newRow("stray end quote") << q("abQ") << q("abQ") << "" << 2;
        QTest::newRow("stray end quote, more") << q("abQ cd") << q("abQ") << " cd" << 2;
    }
    void takeFirstItem()
    {
        QFETCH(QString, line);
        QFETCH(QString, item);
        QFETCH(QString, rest);
        QFETCH(int, warning);
        captured.clear();
        // The previous handler is put back right after the call, so only messages raised by
        // takeFirstItem land in captured.
        auto old = qInstallMessageHandler(capture);
        // The out string is preset to non-empty text, so the rows that expect an empty item prove
        // it is overwritten.
        QString got = QStringLiteral("stale");
        const QString gotRest = ::takeFirstItem(line, got);
        qInstallMessageHandler(old);
        QCOMPARE(got, item);
        QCOMPARE(gotRest, rest);
        // Indexed by the warning column, so entry 0 is never used. Each warning quotes the whole
        // input line.
        const QStringList texts = {
            QString(), QStringLiteral("In a line [%1] item is started from quote but not ended by quote"),
            QStringLiteral("In a line [%1] item is started from not quote but ended by quote")};
        if (warning == 0)
            QVERIFY2(captured.isEmpty(), qPrintable(captured.join('\n')));
        else
            QCOMPARE(captured, QStringList{texts[warning].arg(line)});
    }
    void takeFirstItemAliased()
    {
        QString s = QStringLiteral("one two");
        // The same QString is both the line and the out item. The rest must still come from the
        // original text: "one two" gives the item "one" and the rest " two".
        const QString rest = ::takeFirstItem(s, s);
        QCOMPARE(s, QStringLiteral("one"));
        QCOMPARE(rest, QStringLiteral(" two"));
    }
    void itemLists()
    {
        // A trailing blank yields a final empty item, and a bare key yields an empty list. The key
        // matches as a plain prefix, so "KEYWORD" yields "WORD". splitItems drops empty items,
        // including a quoted empty "".
        QCOMPARE(itemsAfterKey("KEY a b ", "KEY"), (QStringList{"a", "b", ""}));
        QCOMPARE(itemsAfterKey("KEY", "KEY"), QStringList());
        QCOMPARE(itemsAfterKey("KEYWORD x", "KEY"), (QStringList{"WORD", "x"}));
        QCOMPARE(splitItems("a  b "), (QStringList{"a", "b"}));
        QCOMPARE(splitItems(q("x QQ y")), (QStringList{"x", "y"}));
        QVERIFY(startsWithKey("KEYWORD x", "KEY"));
        // The key prefix is compared case-sensitively.
        QVERIFY(!startsWithKey("key x", "KEY"));

        // parseKeyItems fills items even when the count is wrong, but returns true only when
        // exactly the wanted number is found. Without the key it leaves items as they were.
        QStringList items{"old"};
        QVERIFY(!parseKeyItems("KEY 1 2", "KEY", items, 3));
        QCOMPARE(items, (QStringList{"1", "2"}));
        QVERIFY(parseKeyItems("KEY 1 2", "KEY", items, 2));
        items = QStringList{"old"};
        QVERIFY(!parseKeyItems("OTHER 1 2", "KEY", items, 0));
        QCOMPARE(items, QStringList{"old"});
    }
    void continuation_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("without");
        // The mark is a backslash at the end, possibly followed by blanks. Removing it keeps the
        // blank before it. A backslash followed by more text is not a mark. For "a\\\\",
        // cutContinuation removes one backslash while withoutContinuation removes both.
        QTest::newRow("mark") << "load a \\  " << true << "load a "
                              << "load a ";
        QTest::newRow("inner backslash") << "a \\ b" << false << "a \\ b"
                                         << "a \\ b";
        QTest::newRow("double mark") << "a\\\\" << true << "a\\"
                                     << "a";
        QTest::newRow("empty") << "" << false << ""
                               << "";
        QTest::newRow("blanks") << "  " << false << "  "
                                << "  ";
        QTest::newRow("mark only") << " \\" << true << " "
                                   << " ";
    }
    void continuation()
    {
        QFETCH(QString, line);
        QFETCH(bool, cut);
        QFETCH(QString, after);
        QFETCH(QString, without);
        // Called before cutContinuation, because cutContinuation edits line in place and reports
        // whether it cut.
        QCOMPARE(withoutContinuation(line), without);
        QCOMPARE(cutContinuation(line), cut);
        QCOMPARE(line, after);
    }
    void comments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("comment"); // "keep" when the out argument is untouched
        // A '#' inside double quotes is not a comment. An apostrophe also opens a quote, so in
        // "don't # c" the hash is hidden and nothing is split off. An apostrophe inside a
        // double-quoted run ends it, so the hash after it counts.
        QTest::newRow("plain") << "k v # c"
                               << "k v "
                               << " c";
        QTest::newRow("hash in double quotes") << q("k Qv#1Q # c") << q("k Qv#1Q ") << " c";
        QTest::newRow("apostrophe hides hash") << "k don't # c"
                                               << "k don't # c"
                                               << "keep";
        QTest::newRow("apostrophe closes double") << q("k Qa' # c") << q("k Qa' ") << " c";
        QTest::newRow("no comment") << "k v"
                                    << "k v"
                                    << "keep";
        QTest::newRow("comment only") << "#x"
                                      << ""
                                      << "x";
    }
    void comments()
    {
        QFETCH(QString, line);
        QFETCH(QString, head);
        QFETCH(QString, comment);
        QString c = QStringLiteral("keep");
        // The comment comes back without its '#'. splitComment writes it to the out argument only
        // when one is found. takeComment cuts the line in place and returns a null QString when
        // there is no comment.
        QCOMPARE(splitComment(line, c), head);
        QCOMPARE(c, comment);
        QCOMPARE(stripComment(line), head);
        QString l = line;
        QCOMPARE(takeComment(l), comment == "keep" ? QString() : comment);
        QCOMPARE(l, head);
    }
    void blankOrComment()
    {
        // True only for blanks alone, or blanks followed by '#'. Any other text before the hash
        // makes the line content.
        QVERIFY(isBlankOrComment(""));
        QVERIFY(isBlankOrComment("   "));
        QVERIFY(isBlankOrComment("  # note"));
        QVERIFY(!isBlankOrComment("x # note"));
        QCOMPARE(trimBlanks(" ab c "), QStringLiteral("ab c"));
        QCOMPARE(trimBlanks("ab"), QStringLiteral("ab"));
        // A string of only blanks comes back unchanged, not emptied.
        QCOMPARE(trimBlanks("   "), QStringLiteral("   "));
        // Each item is wrapped in double quotes, and the items are joined by single blanks.
        QCOMPARE(joinQuoted({"a", "b  c"}), q("QaQ Qb cQ"));
    }
    void csv()
    {
        QString item;
        // Inside quotes a doubled quote reads as one quote. Text between the closing quote and the
        // comma ("zz") is dropped. The return is the text after the comma. A leading comma gives a
        // null item. Text with no comma becomes the whole item with a null rest, and an unclosed
        // quote runs to the end.
        QCOMPARE(takeCsvItem(q("QaQQbQzz,c"), item), QStringLiteral("c"));
        QCOMPARE(item, q("aQb"));
        QCOMPARE(takeCsvItem(",x", item), QStringLiteral("x"));
        QCOMPARE(item, QString());
        QCOMPARE(takeCsvItem("ab", item), QString());
        QCOMPARE(item, QStringLiteral("ab"));
        QCOMPARE(takeCsvItem("ab,cd,e", item), QStringLiteral("cd,e"));
        QCOMPARE(item, QStringLiteral("ab"));
        QCOMPARE(takeCsvItem(q("Qa,b"), item), QString()); // text ends inside the item
        QCOMPARE(item, QStringLiteral("a,b"));
        // In the simple form, quotes only protect commas and are removed, so a"b,c"d becomes
        // "ab,cd".
        QCOMPARE(takeCsvItemSimple(q("aQb,cQd,e"), item), QStringLiteral("e"));
        QCOMPARE(item, QStringLiteral("ab,cd"));

        // toCsvItem quotes an item only when it holds a comma or a quote, and doubles the inner
        // quotes. The round trip below checks that takeCsvItem reverses it.
        QCOMPARE(toCsvItem("ab"), QStringLiteral("ab"));
        QCOMPARE(toCsvItem("a,b"), q("Qa,bQ"));
        QCOMPARE(toCsvItem(q("aQb")), q("QaQQbQ"));
        QCOMPARE(toCsvItem(""), QString(""));
        // a CSV item written by toCsvItem reads back unchanged
        const QString odd = q("x,Qy\"");
        QCOMPARE(takeCsvItem(toCsvItem(odd) + ",rest", item), QStringLiteral("rest"));
        QCOMPARE(item, odd);

        // quoteEscaped puts a backslash before each quote and wraps the text in quotes.
        // commaQuoteEscaped also puts a comma in front.
        QCOMPARE(quoteEscaped(q("aQb")), QStringLiteral("\"a\\\"b\""));
        QCOMPARE(commaQuoteEscaped("a"), QStringLiteral(",\"a\""));
    }
    void numberTests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<bool>("digits");
        // A lone sign counts as a number and an integer. A leading point is allowed, and
        // surrounding blanks are ignored. Exponents, inner blanks, a second point or a trailing
        // sign fail. isDigits allows no sign or point but accepts any Unicode decimal digits, such
        // as Arabic-Indic ones.
        QTest::newRow("sign") << "-" << true << true << false;
        QTest::newRow(".5") << ".5" << true << false << false;
        QTest::newRow("padded") << " 12 " << true << true << true;
        QTest::newRow("-.5") << "-.5" << true << false << false;
        QTest::newRow("+7") << "+7" << true << true << false;
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("two points") << "1.2.3" << false << false << false;
        QTest::newRow("exponent") << "1e5" << false << false << false;
        QTest::newRow("inner blank") << "1 2" << false << false << false;
        QTest::newRow("1.0") << "1.0" << true << false << false;
        QTest::newRow("-1") << "-1" << true << true << false;
        QTest::newRow("sign late") << "1-" << false << false << false;
        QTest::newRow("arabic-indic") << QString::fromUtf8("\u0661\u0662") << true << true << true;
    }
    void numberTests()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(bool, integer);
        QFETCH(bool, digits);
        QCOMPARE(isNumber(text), number);
        QCOMPARE(isInteger(text), integer);
        QCOMPARE(isDigits(text), digits);
    }
    void fieldAfter()
    {
        QString field;
        // Blanks after the key are skipped, and the field runs up to the separator. The return
        // starts at that separator, so "640 480" leaves " 480". Without a separator the field
        // takes the remaining text and the return is a null QString.
        QCOMPARE(takeFieldAfter("a=1,,b=2,c", "b=", field, ","), QStringLiteral(",c"));
        QCOMPARE(field, QStringLiteral("2"));
        QCOMPARE(takeFieldAfter("Size:   640 480", "Size:", field, " "), QStringLiteral(" 480"));
        QCOMPARE(field, QStringLiteral("640"));
        QCOMPARE(takeFieldAfter("k=rest of it", "k=", field, "--"), QString());
        QCOMPARE(field, QStringLiteral("rest of it"));
    }
    void thousands_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Commas go only into the integer part, counted back from the point. A sign is left
        // outside the grouping, so "-123" stays as it is. Exponent forms are returned unchanged.
        QTest::newRow("fraction") << "1234567.891"
                                  << "1,234,567.891";
        QTest::newRow("short") << "123"
                               << "123";
        QTest::newRow("point") << ".5"
                               << ".5";
        QTest::newRow("negative") << "-123456.5"
                                  << "-123,456.5";
        QTest::newRow("negative short") << "-123"
                                        << "-123";
        QTest::newRow("four") << "1234"
                              << "1,234";
        QTest::newRow("fraction not grouped") << "1.23456789"
                                              << "1.23456789";
        QTest::newRow("exponent left alone") << "1e+06"
                                             << "1e+06";
    }
    void thousands()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(addThousandsSeparators(in), out);
    }
    // Category Cc only: C0, DEL and C1 are shown as \xNN; other unusual characters stay.
    void controlChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("has");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "/d/a b.png" << false << "/d/a b.png";
        QTest::newRow("empty") << "" << false << "";
        // Each Cc character becomes \x and two lower-case hex digits. A backslash already in the
        // text is not doubled, so the "backslash stays" row reads the same as an escaped NUL.
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << true << "a\\x00b";
        QTest::newRow("tab and newline") << "a\tb\n" << true << "a\\x09b\\x0a";
        QTest::newRow("escape, DEL, C1")
            << QString("\x1b") + QChar(0x7f) + QChar(0x85) + QChar(0x9f) << true << "\\x1b\\x7f\\x85\\x9f";
        // No-break space, zero-width space (Cf), line separator (Zl), a letter.
        const QString notCc = QString(QChar(0xa0)) + QChar(0x200b) + QChar(0x2028) + QChar(0xe9);
        QTest::newRow("not Cc") << notCc << false << notCc;
        QTest::newRow("backslash stays") << "a\\x00" << false << "a\\x00";
    }
    void controlChars()
    {
        QFETCH(QString, text);
        QFETCH(bool, has);
        QFETCH(QString, shown);
        QCOMPARE(hasControlChars(text), has);
        QCOMPARE(escapeControlChars(text), shown);
    }

    void fills()
    {
        // BlankString holds 101 blanks. padRight and blanks fill no further than that, so asking
        // for 200 or for −1 gives 101 blanks. padLeft never shortens longer text, padRightWith
        // with another character reaches 150, and repeatChar gives an empty string for counts of 0
        // or less.
        QCOMPARE(BlankString.size(), 101);
        QCOMPARE(padLeft("7", 3, '0'), QStringLiteral("007"));
        QCOMPARE(padLeft("1234", 3, '0'), QStringLiteral("1234"));
        QCOMPARE(padRight("", 200), QString(101, ' '));
        QCOMPARE(padRight("ab", 4), QStringLiteral("ab  "));
        QCOMPARE(padRightWith("ab", 150, '.').size(), 150);
        QCOMPARE(blanks(-1), QString(101, ' '));
        QCOMPARE(blanks(3), QStringLiteral("   "));
        QCOMPARE(repeatChar(0, 'x'), QString());
        QCOMPARE(repeatChar(-2, 'x'), QString());
        QCOMPARE(repeatChar(3, 'x'), QStringLiteral("xxx"));
    }
};

QTEST_GUILESS_MAIN(TestTextItems)
#include "tst_textitems.moc"
