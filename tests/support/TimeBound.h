#pragma once
// The bound a test sets on how long a step may take. A sanitizer slows every access of the
// program's own code, the thread sanitizer several times over and the address sanitizer
// about twice: a step that is quick enough in the plain build is given that much more
// there, so that only a step that is slow for the build it runs in fails. Every timed
// assertion takes its bound through TimeBoundMs, and so does the slow way it tells the
// step from (a time-out, a round of polling), so that the two stay apart.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QV_TIME_BOUND_TSAN 1
#endif
#if __has_feature(address_sanitizer)
#define QV_TIME_BOUND_ASAN 1
#endif
#endif

#if defined(__SANITIZE_THREAD__) || defined(QV_TIME_BOUND_TSAN)
inline constexpr int SANITIZER_SLOWDOWN = 5;
#elif defined(__SANITIZE_ADDRESS__) || defined(QV_TIME_BOUND_ASAN)
inline constexpr int SANITIZER_SLOWDOWN = 2;
#else
inline constexpr int SANITIZER_SLOWDOWN = 1;
#endif

constexpr int TimeBoundMs(int ms)
{
    return ms * SANITIZER_SLOWDOWN;
}
