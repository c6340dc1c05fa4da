#include "calibration/DarkCheck.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cmath>
#include <memory>

// The pixel histogram with its file, and the pass that finds pixels dark in every frame with
// its four files, on small frames built in memory.
class TestDarkCheck : public QObject
{
    Q_OBJECT

    static QString readAll(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(f.readAll());
    }

    // Frames of w x h built from per-frame value lists; owned by the test.
    struct Stack {
        QList<TiffData *> frames;
        ~Stack() { qDeleteAll(frames); }
    };

  private slots:
    void cells_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("cell");
        QTest::newRow("middle") << 30000.0 << 50;
        QTest::newRow("just below the top") << 59999.0 << 99;
        QTest::newRow("at the maximum") << 60000.0 << 100;
        QTest::newRow("above the maximum") << 65535.0 << 100;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("just below an edge") << 599.99 << 0;
        QTest::newRow("on an edge") << 600.0 << 1;
        QTest::newRow("negative goes to the first cell") << -5.0 << 0;
        QTest::newRow("far beyond the int range") << 1e300 << 100;
        QTest::newRow("infinity") << double(INFINITY) << 100;
        QTest::newRow("not a number is dropped") << double(NAN) << -1;
    }
    void cells()
    {
        QFETCH(double, value);
        QFETCH(int, cell);
        Histogram h(100, 60000);
        QCOMPARE(h.cells(), 101);
        QCOMPARE(h.cellOf(value), cell);
        h.add(value);
        qint64 total = 0;
        for (qint64 c : std::as_const(h.counts))
            total += c;
        QCOMPARE(total, cell < 0 ? 0 : 1);
        if (cell >= 0)
            QCOMPARE(h.counts.at(cell), qint64(1));
    }

    // Settings that give no usable table are refused; nothing is written for them.
    void refused_data()
    {
        QTest::addColumn<int>("bins");
        QTest::addColumn<double>("max");
        QTest::newRow("negative bins") << -1 << 60000.0;
        QTest::newRow("most negative bins") << INT_MIN << 60000.0;
        QTest::newRow("huge bins") << INT_MAX << 60000.0;
        QTest::newRow("just above the limit") << Histogram::MaxBins + 1 << 60000.0;
        QTest::newRow("maximum zero") << 100 << 0.0;
        QTest::newRow("negative maximum") << 100 << -1.0;
        QTest::newRow("maximum not a number") << 100 << double(NAN);
        QTest::newRow("infinite maximum") << 100 << double(INFINITY);
    }
    void refused()
    {
        QFETCH(int, bins);
        QFETCH(double, max);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Histogram: .*histogram skipped"));
        Histogram h(bins, max);
        QVERIFY(!h.isValid());
        QCOMPARE(h.cellOf(1), -1);
        h.add(1);
        QTemporaryDir dir;
        const QString f = dir.filePath("h.dat");
        QVERIFY(!h.save(f));
        QVERIFY(!QFile::exists(f));
    }

    // Zero bins leave one cell that takes every number.
    void singleCell()
    {
        Histogram h(0, 10);
        QCOMPARE(h.cells(), 1);
        QCOMPARE(h.cellOf(0), 0);
        QCOMPARE(h.cellOf(1e9), 0);
        QCOMPARE(h.text(), QString("# min, max = (0, 10)  bins = 0\n0\t0\t0\n"));
        QCOMPARE(Histogram(Histogram::MaxBins, 10).cells(), Histogram::MaxBins + 1);
    }

    void fileFormat()
    {
        Histogram h(100, 60000);
        h.add(30000);
        h.add(59999);
        h.add(60000);
        h.add(65535);
        h.add(0, qint64(3000000000)); // counts beyond 32 bits
        QTemporaryDir dir;
        const QString f = dir.filePath("dark-hg-all.dat");
        QVERIFY(h.save(f));
        const QStringList lines = readAll(f).split('\n');
        QCOMPARE(lines.size(), 1 + 101 + 1); // header, cells, empty after the last newline
        QCOMPARE(lines.at(0), QString("# min, max = (0, 60000)  bins = 100"));
        QCOMPARE(lines.at(1), QString("0\t0\t3000000000"));
        QCOMPARE(lines.at(2), QString("1\t600\t0"));
        QCOMPARE(lines.at(3), QString("2\t1200\t0"));
        QCOMPARE(lines.at(51), QString("50\t30000\t1"));
        QCOMPARE(lines.at(100), QString("99\t59400\t1"));
        QCOMPARE(lines.at(101), QString("100\t60000\t2"));
        QCOMPARE(lines.last(), QString());
    }

    // A frame adds each of its width x height positions as value() reads it: pixels moved
    // out of the frame by its alignment shift count as 0.
    void frames_data()
    {
        QTest::addColumn<int>("shiftX");
        QTest::addColumn<int>("shiftY");
        QTest::addColumn<QList<qint64>>("counts");
        // Values 8 .. 48 over 0 .. 64 in 8 bins: value v goes to cell v / 8.
        QTest::newRow("in place") << 0 << 0 << QList<qint64>{0, 1, 1, 1, 1, 1, 1, 0, 0};
        QTest::newRow("moved right") << 1 << 0 << QList<qint64>{2, 1, 1, 0, 1, 1, 0, 0, 0};
        QTest::newRow("moved up") << 0 << -1 << QList<qint64>{3, 0, 0, 0, 1, 1, 1, 0, 0};
        QTest::newRow("moved out") << 5 << 0 << QList<qint64>{6, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void frames()
    {
        QFETCH(int, shiftX);
        QFETCH(int, shiftY);
        QFETCH(QList<qint64>, counts);
        std::unique_ptr<TiffData> f(TiffFixtures::u16Frame(3, 2, {8, 16, 24, 32, 40, 48}));
        f->shiftX = shiftX;
        f->shiftY = shiftY;
        Histogram h(8, 64);
        h.addFrame(*f);
        QCOMPARE(h.counts, counts);

        // The same through the 32-bit and float paths.
        for (PixelType t : {RawU32, Float32}) {
            TiffData g;
            g.width = 3;
            g.height = 2;
            g.pixelType = t;
            g.shiftX = shiftX;
            g.shiftY = shiftY;
            for (int y = 0; y < 2; ++y) {
                if (t == RawU32) {
                    auto *r = new quint32[3];
                    for (int x = 0; x < 3; ++x)
                        r[x] = quint32(8 * (3 * y + x + 1));
                    g.rows.append(r);
                } else {
                    auto *r = new float[3];
                    for (int x = 0; x < 3; ++x)
                        r[x] = float(8 * (3 * y + x + 1));
                    g.rows.append(r);
                }
            }
            Histogram k(8, 64);
            k.addFrame(g);
            QCOMPARE(k.counts, counts);
        }
    }

    // Pixel (1, 0) is above 100 in frames 0 to 4 and at 100 in frame 5; pixel (2, 1) stays
    // above it in all six frames; the rest is low.
    void darkPoints()
    {
        Stack s;
        for (int k = 0; k < 6; ++k) {
            const quint16 a = k < 5 ? 150 : 100;
            const quint16 b = quint16(200 + k);
            const quint16 c = k < 2 ? 300 : 5; // leaves after frame 1
            s.frames << TiffFixtures::u16Frame(3, 2, {0, a, c, 7, 8, b});
        }
        DarkPoints d;
        d.check(s.frames, 100);
        QCOMPARE(d.points.size(), 1);
        QCOMPARE(d.points.at(0).x, 2);
        QCOMPARE(d.points.at(0).y, 1);
        QCOMPARE(d.points.at(0).sum, 200.0 + 201 + 202 + 203 + 204 + 205);
        QCOMPARE(d.countAfterFrame, QList<int>({3, 3, 2, 2, 2, 1}));

        QTemporaryDir dir;
        QVERIFY(d.save(dir.path(), {}));
        QCOMPARE(readAll(dir.filePath("dark-allDarkPoints.dat")), QString("# Size 3\t2\n2\t1\t1215\n"));
        QCOMPARE(readAll(dir.filePath("dark-allDarkPointNums.dat")),
                 QString("0\t3\n1\t3\n2\t2\n3\t2\n4\t2\n5\t1\n"));
        // Without error points every dark point is only dark, and no error point is left over.
        QCOMPARE(readAll(dir.filePath("dark-allDarkPoints-onlyInPs1.dat")), QString("2\t1\n"));
        QCOMPARE(readAll(dir.filePath("dark-allDarkPoints-onlyInErrPs.dat")), QString());
    }

    // Points are the same when x and y agree; each list keeps its own order.
    void comparedWithErrorPoints()
    {
        Stack s;
        s.frames << TiffFixtures::u16Frame(4, 1, {50, 60, 70, 80});
        DarkPoints d;
        d.check(s.frames, 55);
        QCOMPARE(d.points.size(), 3);
        const QList<QPoint> err{{3, 0}, {0, 0}, {1, 2}, {2, 0}};
        QCOMPARE(d.onlyDarkText(err), QString("1\t0\n"));
        QCOMPARE(d.onlyErrText(err), QString("0\t0\n1\t2\n"));
    }

    // No point above the threshold: no file is written, old ones stay.
    void noDarkPoint()
    {
        Stack s;
        s.frames << TiffFixtures::u16Frame(2, 2, {10, 20, 30, 40});
        DarkPoints d;
        d.check(s.frames, 40);
        QVERIFY(d.points.isEmpty());
        QCOMPARE(d.countAfterFrame, QList<int>({0}));
        QTemporaryDir dir;
        QVERIFY(TiffFixturesWrite(dir.filePath("dark-allDarkPoints.dat"), "old"));
        QVERIFY(d.save(dir.path(), {{1, 1}}));
        QCOMPARE(readAll(dir.filePath("dark-allDarkPoints.dat")), QString("old"));
        QVERIFY(!QFile::exists(dir.filePath("dark-allDarkPointNums.dat")));
    }

    // A file that cannot be written is said and the others are still written.
    void unwritableFile()
    {
        Stack s;
        s.frames << TiffFixtures::u16Frame(1, 1, {500});
        DarkPoints d;
        d.check(s.frames, 1);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("dark-allDarkPointNums.dat")); // a folder in the way
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Can not write .*dark-allDarkPointNums.dat"));
        QVERIFY(!d.save(dir.path(), {}));
        QCOMPARE(readAll(dir.filePath("dark-allDarkPoints.dat")), QString("# Size 1\t1\n0\t0\t500\n"));
        QCOMPARE(readAll(dir.filePath("dark-allDarkPoints-onlyInPs1.dat")), QString("0\t0\n"));
    }

  private:
    static bool TiffFixturesWrite(const QString &path, const QByteArray &bytes)
    {
        return TiffFixtures::writeBytes(path, bytes);
    }
};

QTEST_GUILESS_MAIN(TestDarkCheck)
#include "tst_darkcheck.moc"
