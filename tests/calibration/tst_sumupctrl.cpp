/*
 * Checks the sum-up range panel as a user drives it: text typed into the From and To fields
 * becomes a range when Add is clicked, and Del removes the list's current entry. Each check reads
 * the state twice, once from the combo box items and once from ranges() through rangeLabel, so the
 * visible list and the stored ranges must stay in step, entry for entry and in order.
 */
#include "calibration/gui/SumUpCtrl.h"
#include <QtTest>

// The range panel of the sum-up: its form, adding and deleting ranges.
class TestSumUpCtrl : public QObject
{
    Q_OBJECT

    static QStringList items(const SumUpCtrl &c)
    {
        QStringList l;
        for (int i = 0; i < c.SumUps->count(); ++i)
            l << c.SumUps->itemText(i);
        return l;
    }
    static QStringList labels(const SumUpCtrl &c)
    {
        QStringList l;
        // Builds the same kind of list from the stored ranges, so comparing it with items() shows
        // whether the widget and the data agree.
        for (const SumUpRange &r : c.ranges())
            l << SumUpCtrl::rangeLabel(r);
        return l;
    }
    static void addRange(SumUpCtrl &c, const QString &from, const QString &to)
    {
        c.SumUpFrom->setText(from);
        c.SumUpTo->setText(to);
        // Goes through the real Add button rather than a method, so the click wiring is tested as
        // well.
        QTest::mouseClick(c.AddSumUp, Qt::LeftButton);
    }

  private slots:
    void form()
    {
        SumUpCtrl c;
        QCOMPARE(c.windowTitle(), QString("Sum Up Control"));
        QCOMPARE(c.size(), QSize(950, 41));
        QCOMPARE(c.label->text(), QString("Sum Up Img No. From:"));
        QCOMPARE(c.label_2->text(), QString("To:"));
        QCOMPARE(c.SumUpFrom->text(), QString("0"));
        QCOMPARE(c.SumUpTo->text(), QString("1000"));
        QVERIFY(c.SumUpFrom->alignment() & Qt::AlignRight);
        QVERIFY(c.SumUpTo->alignment() & Qt::AlignRight);
        QCOMPARE(c.AddSumUp->text(), QString("Add"));
        QCOMPARE(c.DelSumUp->text(), QString("Del"));
        QCOMPARE(c.AddSumUp->maximumWidth(), 60);
        QCOMPARE(c.DelSumUp->maximumWidth(), 60);
        QCOMPARE(c.SumUps->count(), 0);
        QVERIFY(c.ranges().isEmpty());
    }

    void add_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label");
        QTest::newRow("numbers") << "10"
                                 << "20"
                                 << "10-20";
        QTest::newRow("not a number reads 0") << "abc"
                                              << "50"
                                              << "0-50";
        // A value too large for int reads as 0, like any text that does not parse as a whole
        // number; "1.5" shows that fractions do not parse.
        QTest::newRow("beyond int reads 0") << "99999999999"
                                            << "5"
                                            << "0-5";
        QTest::newRow("decimal point reads 0") << "1.5"
                                               << "7"
                                               << "0-7";
        // Add does not compare From with To, so 30-10 is stored as typed.
        QTest::newRow("reversed range is kept") << "30"
                                                << "10"
                                                << "30-10";
        QTest::newRow("negative") << "-3"
                                  << "2"
                                  << "-3-2";
    }
    void add()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, label);
        SumUpCtrl c;
        // A range is added first, so each case also shows that Add appends after existing entries.
        addRange(c, "1", "2");
        addRange(c, from, to);
        QCOMPARE(items(c), QStringList({"1-2", label}));
        QCOMPARE(labels(c), QStringList({"1-2", label}));
    }

    // Deleting the current item deletes its range; the item before it becomes current.
    void del()
    {
        SumUpCtrl c;
        QTest::mouseClick(c.DelSumUp, Qt::LeftButton); // nothing to delete
        QVERIFY(c.ranges().isEmpty());
        addRange(c, "0", "10");
        addRange(c, "10", "20");
        addRange(c, "20", "30");
        c.SumUps->setCurrentIndex(2);
        QTest::mouseClick(c.DelSumUp, Qt::LeftButton);
        QCOMPARE(items(c), QStringList({"0-10", "10-20"}));
        QCOMPARE(labels(c), items(c));
        // After the last of three entries is deleted, the new last entry, index 1, is current.
        QCOMPARE(c.SumUps->currentIndex(), 1);

        c.SumUps->setCurrentIndex(0);
        c.del();
        QCOMPARE(items(c), QStringList({"10-20"}));
        QCOMPARE(labels(c), items(c));
        // Deleting the first entry leaves index 0 current, now the former second entry.
        QCOMPARE(c.SumUps->currentIndex(), 0);
        c.del();
        QVERIFY(c.ranges().isEmpty());
        QCOMPARE(c.SumUps->count(), 0);
        // A del() on the emptied list does nothing.
        c.del();
        QVERIFY(c.ranges().isEmpty());
    }
};

QTEST_MAIN(TestSumUpCtrl)
#include "tst_sumupctrl.moc"
