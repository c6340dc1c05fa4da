/*
 * Checks how ErrPoints reads a text file of pixel positions, one x y pair per line with an
 * optional "# Size w h" line. It then checks what is kept in the points, size, canonical file name
 * and in-use flag. Each case writes ep.dat afresh in a shared temporary folder.
 */
#include "imaging/ErrPoints.h"
#include <QTemporaryDir>
#include <QtTest>

class TestErrPoints : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // An empty name on a failed write makes the following load fail visibly instead of reading old
    // text.
    QString write(const QByteArray &text)
    {
        const QString name = dir.filePath("ep.dat");
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
            return {};
        return name;
    }

  private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void load_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QSize>("size");
        QTest::newRow("size then points") << QByteArray("# Size 512 256\n3 4\n5 6 # dark\n")
                                          << QList<QPoint>{{3, 4}, {5, 6}} << QSize(512, 256);
        // The pair before the Size line is gone, because a Size line restarts the list.
        QTest::newRow("points above size dropped")
            << QByteArray("1 1\n# Size 8 9\n2 2\n") << QList<QPoint>{{2, 2}} << QSize(8, 9);
        // A lone number is skipped, a third number is ignored, and blank and comment lines add
        // nothing.
        QTest::newRow("short and long lines")
            << QByteArray("7\n7 8 9\n\n# note\n") << QList<QPoint>{{7, 8}} << QSize(0, 0);
        QTest::newRow("indented size is a comment")
            << QByteArray(" # Size 5 5\n1 2\n") << QList<QPoint>{{1, 2}} << QSize(0, 0);
        // Fields that are not numbers read as 0.
        QTest::newRow("words give 0,0") << QByteArray("a b\n") << QList<QPoint>{{0, 0}} << QSize(0, 0);
        QTest::newRow("tabs and duplicates")
            << QByteArray("4\t5\n4 5\n") << QList<QPoint>{{4, 5}, {4, 5}} << QSize(0, 0);
    }
    void load()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QPoint>, points);
        QFETCH(QSize, size);
        const QString name = write(text);
        ErrPoints ep;
        QVERIFY(ep.load(name, false));
        QCOMPARE(ep.points, points);
        QCOMPARE(QSize(ep.sizeWidth, ep.sizeHeight), size);
        // When loaded with false, the list is not switched on.
        QVERIFY(!ep.inUse);
        QCOMPARE(ep.defFileName, QFileInfo(name).canonicalFilePath());
        for (const QPoint &p : points)
            QVERIFY(ep.contains(p.x(), p.y()));
        QVERIFY(!ep.contains(-1, -1));
    }

    void appendKeepsPointsAndSwitch()
    {
        ErrPoints ep;
        ep.points = {QPoint(9, 9)};
        // With true, earlier points stay ahead of the file's, and the list is switched on.
        QVERIFY(ep.load(write("1 2\n"), true));
        QCOMPARE(ep.points, (QList<QPoint>{{9, 9}, {1, 2}}));
        QVERIFY(ep.inUse);
    }

    void missingFileEmptiesTheList()
    {
        ErrPoints ep;
        QVERIFY(ep.load(write("1 2\n"), false));
        ep.inUse = true;
        const QString missing = dir.filePath("none.dat");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Can't Open.*none.dat"));
        // A failed open returns false and clears everything, even the flag set by hand.
        QVERIFY(!ep.load(missing, false));
        QVERIFY(ep.points.isEmpty());
        QVERIFY(!ep.inUse);
        QVERIFY(ep.defFileName.isEmpty());
        QVERIFY(!ep.contains(1, 2));
    }
};

QTEST_GUILESS_MAIN(TestErrPoints)
#include "tst_errpoints.moc"
