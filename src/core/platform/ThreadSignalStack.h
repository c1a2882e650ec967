#pragma once
// A thread's own stack for signal handlers. A fatal signal raised by a stack overflow can
// only be reported on a stack of its own, and each thread needs one: every thread the
// program starts holds one of these for as long as it runs.
#include <cstddef>
#include <signal.h>

class CThreadSignalStack
{
public:
    static constexpr std::size_t SIZE = 128 * 1024;

    CThreadSignalStack();
    ~CThreadSignalStack();
    CThreadSignalStack(const CThreadSignalStack&) = delete;
    CThreadSignalStack& operator=(const CThreadSignalStack&) = delete;

private:
    void* m_memory = nullptr;
    stack_t m_previous{};
    bool m_installed = false;
};
