#pragma once
// An object handed from one thread to another through Qt's event queue. The queue's lock
// lies in the Qt library, which the thread sanitizer does not see: without these marks it
// would take every event posted by a worker, and what the worker wrote before posting it,
// for a race with the window that reads it. Nothing in other builds.
#include <QCoreApplication>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

// The sanitizer's interface for leaving a thread's accesses out; its public header lacks it.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

// The sending thread, right before the object goes into the queue.
inline void MarkHandedOver(const void* object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(object));
#else
    (void)object;
#endif
}

// The receiving thread, before it reads the object.
inline void MarkTakenOver(const void* object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(object));
#else
    (void)object;
#endif
}

// Posts an event of this thread to the receiver's thread, handed over with the marks above.
// Inside the post Qt sorts the event into the receiver thread's queue, under its own lock
// again: no code but Qt's ever touches that queue, so what Qt does there is left out of the
// sanitizer's view. Else the window's thread taking events from the queue long before, its
// stack forgotten by the time a worker's post moves them, would read as a race of ours.
inline void PostHandedOver(QObject* receiver, QEvent* event)
{
    MarkHandedOver(event);
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_begin();
#endif
    QCoreApplication::postEvent(receiver, event);
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_end();
#endif
}
