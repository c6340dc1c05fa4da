#include "analysis/RunEngine.h"
#include "core/ThreadHandOver.h"
#include "imaging/TiffData.h"
#include "support/TiffFixtures.h"
#include <QtTest>
#include <atomic>
#include <cmath>

// The run's inner loop allocates nothing per point: a row of many points costs the heap
// what a row of few points does, with every analysis on.

// Counted at the C library's allocator, which the thread sanitizer replaces.
#if defined(__GLIBC__) && !defined(QUORVEX_THREAD_SANITIZER)
#define COUNT_ALLOCATIONS 1
#endif

#ifdef COUNT_ALLOCATIONS
namespace
{
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
} // namespace

// Every allocation of this program passes here (operator new and Qt's containers alike).
extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);
extern "C" void *malloc(size_t n)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void *calloc(size_t n, size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, size_t n)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
#endif

#ifdef COUNT_ALLOCATIONS
namespace
{
constexpr int H = 3;

// Normalised references: a plain edge at 9000 eV and one at 9004 eV with a white line.
double n1(double e)
{
    return 0.5 + std::atan((e - 9000) / 2) / M_PI;
}
double n2(double e)
{
    return 0.5 + std::atan((e - 9004) / 3) / M_PI + 0.4 * std::exp(-std::pow((e - 9010) / 4, 2));
}

LcfReferenceSnapshot reference(double (*curve)(double))
{
    LcfReferenceSnapshot r;
    r.use = true;
    for (double e = 8850; e <= 9150; e += 0.5) {
        r.normalized.append(e, curve(e));
        r.postBased.append(e, curve(e) - 1);
    }
    r.minE = 8850;
    r.maxE = 9150;
    r.fraction = 0.5;
    return r;
}

// A stack whose every pixel holds the same mixture 0.3 n1 + 0.7 n2 as absorption.
struct Stack {
    QList<TiffData *> frames;
    explicit Stack(int w)
    {
        for (int e = 8900; e <= 9100; e += 4) {
            const double mu = 0.3 * n1(e) + 0.7 * n2(e);
            TiffData *t = TiffFixtures::u16Frame(w, H, {quint16(std::lround(30000 * std::exp(-mu)))});
            t->energy = e;
            frames.append(t);
        }
    }
    ~Stack() { qDeleteAll(frames); }
    Stack(const Stack &) = delete;
    Stack &operator=(const Stack &) = delete;
};

RunSetup everyAnalysis(const Stack &s, int w)
{
    RunSetup r;
    r.src.i1 = s.frames;
    r.src.imgW = w;
    r.src.imgH = H;
    r.cond.set(w, H, 0, 0, QRectF(0, 0, w, H), 1, 1);
    r.on = r.doLcf = r.doDEdge = r.doElems = r.doRA = r.doFV = true;
    r.lcfRefs = {reference(n1), reference(n2)};
    r.lcfReq.sE0 = 8950;
    r.lcfReq.eE0 = 9050;
    r.lcfReq.contAccess = true;
    r.lcfReq.makeFittedSpectrum = false;
    r.lcfRange1 = 8900;
    r.lcfRange2 = 9100;
    ElemRowSettings a, b;
    a.eng = 9000;
    b.eng = 9004;
    r.elemRows = {a, b};
    r.raFactor = 1;
    r.raAtEV = 9050;
    return r;
}

// Heap calls of one task over one row of w points.
long rowAllocations(int w, RunRow &out)
{
    const Stack stack(w);
    const RunSetup s = everyAnalysis(stack, w);
    allocations = 0;
    counting = true;
    analyseRows(s, 1, 1, [&](int, RunRow &&r) { out = std::move(r); });
    counting = false;
    return allocations.load();
}
} // namespace
#endif

class TestRunAllocations : public QObject
{
    Q_OBJECT
  private slots:
    void nothingPerPoint()
    {
#ifndef COUNT_ALLOCATIONS
        QSKIP("counts the C library's allocations");
#else
        RunRow narrow, wide;
        const long few = rowAllocations(4, narrow);
        const long many = rowAllocations(64, wide);
        // The row was analysed: every point has its fit and its element results.
        QCOMPARE(int(wide.points.size()), 64);
        QCOMPARE(wide.lcfPerPoint, 2);
        QCOMPARE(wide.elemPerPoint, 2);
        for (int k = 0; k < 64; ++k) {
            QVERIFY2(std::isfinite(wide.lcfFractions[size_t(2 * k)]),
                     qPrintable(QString::number(wide.lcfFractions[size_t(2 * k)])));
            QVERIFY(std::isfinite(wide.elemRes[ElemDMut0][size_t(2 * k)]));
            QVERIFY(std::isfinite(wide.points[size_t(k)].dEdge));
        }
        QVERIFY2(many == few,
                 qPrintable(QString("%1 heap calls for 4 points, %2 for 64").arg(few).arg(many)));
#endif
    }
};

QTEST_GUILESS_MAIN(TestRunAllocations)
#include "tst_runallocations.moc"
