#pragma once
// The registers of the interrupted thread, read from the signal handler's context.
#include <cstdint>
#include <ucontext.h>

inline std::uint64_t ContextIp(const void* context)
{
#if defined(__x86_64__)
    return static_cast<std::uint64_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
    return 0;
#endif
}

inline std::uint64_t ContextSp(const void* context)
{
#if defined(__x86_64__)
    return static_cast<std::uint64_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RSP]);
#else
    (void)context;
    return 0;
#endif
}
