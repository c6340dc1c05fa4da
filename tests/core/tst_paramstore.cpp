/*
 * Checks ParamStore, which holds settings in parallel lists. There is an exact-case table, a table
 * with one entry per upper-cased key, and a history of every set with its comment and a used flag.
 * Case-blind reads return the latest value for a key. allValues walks the history and marks what
 * it reads. parseArgs turns an argv array into keys, values and attributes and keeps the raw
 * words.
 */
#include "core/ParamStore.h"
#include <QtTest>
#include <vector>

namespace
{
// argv built from words; the strings live as long as the object.
struct Argv {
    // argv points into the bytes held by store, so an Argv must outlive every use of argv().
    explicit Argv(const QStringList &words)
    {
        for (const QString &w : words)
            store.push_back(w.toUtf8());
        for (QByteArray &b : store)
            ptrs.push_back(b.data());
    }
    int argc() const { return int(ptrs.size()); }
    char **argv() { return ptrs.data(); }
    std::vector<QByteArray> store;
    std::vector<char *> ptrs;
};
} // namespace

class TestParamStore : public QObject
{
    Q_OBJECT
  private slots:
    void caseTables()
    {
        ParamStore p;
        // The arguments are key, value, attribute and comment, in that order.
        p.set("Key", "1", "a", "");
        p.set("KEY", "2", "b", "");
        QCOMPARE(p.exactValue("Key"), QStringLiteral("1"));
        QCOMPARE(p.exactValue("KEY"), QStringLiteral("2"));
        // A case-blind read gives the most recent of the matching keys, "2" from "KEY".
        QCOMPARE(p.value("key"), QStringLiteral("2"));
        QCOMPARE(p.keys(), (QStringList{"Key", "KEY"}));
        QCOMPARE(p.allValues("key"), (QStringList{"a", "b"}));
        // Both spellings fold into the single upper-case entry "KEY".
        QCOMPARE(p.upperKeys, QStringList{"KEY"});
        QVERIFY(p.contains("kEy"));
        QVERIFY(!p.containsExact("kEy"));
        QCOMPARE(p.exactValue("kEy", "d"), QStringLiteral("d"));
    }
    void repeatedKey()
    {
        ParamStore p;
        // Setting an existing exact key replaces its value and attribute but keeps its first
        // comment, while the history keeps both sets.
        p.set("A", "x", "x y", "first");
        p.set("A", "z", "z", "second");
        QCOMPARE(p.exactKeys, QStringList{"A"});
        QCOMPARE(p.exactValues, QStringList{"z"});
        QCOMPARE(p.exactAttributes, QStringList{"z"});
        QCOMPARE(p.exactComments, QStringList{"first"});
        QCOMPARE(p.upperComments, QStringList{"first"});
        QCOMPARE(p.historyComments, (QStringList{"first", "second"}));
        QCOMPARE(p.allValues("a"), (QStringList{"x y", "z"}));
    }
    void defaults()
    {
        ParamStore p;
        QCOMPARE(p.value("missing", "d"), QStringLiteral("d"));
        QCOMPARE(p.allValues("missing"), QStringList());
        // An empty value still counts as present, so the default is not used.
        p.set("E", "", "", "");
        QCOMPARE(p.value("E", "d"), QString(""));
        QCOMPARE(p.exactValue("E", "d"), QString(""));
    }
    void usedFlags()
    {
        ParamStore p;
        p.set("batch", "a", " a", "");
        p.set("other", "b", " b", "");
        p.set("BATCH", "c", " c", "");
        QCOMPARE(p.historyUsed, (QList<bool>{false, false, false}));
        // A case-blind allValues marks every matching history entry, here entries 0 and 2.
        p.allValues("Batch");
        QCOMPARE(p.historyUsed, (QList<bool>{true, false, true}));
        p.value("other"); // a case-blind read does not mark
        QCOMPARE(p.exactUsed, (QList<bool>{false, false, false}));
        // An exact read marks only the matching entry in exactUsed.
        p.exactValue("other");
        QCOMPARE(p.exactUsed, (QList<bool>{false, true, false}));
    }
    void parseArgs_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("attributes");
        // A word starting with '-' is a key. The next word is its value, and the attribute joins
        // all following non-key words with spaces. A trailing key gets empty text for both.
        QTest::newRow("options") << QStringList{"prog", "-c", "my.cfg", "-d", "C:/Data", "extra", "-x"}
                                 << QStringList{"-c", "-d", "-x"} << QStringList{"my.cfg", "C:/Data", ""}
                                 << QStringList{"my.cfg", "C:/Data extra", ""};
        // "-5" starts with a dash, so it becomes a key itself and "-d" is left empty.
        QTest::newRow("negative number is a key")
            << QStringList{"prog", "-d", "-5"} << QStringList{"-d", "-5"} << QStringList{"", ""}
            << QStringList{"", ""};
        QTest::newRow("words in attribute")
            << QStringList{"prog", "-b", "my", "file.bat"} << QStringList{"-b"} << QStringList{"my"}
            << QStringList{"my file.bat"};
        // An empty word becomes the value, and joining it with "x" gives the attribute " x" with a
        // leading space.
        QTest::newRow("lone dash, empty word")
            << QStringList{"prog", "-", "", "x"} << QStringList{"-"} << QStringList{""} << QStringList{" x"};
        QTest::newRow("no options") << QStringList{"prog", "a"} << QStringList{} << QStringList{}
                                    << QStringList{};
    }
    void parseArgs()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);
        QFETCH(QStringList, attributes);
        Argv a(words);
        ParamStore p;
        p.parseArgs(a.argc(), a.argv());
        // argWords keeps every word, including the program name.
        QCOMPARE(p.argWords, words);
        QCOMPARE(p.keys(), keys);
        QCOMPARE(p.exactValues, values);
        QCOMPARE(p.exactAttributes, attributes);
    }
    void parseArgsEdges()
    {
        Argv a({"prog", "-c", "one", "-c", "two"});
        ParamStore p;
        p.parseArgs(a.argc(), a.argv());
        QCOMPARE(p.exactValue("-c"), QStringLiteral("two"));
        QCOMPARE(p.allValues("-c"), (QStringList{"one", "two"}));
        QVERIFY(p.contains("-C"));
        QVERIFY(!p.containsExact("-C"));

        // A null entry in argv is read as an empty word.
        char *withNull[] = {const_cast<char *>("prog"), nullptr, const_cast<char *>("-k")};
        ParamStore n;
        n.parseArgs(3, withNull);
        QCOMPARE(n.argWords, (QStringList{"prog", "", "-k"}));
        // A call with argc 0 leaves the words from the previous call in place.
        n.parseArgs(0, nullptr);
        QCOMPARE(n.argWords.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestParamStore)
#include "tst_paramstore.moc"
