/*
 * Registers mapped memory as the calling thread's signal stack, so construction and destruction
 * must happen on the same thread.
 */
#include "core/platform/ThreadSignalStack.h"

#include <sys/mman.h>

CThreadSignalStack::CThreadSignalStack()
{
    void* memory = mmap(nullptr, SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return;
    m_memory = memory;
    stack_t stack{};
    stack.ss_sp = m_memory;
    stack.ss_size = SIZE;
    m_installed = sigaltstack(&stack, &m_previous) == 0;
}

CThreadSignalStack::~CThreadSignalStack()
{
    // The stack must be out of use before its memory goes.
    if (m_installed) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        // Puts back the stack registered before this one, or disables the alternate stack if there
        // was none.
        sigaltstack((m_previous.ss_flags & SS_DISABLE) ? &off : &m_previous, nullptr);
    }
    if (m_memory)
        munmap(m_memory, SIZE);
}
