#include "core/ThreadHandOver.h"
#include "imaging/LoadTiff.h"
#include "support/TiffFixtures.h"
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>

using namespace TiffFixtures;

// Collects what a loader delivers, dropping frames of stopped requests as the main
// window does.
class Receiver : public QObject
{
    Q_OBJECT
  public:
    explicit Receiver(LoadTiff *l) : loader(l) {}
    ~Receiver() override { qDeleteAll(frames); }
    LoadTiff *loader;
    QList<TiffData *> frames;
    QList<int> numbers, totals, dropped;
    QList<int> finished;
    // What unreadFiles carried: command id, generation, names; and the order of the ends.
    QList<int> unreadIds, unreadGenerations;
    QList<QStringList> unread;
    QStringList ends;
  public slots:
    void loaded(TiffData *d, int fNo, int total, int generation)
    {
        if (generation != loader->generation()) {
            dropped << fNo;
            delete d;
            return;
        }
        frames << d;
        numbers << fNo;
        totals << total;
    }
    void finish(EX_CMD_ID id)
    {
        finished << int(id);
        ends << QStringLiteral("finished");
    }
    void unreadFiles(EX_CMD_ID id, int generation, const QStringList &files)
    {
        unreadIds << int(id);
        unreadGenerations << generation;
        unread << files;
        ends << QStringLiteral("unread");
    }
};

// Sends a window's load requests.
class Requester : public QObject
{
    Q_OBJECT
  signals:
    void loadRequested(QStringList files, bool ignoreLive, int skip, int cutFirst, int cutLast,
                       ErrPoints *errPs, EX_CMD_ID loadCmdId, LoadSnapshot snap, int generation);
};

