#include "analysis/RunEngine.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QtTest>
#include <memory>

// The run engine on its own: rows come back in scan order, once each, belong to the run that
// is current, and a stop or restart drops whatever the pool still delivers.
namespace
{
constexpr int W = 12, H = 80, Frames = 6;

// A small transmission stack: frame k holds a different count everywhere, so every point has
// a spectrum of Frames points to analyse.
struct Stack {
    QList<TiffData *> frames;
    Stack()
    {
        for (int k = 0; k < Frames; ++k) {
            TiffData *t =
                TiffFixtures::u16Frame(W, H, {quint16(30000 - 1000 * k), quint16(29000 - 1000 * k)});
            t->energy = 8950 + 10 * k;
            frames.append(t);
        }
    }
    ~Stack() { qDeleteAll(frames); }
    Stack(const Stack &) = delete;
    Stack &operator=(const Stack &) = delete;
};

std::shared_ptr<const RunSetup> setupOf(const Stack &s, QRectF area, int half = 0, int step = 1)
{
    auto r = std::make_shared<RunSetup>();
    r->src.i1 = s.frames;
    r->src.imgW = W;
    r->src.imgH = H;
    r->cond.set(W, H, half, half, area, step, step);
    return r;
}

// The y of a row as the scan defines it, independent of the engine.
int rowY(const RunSetup &s, int row)
{
    return s.cond.y0 + s.cond.yw + row * s.cond.yStep;
}

// What the engine hands back, in the order it does.
struct Record {
    QList<int> rows, ys, points;
    int finished = 0;
    void attach(RunEngine &e)
    {
        QObject::connect(&e, &RunEngine::rowReady, &e, [this](int row, const RunRow &r) {
            rows.append(row);
            ys.append(r.y);
            points.append(int(r.points.size()));
        });
        QObject::connect(&e, &RunEngine::finished, &e, [this] { ++finished; });
    }
};

QList<int> upTo(int n)
{
    QList<int> l;
    for (int i = 0; i < n; ++i)
        l.append(i);
    return l;
}

// Rows of tiny frames finish at once; this gives the pool time to finish every row it holds
// while no event is processed, so their results wait in the queue.
void letPoolWork()
{
    QThread::msleep(150);
}
} // namespace

