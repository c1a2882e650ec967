#pragma once
// A step of the program at which a test makes something happen on purpose (another program's
// act, another thread's change): the code calls the hook there, which only tests install.
#include <functional>
#include <mutex>
#include <utility>

template<class... Args>
class CTestHook
{
public:
    using Hook = std::function<void(Args...)>;

    // Installs the hook; returns the one installed before.
    Hook Set(Hook hook)
    {
        std::lock_guard guard(m_lock);
        std::swap(m_hook, hook);
        return hook;
    }

    // Runs the hook where one is installed, outside the lock: it may wait for the test.
    void operator()(Args... args) const
    {
        Hook hook;
        {
            std::lock_guard guard(m_lock);
            hook = m_hook;
        }
        if (hook)
            hook(args...);
    }

private:
    mutable std::mutex m_lock;
    Hook m_hook;
};