class TestLoadTiff : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QStringList files; // 10 frames; frame i holds the value i everywhere

    struct Running;
    // Requests are queued to the loader's thread like the main window's: by a signal.
    void request(Running &r, const QStringList &f, int skip, int cutFirst, int cutLast,
                 bool ignoreLive = false, int id = 4)
    {
        emit r.requester.loadRequested(f, ignoreLive, skip, cutFirst, cutLast, nullptr, EX_CMD_ID(id),
                                       LoadSnapshot::take(nullptr), r.loader->generation());
    }

    struct Running {
        QThread thread;
        LoadTiff *loader = new LoadTiff;
        Receiver rx{loader};
        Requester requester;
        Running()
        {
            loader->moveToThread(&thread);
            QObject::connect(&requester, &Requester::loadRequested, loader, &LoadTiff::loadTiffs);
            QObject::connect(loader, &LoadTiff::loaded, &rx, &Receiver::loaded);
            QObject::connect(loader, &LoadTiff::finishLoadFiles, &rx, &Receiver::finish);
            QObject::connect(loader, &LoadTiff::unreadFiles, &rx, &Receiver::unreadFiles);
            thread.start();
        }
        ~Running()
        {
            loader->stop();
            thread.quit();
            thread.wait();
            ThreadHandOver::afterWait(&thread);
            delete loader;
            QCoreApplication::sendPostedEvents(); // frames still on their way
            QCoreApplication::processEvents();
        }
    };

    // Holds the loader inside the first frame it delivers until release is released, so a
    // stop lands mid-request; inside is released once it is held.
    struct FirstFrameHold {
        QSemaphore inside, release;
        std::atomic<bool> first{true};
        explicit FirstFrameHold(LoadTiff *loader)
        {
            QObject::connect(
                loader, &LoadTiff::loaded, loader,
                [this] {
                    if (first.exchange(false)) {
                        inside.release();
                        release.acquire();
                    }
                },
                Qt::DirectConnection);
        }
    };

  private slots:
    void initTestCase()
    {
        makeColorTables();
        QVERIFY(dir.isValid());
        for (int i = 0; i < 10; ++i) {
            files << dir.filePath(QString("f%1.tif").arg(i, 4, 10, QChar('0')));
            QVERIFY(writeTiff(files.last(), TiffLayout(), {quint16(i)}));
        }
    }

    void numbering_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("cutFirst");
        QTest::addColumn<int>("cutLast");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("skip 3 cut 1/2") << 10 << 3 << 1 << 2 << QList<int>{1, 4, 7};
        QTest::newRow("all") << 10 << 1 << 0 << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("one file cut last 1") << 1 << 1 << 0 << 1 << QList<int>{0};
        QTest::newRow("empty list") << 0 << 1 << 0 << 0 << QList<int>{};
        QTest::newRow("cut first = count") << 10 << 1 << 10 << 0 << QList<int>{};
        QTest::newRow("cut first > count") << 3 << 1 << 5 << 0 << QList<int>{};
        QTest::newRow("skip 0 taken as 1") << 3 << 0 << 0 << 0 << QList<int>{0, 1, 2};
        QTest::newRow("negative cuts") << 3 << 2 << -4 << -1 << QList<int>{0, 2};
    }
    void numbering()
    {
        QFETCH(int, count);
        QFETCH(int, skip);
        QFETCH(int, cutFirst);
        QFETCH(int, cutLast);
        QFETCH(QList<int>, expected);
        Running r;
        request(r, files.mid(0, count), skip, cutFirst, cutLast, false, 4);
        QTRY_COMPARE(r.rx.finished.size(), 1);
        QCOMPARE(r.rx.numbers, expected);
        for (int i = 0; i < r.rx.frames.size(); ++i) {
            QCOMPARE(r.rx.frames[i]->value(0, 0), double(expected[i])); // the right file
            QCOMPARE(r.rx.totals[i], count);
        }
        QCOMPARE(r.rx.finished, QList<int>{4});
        QVERIFY(r.rx.unread.isEmpty()); // what is cut or skipped is not unread
        QVERIFY(!r.loader->busy);
        QTest::qWait(20);
        QCOMPARE(r.rx.finished.size(), 1); // exactly one completion
    }

    void failingFileAndLive()
    {
        QTemporaryDir live(dir.filePath("Live3XXXXXX"));
        QVERIFY(live.isValid());
        const QString inLiveFolder = live.filePath("a.tif");
        const QString liveName = dir.filePath("Live_0001.tif");
        const QString lowerLive = dir.filePath("live_0001.tif");
        const QString broken = dir.filePath("broken.tif");
        for (const QString &f : {inLiveFolder, liveName, lowerLive})
            QVERIFY(writeTiff(f, TiffLayout(), {7}));
        QVERIFY(writeBytes(broken, QByteArray("II*\0", 4) + QByteArray(40, '\xee')));
        Running r;
        request(r, {files[0], inLiveFolder, broken, liveName, lowerLive, files[1]}, 1, 0, 0, true, 9);
        QTRY_COMPARE(r.rx.finished, QList<int>{9});
        QCOMPARE(r.rx.numbers, (QList<int>{0, 4, 5}));
    }

    // A command's request tells which files it could not read, whatever the reason, before
    // its end; the files around them still arrive.
    void unreadFilesOfACommand_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no such file") << "missing";
        QTest::newRow("no known image kind") << "random";
        QTest::newRow("unsupported pixel format") << "8-bit";
        QTest::newRow("cut short") << "cut";
    }
    void unreadFilesOfACommand()
    {
        QFETCH(QString, kind);
        const QString bad = dir.filePath("unread-" + kind + ".tif");
        if (kind == "random") {
            QRandomGenerator rng(7);
            QByteArray bytes(300, '\0');
            for (char &c : bytes)
                c = char(rng.bounded(256));
            QVERIFY(writeBytes(bad, bytes));
        } else if (kind == "8-bit") {
            TiffLayout l;
            l.bitsPerSample = 8;
            QVERIFY(writeTiff(bad, l, {1}));
        } else if (kind == "cut") {
            const QByteArray im = imFile(4, 3, 0, 0, "cut", {1}, 2);
            QVERIFY(writeBytes(bad, im.left(im.size() - 5)));
        }
        Running r;
        r.loader->stop(); // so the generation carried is not the initial one by chance
        const int generation = r.loader->generation();
        QVERIFY(generation != 0);
        request(r, {files[0], bad, files[2], bad}, 1, 0, 0, false, 5);
        QTRY_COMPARE(r.rx.finished, QList<int>{5});
        QCOMPARE(r.rx.numbers, (QList<int>{0, 2}));
        QCOMPARE(r.rx.unread, QList<QStringList>{(QStringList{bad, bad})});
        QCOMPARE(r.rx.unreadIds, QList<int>{5});
        QCOMPARE(r.rx.unreadGenerations, QList<int>{generation});
        QCOMPARE(r.rx.ends, (QStringList{"unread", "finished"}));
    }

    // Only a waiting command hears of unread files, and only of the files it asked to read.
    void unreadFilesNotTold_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("ignoreLive");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("cutFirst");
        QTest::addColumn<int>("cutLast");
        // The list: missing, frame 1, an unreadable "Live" file, frame 3, missing.
        QTest::newRow("a window's request") << int(NOT_EX_CMD) << false << 1 << 0 << 0;
        QTest::newRow("cut at both ends, Live passed over") << 4 << true << 1 << 1 << 1;
        QTest::newRow("skipped") << 4 << false << 2 << 1 << 0;
    }
    void unreadFilesNotTold()
    {
        QFETCH(int, id);
        QFETCH(bool, ignoreLive);
        QFETCH(int, skip);
        QFETCH(int, cutFirst);
        QFETCH(int, cutLast);
        const QString live = dir.filePath("Live_unreadable.tif");
        QVERIFY(writeBytes(live, QByteArray(300, '\x5a')));
        Running r;
        request(r, {dir.filePath("none-0.tif"), files[1], live, files[3], dir.filePath("none-4.tif")}, skip,
                cutFirst, cutLast, ignoreLive, id);
        QTRY_COMPARE(r.rx.finished, QList<int>{id});
        QCOMPARE(r.rx.numbers, (QList<int>{1, 3}));
        QVERIFY(r.rx.unread.isEmpty());
    }

    // A request that a stop drops tells nothing of what it could not read, and nothing of it
    // is carried into the next request.
    void stoppedRequestTellsNoUnread()
    {
        Running r;
        FirstFrameHold hold(r.loader);
        request(r, {dir.filePath("none.tif"), files[1], files[2]}, 1, 0, 0, false, 4);
        QVERIFY(hold.inside.tryAcquire(1, 5000)); // held in frame 1, after the missing file
        r.loader->stop();
        request(r, files.mid(3, 2), 1, 0, 0, false, 5);
        hold.release.release();
        QTRY_COMPARE(r.rx.finished, QList<int>{5});
        QTest::qWait(20);
        QVERIFY(r.rx.unread.isEmpty());
    }

    void requestsQueueAndEachReportsItsEnd()
    {
        Running r;
        request(r, files.mid(0, 3), 1, 0, 0, false, 4);
        request(r, files.mid(0, 0), 1, 0, 0, false, 5);
        request(r, files.mid(5, 2), 1, 0, 0, false, 6);
        QTRY_COMPARE(r.rx.finished.size(), 3);
        QCOMPARE(r.rx.finished, (QList<int>{4, 5, 6}));
        QCOMPARE(r.rx.numbers, (QList<int>{0, 1, 2, 0, 1}));
    }

    void twoLoadersAtOnce()
    {
        Running a, b;
        request(a, files, 1, 0, 0, false, 4);
        request(b, files, 2, 0, 0, false, 5);
        QTRY_COMPARE(a.rx.finished.size() + b.rx.finished.size(), 2);
        QCOMPARE(a.rx.numbers.size(), 10);
        QCOMPARE(b.rx.numbers, (QList<int>{0, 2, 4, 6, 8}));
    }

    void stopDeliversNothingStale()
    {
        Running r;
        FirstFrameHold hold(r.loader);
        QSignalSpy droppedSpy(r.loader, &LoadTiff::dropped);
        request(r, files, 1, 0, 0, false, 4);
        QVERIFY(hold.inside.tryAcquire(1, 5000));
        r.loader->stop(); // directly, from this thread, as the main window does
        QVERIFY(!r.loader->busy);
        // The stopped request reports its end once, through dropped, at the stop.
        QCOMPARE(droppedSpy.count(), 1);
        QCOMPARE(droppedSpy.at(0).at(0).value<EX_CMD_ID>(), EX_CMD_ID(4));
        request(r, files.mid(2, 3), 1, 0, 0, false, 5);
        hold.release.release();
        QTRY_COMPARE(r.rx.finished.size(), 1);
        QTest::qWait(20);
        QCOMPARE(r.rx.finished, QList<int>{5}); // the stopped request never reports finished
        QCOMPARE(droppedSpy.count(), 1);
        QCOMPARE(r.rx.dropped, QList<int>{0}); // the file read at the stop, not taken
        QCOMPARE(r.rx.numbers, (QList<int>{0, 1, 2}));
        QCOMPARE(r.rx.frames.last()->value(0, 0), 4.0);
    }

    void requestOfStoppedGenerationIsDropped()
    {
        // A request made before a stop but arriving after it must not start.
        LoadTiff l; // worked in this thread: each call runs at once
        Receiver rx(&l);
        connect(&l, &LoadTiff::loaded, &rx, &Receiver::loaded);
        connect(&l, &LoadTiff::finishLoadFiles, &rx, &Receiver::finish);
        QSignalSpy droppedSpy(&l, &LoadTiff::dropped);
        const int before = l.generation();
        l.stop();
        QCOMPARE(droppedSpy.count(), 0); // nothing was queued
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("request of a stopped load dropped"));
        l.loadTiffs(files.mid(0, 2), false, 1, 0, 0, nullptr, EX_CMD_ID(4), LoadSnapshot::take(nullptr),
                    before);
        QVERIFY(rx.numbers.isEmpty());
        QVERIFY(rx.finished.isEmpty());
        QCOMPARE(droppedSpy.count(), 1); // but its end is still told
        l.loadTiffs(files.mid(0, 2), false, 1, 0, 0, nullptr, EX_CMD_ID(4), LoadSnapshot::take(nullptr),
                    l.generation());
        QCOMPARE(rx.numbers, (QList<int>{0, 1}));
        QCOMPARE(rx.finished, QList<int>{4});
    }

    void snapshotGovernsRepair()
    {
        // The lists may change after the request was made; the read uses the copy.
        TiffLayout s;
        s.width = s.height = 3;
        const QString name = dir.filePath("bad.tif");
        QVERIFY(writeTiff(name, s, {1, 1, 1, 1, 9, 1, 1, 1, 1}));
        ErrPoints panel;
        panel.points = {QPoint(1, 1)};
        panel.inUse = true;
        GlobalErrPoints.inUse = true;
        const LoadSnapshot snap = LoadSnapshot::take(&panel);
        GlobalErrPoints.inUse = false;
        panel.points.clear();
        LoadTiff l;
        Receiver rx(&l);
        connect(&l, &LoadTiff::loaded, &rx, &Receiver::loaded);
        l.loadTiffs({name}, false, 1, 0, 0, &panel, EX_CMD_ID(4), snap, l.generation());
        QCOMPARE(rx.frames.size(), 1);
        QCOMPARE(rx.frames[0]->value(1, 1), 1.0);
        QCOMPARE(rx.frames[0]->errPoints, &panel);
    }
};

QTEST_GUILESS_MAIN(TestLoadTiff)
#include "tst_loadtiff.moc"