class TestRunEngine : public QObject
{
    Q_OBJECT
  private slots:
    void rowsInScanOrder_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step");
        QTest::newRow("one thread, whole image") << 1 << QRectF(0, 0, W, H) << 0 << 1;
        QTest::newRow("four threads, whole image") << 4 << QRectF(0, 0, W, H) << 0 << 1;
        QTest::newRow("one row") << 4 << QRectF(2, 5, 6, 1) << 0 << 1;
        QTest::newRow("blocks of 3") << 3 << QRectF(1, 2, 10, 25) << 1 << -1;
        QTest::newRow("steps of 2, box 5") << 2 << QRectF(0, 0, W, H) << 2 << 2;
    }
    void rowsInScanOrder()
    {
        QFETCH(int, threads);
        QFETCH(QRectF, area);
        QFETCH(int, half);
        QFETCH(int, step);
        Stack stack;
        const auto s = setupOf(stack, area, half, step);
        RunEngine e;
        e.setMaxThreads(threads);
        Record rec;
        rec.attach(e);
        e.start(s);
        QCOMPARE(e.rows(), s->cond.rows());
        QVERIFY(e.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(rec.finished, 1, 20000);
        QVERIFY(!e.isRunning());
        QCOMPARE(rec.rows, upTo(s->cond.rows()));
        for (int i = 0; i < rec.rows.size(); ++i) {
            QCOMPARE(rec.ys.at(i), rowY(*s, i));
            QCOMPARE(rec.points.at(i), s->cond.pointsPerRow());
        }
        // Nothing more arrives once the run has finished.
        QTest::qWait(50);
        QCOMPARE(rec.finished, 1);
        QCOMPARE(rec.rows.size(), s->cond.rows());
    }

    // A receiver stops the run while rows after it are done or in work: none of them is
    // handed back, and the run does not finish.
    void stopFromRowHandler_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::newRow("first row") << 0;
        QTest::newRow("mid-run") << 11;
        QTest::newRow("last but one") << H - 2;
    }
    void stopFromRowHandler()
    {
        QFETCH(int, stopAt);
        Stack stack;
        RunEngine e;
        e.setMaxThreads(2);
        Record rec;
        rec.attach(e);
        QObject::connect(&e, &RunEngine::rowReady, &e, [&e, stopAt](int row, const RunRow &) {
            if (row == stopAt)
                e.stop();
        });
        e.start(setupOf(stack, QRectF(0, 0, W, H)));
        QTRY_VERIFY_WITH_TIMEOUT(!e.isRunning(), 20000);
        QTest::qWait(100);
        QCOMPARE(rec.rows, upTo(stopAt + 1));
        QCOMPARE(rec.finished, 0);
    }

    // Rows the pool finished before a stop reach the engine only afterwards; they are
    // dropped, as are any later ones.
    void rowFinishedBeforeStopIsDropped()
    {
        Stack stack;
        RunEngine e;
        e.setMaxThreads(2);
        Record rec;
        rec.attach(e);
        e.start(setupOf(stack, QRectF(0, 0, W, H)));
        letPoolWork();
        e.stop();
        QVERIFY(!e.isRunning());
        QTest::qWait(100);
        QVERIFY(rec.rows.isEmpty());
        QCOMPARE(rec.finished, 0);
    }

    // A second start replaces the first run: only the new run's rows arrive, each once and in
    // order, and only the new run finishes.
    void restart_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("while rows are pending") << "pending";
        QTest::newRow("after a stop") << "stop";
        QTest::newRow("from a row handler") << "handler";
        QTest::newRow("after the first finished") << "finished";
    }
    void restart()
    {
        QFETCH(QString, how);
        Stack stack;
        const auto first = setupOf(stack, QRectF(0, 0, W, H));
        const auto second = setupOf(stack, QRectF(3, 4, 6, 9), 1, 2);
        RunEngine e;
        e.setMaxThreads(2);
        Record rec;
        rec.attach(e);
        int firstRows = 0;
        if (how == "handler") {
            // Restart when the first run's row 2 is handed back.
            QObject::connect(&e, &RunEngine::rowReady, &e, [&](int row, const RunRow &) {
                if (row == 2 && firstRows == 0) {
                    firstRows = 3;
                    e.start(second);
                }
            });
        }
        e.start(first);
        if (how == "pending") {
            letPoolWork();
        } else if (how == "stop") {
            letPoolWork();
            e.stop();
        } else if (how == "finished") {
            QTRY_COMPARE_WITH_TIMEOUT(rec.finished, 1, 20000);
            firstRows = first->cond.rows();
        }
        if (how != "handler")
            e.start(second);
        const int finishedBefore = how == "finished" ? 1 : 0;
        QTRY_COMPARE_WITH_TIMEOUT(rec.finished, finishedBefore + 1, 20000);
        QTest::qWait(50);
        QCOMPARE(rec.finished, finishedBefore + 1);
        QCOMPARE(rec.rows, upTo(firstRows) + upTo(second->cond.rows()));
        for (int i = 0; i < rec.rows.size(); ++i) {
            const RunSetup &s = i < firstRows ? *first : *second;
            QCOMPARE(rec.ys.at(i), rowY(s, rec.rows.at(i)));
            QCOMPARE(rec.points.at(i), s.cond.pointsPerRow());
        }
    }

    // While the engine's thread processes no events, the pool works on only two bands of rows
    // per thread: one pass over the queued results hands back no more than that.
    void rowsInFlightAreBounded_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("two threads") << 2;
    }
    void rowsInFlightAreBounded()
    {
        QFETCH(int, threads);
        Stack stack;
        const auto s = setupOf(stack, QRectF(0, 0, W, H));
        const int bound = 2 * threads * bandRows(*s, threads);
        QVERIFY(s->cond.rows() > bound + 2);
        RunEngine e;
        e.setMaxThreads(threads);
        Record rec;
        rec.attach(e);
        e.start(s);
        letPoolWork();
        // Results posted while this pass runs wait for the next one.
        QCoreApplication::sendPostedEvents(&e, QEvent::MetaCall);
        QVERIFY2(rec.rows.size() <= bound, qPrintable(QString::number(rec.rows.size())));
        QTRY_COMPARE_WITH_TIMEOUT(rec.finished, 1, 20000);
        QCOMPARE(rec.rows, upTo(s->cond.rows()));
    }

    // Destroying the engine mid-run waits for the rows in work; the results still queued
    // for it go with it.
    void destroyedMidRun()
    {
        Stack stack;
        Record rec;
        {
            RunEngine e;
            e.setMaxThreads(4);
            rec.attach(e);
            e.start(setupOf(stack, QRectF(0, 0, W, H)));
            letPoolWork();
        }
        QTest::qWait(100);
        QVERIFY(rec.rows.isEmpty());
        QCOMPARE(rec.finished, 0);
    }
};

QTEST_MAIN(TestRunEngine)
#include "tst_runengine.moc"
