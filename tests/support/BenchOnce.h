#pragma once
// "--once" on a benchmark's command line, as the test command runs every benchmark: each case
// runs once, on the benchmark's small setting, only to show that it ends; its figures then
// say nothing.
#include <cstring>

namespace bench {

inline bool& OnceFlag()
{
    static bool once = false;
    return once;
}

// Takes "--once" out of the arguments, so that Qt and the rest see only their own; first thing
// in main.
inline void TakeOnce(int& argc, char** argv)
{
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--once") == 0)
            OnceFlag() = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

inline bool Once()
{
    return OnceFlag();
}

// The full run's setting, or the small one once.
template<class T>
T Setting(T full, T small)
{
    return Once() ? small : full;
}

} // namespace bench
