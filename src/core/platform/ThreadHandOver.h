#pragma once
// An object handed from one thread to another through Qt's event queue. The queue's lock
// lies in the Qt library, which the thread sanitizer does not see: without these marks it
// would take every event posted by a worker, and what the worker wrote before posting it,
// for a race with the window that reads it. Nothing in other builds.
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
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
