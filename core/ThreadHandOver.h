#pragma once

// Marks data handed from one thread to another through Qt for ThreadSanitizer. Qt is not
// built with the sanitizer, so the locks and queues it hands work over with are invisible
// to it: the thread that hands over calls release() on a key once its writes are done, the
// thread that takes over calls acquire() on the same key before it reads. Nothing in other
// builds.

#if defined(__SANITIZE_THREAD__)
#define QUORVEX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORVEX_THREAD_SANITIZER 1
#endif
#endif

#ifdef QUORVEX_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace ThreadHandOver
{

inline void release(const void *key)
{
#ifdef QUORVEX_THREAD_SANITIZER
    __tsan_release(const_cast<void *>(key));
#else
    (void)key;
#endif
}

inline void acquire(const void *key)
{
#ifdef QUORVEX_THREAD_SANITIZER
    __tsan_acquire(const_cast<void *>(key));
#else
    (void)key;
#endif
}

// After QThread::wait() on thread: what it did is taken over (its last signal, finished(),
// released it).
inline void afterWait(const void *thread)
{
    acquire(thread);
}

} // namespace ThreadHandOver
