/*
 * Tests the network helpers without a socket. AMsg::parse splits a received line into sender and
 * receiver, their node and channel parts, command and parameters, and sets kind and ok.
 * StarsCmdTable maps command names to ids and descriptions and keeps the first entry when an id or
 * name comes again. StarsWire turns a challenge into a key index and text into a port, and builds
 * outgoing lines. Each function is checked through data rows of edge cases.
 */
#include "network/AMsg.h"
#include "network/StarsCmdTable.h"
#include "network/StarsWire.h"
#include <QtTest>

// Parsing of received Stars lines, the built-in command table and the wire helpers.
class TestAMsg : public QObject
{
    Q_OBJECT
  private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        // As the rows show, kind is 0 when the command starts with @, 1 with _, 2 for a plain
        // command and 3 when parsing fails.
        QTest::addColumn<int>("kind");
        // from, to, fromNode, fromCh, fromFull, toNode, toCh, toFull, command, firstParam,
        // paramsText
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("params");

        // Without a channel the channel fields are empty and each full name equals its node;
        // without parameters firstParam and paramsText are empty.
        QTest::newRow("bare request") << "Client>Quorvex Hello" << true << 2
                                      << QStringList{"Client", "Quorvex", "Client", "", "Client", "Quorvex",
                                                     "",       "Quorvex", "Hello",  "", ""}
                                      << QStringList{};
        // Everything after the first dot is the channel, so "Quorvex.a.b" gives node Quorvex and
        // channel "a.b"; the @ is dropped from command, and paramsText keeps the blank before the
        // first parameter.
        QTest::newRow("channels, answer")
            << "Client.ui>Quorvex.a.b @Help x y" << true << 0
            << QStringList{"Client.ui", "Quorvex.a.b", "Client", "ui", "Client.ui", "Quorvex",
                           "a.b",       "Quorvex.a.b", "Help",   "x",  " x y"}
            << QStringList{"x", "y"};
        // Only the first > splits, so the receiver is "b>c"; it has no dot and hence no channel.
        QTest::newRow("two >") << "a>b>c _Ev 1" << true << 1
                               << QStringList{"a", "b>c", "a", "", "a", "b>c", "", "b>c", "Ev", "1", " 1"}
                               << QStringList{"1"};
        // Blanks after the header are enough for a valid line with an empty command and kind 2,
        // while "a>b" alone fails.
        QTest::newRow("only blanks after header")
            << "a>b   " << true << 2 << QStringList{"a", "b", "a", "", "a", "b", "", "b", "", "", ""}
            << QStringList{};
        // A trailing blank adds an empty last parameter: " x " gives the parameters "x" and "".
        QTest::newRow("trailing blank adds empty param")
            << "a>b Help x " << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "Help", "x", " x "} << QStringList{"x", ""};
        // Quotes group words into one parameter and are removed from it, but paramsText keeps
        // them.
        QTest::newRow("quoted param")
            << "a>b Cmd \"one two\" z" << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "Cmd", "one two", " \"one two\" z"}
            << QStringList{"one two", "z"};
        QTest::newRow("lone @") << "a>b @" << true << 0
                                << QStringList{"a", "b", "a", "", "a", "b", "", "b", "", "", ""}
                                << QStringList{};
        // Only the first marker decides the kind: @_X is an answer whose command keeps the
        // underscore.
        QTest::newRow("@_ keeps _") << "a>b @_X" << true << 0
                                    << QStringList{"a", "b", "a", "", "a", "b", "", "b", "_X", "", ""}
                                    << QStringList{};
        // CR and LF are removed before splitting, so the channel is "c" and not "c\r\n".
        QTest::newRow("CR LF dropped")
            << "a>b.c IsBusy\r\n"
            << true << 2 << QStringList{"a", "b.c", "a", "", "a", "b", "c", "b.c", "IsBusy", "", ""}
            << QStringList{};
        // On failure every text field is empty.
        const QStringList empty{"", "", "", "", "", "", "", "", "", "", ""};
        QTest::newRow("no >") << "ab Hello" << false << 3 << empty << QStringList{};
        QTest::newRow("one item") << "a>b" << false << 3 << empty << QStringList{};
        QTest::newRow("empty") << "" << false << 3 << empty << QStringList{};
    }
    void parse()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, params);
        AMsg m;
        QCOMPARE(m.parse(line), ok);
        QCOMPARE(m.ok, ok);
        QCOMPARE(m.kind, kind);
        QString clean = line;
        clean.remove('\r').remove('\n');
        // message holds the input without CR and LF, on success and on failure alike.
        QCOMPARE(m.message, clean);
        const QStringList got{m.from, m.to,     m.fromNode, m.fromCh,     m.fromFull,  m.toNode,
                              m.toCh, m.toFull, m.command,  m.firstParam, m.paramsText};
        QCOMPARE(got, fields);
        QCOMPARE(m.params, params);
    }

    // A line of very many items is split in one pass.
    void longLine()
    {
        // 300000 parameters of one letter; the parse must return all of them, with the first as
        // firstParam.
        const int n = 300000;
        QString line = "Client>Quorvex Other";
        line.reserve(line.size() + 2 * n);
        for (int i = 0; i < n; ++i)
            line += " a";
        AMsg m;
        QVERIFY(m.parse(line));
        QCOMPARE(m.params.size(), n);
        QCOMPARE(m.firstParam, QString("a"));
    }

    void commandTable()
    {
        StarsCmdTable t;
        t.add(0, "Hello", "Answer greeting message");
        t.add(1, "Help", "Show help message");
        t.add(2, "IsBusy", "Answer if Pexrund is busy");
        // Names are listed in the order they were added, separated by single blanks.
        QCOMPARE(t.commandNames(), QString("Hello Help IsBusy"));
        QCOMPARE(t.idOf("IsBusy"), 2);
        // idOf matches with case and gives 4 for any name not found, including "hello".
        QCOMPARE(t.idOf("hello"), 4);
        QCOMPARE(t.idOf("nope"), 4);
        QCOMPARE(t.descriptionOf("Help"), QString("Show help message"));
        QCOMPARE(t.descriptionOfId(2), QString("Answer if Pexrund is busy"));
        QVERIFY(t.descriptionOf("x").isEmpty() && t.descriptionOfId(7).isEmpty());

        // An id or name already in the table logs a debug message and the entry is not added,
        // leaving 3 entries.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Duplicated id 0 .*Other"));
        t.add(0, "Other", "d");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Duplicated msg 5 .*Help"));
        t.add(5, "Help", "d");
        QCOMPARE(t.entries().size(), 3);

        // Names that look like answers or events are not offered as commands.
        t.add(6, "_Ev", "e");
        t.add(7, "@An", "a");
        t.add(8, "", "none");
        // The entries with _, @ or an empty name stay out of commandNames.
        QCOMPARE(t.commandNames(), QString("Hello Help IsBusy"));
    }

    void keyIndex_data()
    {
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        // The index is the challenge modulo count, always non-negative: 7 = 2·3 + 1, -1 = -1·3 +
        // 2, -3 = -1·3 + 0.
        QTest::newRow("7 of 3") << "7" << 3 << 1;
        // Blanks and the line feed around the number are ignored.
        QTest::newRow("blanks around") << " 7 \n" << 3 << 1;
        QTest::newRow("not a number") << "abc" << 3 << 0;
        // A number that does not fit in 32 bits counts as not a number and gives 0, like "abc".
        QTest::newRow("beyond 32 bits") << "99999999999" << 3 << 0;
        QTest::newRow("-1") << "-1" << 3 << 2;
        QTest::newRow("-3") << "-3" << 3 << 0;
        QTest::newRow("int min") << "-2147483648" << 7 << 5; // -2^31 = -306783379*7 + 5
        // 2147483647 = 214748364·10 + 7.
        QTest::newRow("int max") << "2147483647" << 10 << 7;
    }
    void keyIndex()
    {
        QFETCH(QString, challenge);
        QFETCH(int, count);
        QFETCH(int, index);
        QCOMPARE(StarsWire::keyIndex(challenge, count), index);
    }

    void portOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("plain") << "6057" << 6057;
        QTest::newRow("top") << "65535" << 65535;
        // Anything outside 0 to 65535, or not a number, gives 0; 70000 is not wrapped to 70000 -
        // 65536 = 4464.
        QTest::newRow("wraps would give 4464") << "70000" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void portOf()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(int(StarsWire::portOf(text)), port);
    }

    // One message is always one line on the wire.
    void lineBuilding()
    {
        QCOMPARE(StarsWire::line("Quorvex", "", "System", "_SavedImage a.png"),
                 QString("Quorvex>System _SavedImage a.png"));
        // A non-empty channel follows the sender after a dot; the receiver is used as given.
        QCOMPARE(StarsWire::line("Quorvex", "ch", "Other.x", "Cmd v"), QString("Quorvex.ch>Other.x Cmd v"));
        // Each LF or CR inside the text becomes a blank, so the message stays on one line.
        QCOMPARE(StarsWire::line("Quorvex", "", "System", "_SavedImage a\nb\r.png"),
                 QString("Quorvex>System _SavedImage a b .png"));
    }
};

QTEST_GUILESS_MAIN(TestAMsg)
#include "tst_amsg.moc"
