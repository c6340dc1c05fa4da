#include "imaging/FrameStack.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QtTest>

using namespace TiffFixtures;

// The stack owns its frames (the sanitizer build finds any it leaks or frees twice) and
// readers keep seeing the plain list of frame pointers.
class TestFrameStack : public QObject
{
    Q_OBJECT
    static std::unique_ptr<TiffData> frame(quint16 v)
    {
        return std::unique_ptr<TiffData>(u16Frame(1, 1, {v}));
    }

  private slots:
    void readersSeeTheFramesInOrder()
    {
        FrameStack s;
        auto a = frame(1), b = frame(2);
        TiffData *pa = a.get(), *pb = b.get();
        s.append(std::move(a));
        s.append(nullptr); // nothing to own: not a frame of the stack
        s.append(std::move(b));
        const QList<TiffData *> &view = s;
        QCOMPARE(view, (QList<TiffData *>{pa, pb}));
        QCOMPARE(s.size(), 2);
        QCOMPARE(s.first(), pa);
        QCOMPARE(s.last(), pb);
        QVERIFY(s.contains(pb));
        QList<TiffData *> seen;
        for (TiffData *f : s)
            seen << f;
        QCOMPARE(seen, view);
    }

    void clearFreesAndTheStackStaysUsable()
    {
        FrameStack s;
        s.append(frame(1));
        s.append(frame(2));
        const QList<TiffData *> &view = s.list();
        s.clear();
        QVERIFY(s.isEmpty());
        QVERIFY(view.isEmpty());
        s.append(frame(3));
        QCOMPARE(s.size(), 1);
        QCOMPARE(s.at(0)->maxValue, 3.0);
    } // the last frame goes with the stack
};

QTEST_GUILESS_MAIN(TestFrameStack)
#include "tst_framestack.moc"
