// Which thread-sanitizer reports are left out. Qt and the font, image, GLib and device (udev)
// libraries below it are not built with the sanitizer: it sees nothing of their locks and atomic
// reference counts, only what they do through its interceptors (copies, frees, waits). Their
// own threads (the raster painter's pool, the file dialog's gatherer), Qt's event queue and
// the buffers Qt shares between threads therefore look racy to it.
//
// A race report is left out only when none of its accesses was made by our code. An access
// is such a library's when the first frame of its stack past the sanitizer's interceptors
// lies in the library; when it is one of Qt's reference counts, atomic operations of Qt's
// headers compiled into our code (our code has atomics of its own, never Qt's); or when its
// stack is empty or lost and either the thread that made it was started by the library, or
// the other side is one of the library's own threads doing the library's work alone (a
// thread the library started, no code of ours on its stack). Our code shares nothing with
// such a thread but through the library's calls, which it guards with locks the sanitizer
// cannot see: Qt's file-information thread, for one, posts into the window's event queue,
// which the window's thread moved long before, its stack forgotten. A race with one side in
// our code stays reported whatever lies on the other side: tests/support/TsanProbe.cpp. Code of
// Qt's headers compiled into ours (an event's type read by a filter of ours) counts as ours,
// but beside one of the library's own threads doing the library's work alone: what that thread
// made reached our code only through the library's queue, which the library's locks guard.
//
// A lost stack beside an access of the library made on a thread of ours, or beside our own
// code on a library's thread, counts as ours: nothing else in a report tells Qt's memory
// from ours (Qt's inner functions have no names, and a block Qt allocates for its event
// queue is reported as allocated by whichever function of ours called into Qt, as a QList
// of ours is). A post of ours therefore leaves Qt's work on that queue out where it is made
// (PostHandedOver in src/core/platform/ThreadHandOver.h), so that no report of it needs
// judging here.
//
// Suppression lines cannot say this. They judge each stack of a report on its own; the top
// frame of a library's access is the interceptor, not the library, so that race_top never
// matches it; and called_from_lib takes the library's copies out of the race detection, so
// that a race of ours against a copy inside Qt is never seen.
#include <sanitizer/common_interface_defs.h>

#include <cstddef>
#include <cstdint>

// The sanitizer's interface for reading a report, as debuggers use it; its public header
// leaves it out.
extern "C" {
int __tsan_get_report_data(void* report, const char** description, int* count, int* stack_count, int* mop_count,
                           int* loc_count, int* mutex_count, int* thread_count, int* unique_tid_count,
                           void** sleep_trace, std::size_t trace_size);
int __tsan_get_report_mop(void* report, std::size_t idx, int* tid, void** addr, int* size, int* write, int* atomic,
                          void** trace, std::size_t trace_size);
int __tsan_get_report_thread(void* report, std::size_t idx, int* tid, std::uint64_t* os_id, int* running,
                             const char** name, int* parent_tid, void** trace, std::size_t trace_size);
}

// The sanitizer asks this for every report before printing it; true leaves the report out.
namespace __tsan {
struct ReportDesc;
bool OnReport(const ReportDesc* report, bool suppressed);
} // namespace __tsan

// A report's stacks may be old: the history of every thread is kept as long as the sanitizer
// allows, so that an access's stack is rarely lost and the report can be judged.
extern "C" const char* __tsan_default_options()
{
    return "history_size=7";
}

namespace {

constexpr std::size_t kFrames = 64;
constexpr std::size_t kText = 4096;

using Trace = void* [kFrames];

// This runs inside the sanitizer's report, with its locks held: no watched access, no
// allocation, no call that the sanitizer intercepts.
#define QV_UNWATCHED __attribute__((no_sanitize("thread")))

QV_UNWATCHED std::size_t Length(const char* text)
{
    std::size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

QV_UNWATCHED bool Equal(const char* a, const char* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

QV_UNWATCHED bool Contains(const char* text, const char* part)
{
    const std::size_t textLength = Length(text);
    const std::size_t partLength = Length(part);
    for (std::size_t i = 0; i + partLength <= textLength; ++i) {
        std::size_t j = 0;
        while (j < partLength && text[i + j] == part[j])
            ++j;
        if (j == partLength)
            return true;
    }
    return false;
}

QV_UNWATCHED bool IsFileName(const char* path, const char* name)
{
    const std::size_t pathLength = Length(path);
    const std::size_t nameLength = Length(name);
    return pathLength > nameLength && path[pathLength - nameLength - 1] == '/'
        && Equal(path + pathLength - nameLength, name);
}

QV_UNWATCHED bool ModuleOf(void* pc, char (&path)[kText])
{
    void* offset = nullptr;
    return __sanitizer_get_module_and_offset_for_pc(pc, path, kText, &offset) != 0;
}

QV_UNWATCHED bool IsUninstrumentedLibrary(const char* path)
{
    static const char* const libraries[] = {"libQt6Core.so.6",  "libQt6Gui.so.6",     "libQt6Widgets.so.6",
                                            "libQt6Svg.so.6",   "libfontconfig.so.1", "libfreetype.so.6",
                                            "libglib-2.0.so.0", "libpng16.so.16",     "libudev.so.1"};
    for (const char* library : libraries) {
        if (IsFileName(path, library))
            return true;
    }
    return false;
}

// The module of the sanitizer's own code (its interceptors). False where the sanitizer is
// linked into the program itself (clang): its interceptors cannot be told from our code
// there, and every stack counts as ours.
QV_UNWATCHED bool RuntimeModule(char (&runtime)[kText])
{
    char program[kText];
    return ModuleOf(reinterpret_cast<void*>(&__tsan_get_report_mop), runtime)
        && ModuleOf(reinterpret_cast<void*>(&IsUninstrumentedLibrary), program) && !Equal(runtime, program);
}

// Whether a stack was made by an uninstrumented library: its first frame outside the
// sanitizer's own code lies in one.
QV_UNWATCHED bool MadeByLibrary(const Trace& trace)
{
    char runtime[kText];
    if (!RuntimeModule(runtime))
        return false;
    for (void* pc : trace) {
        if (!pc)
            return false;
        char module[kText];
        if (!ModuleOf(pc, module))
            return false;
        if (!Equal(module, runtime))
            return IsUninstrumentedLibrary(module);
    }
    return false;
}

// Whether the code at the top of a stack is one of Qt's atomic operations, inlined into ours:
// its reference counts and the like.
QV_UNWATCHED bool IsQtAtomic(const Trace& trace)
{
    if (!trace[0])
        return false;
    // The function and every function inlined at that place, each closed by a zero.
    char functions[kText] = {};
    __sanitizer_symbolize_pc(trace[0], "%f", functions, kText);
    for (const char* function = functions; *function; function += Length(function) + 1) {
        if (Contains(function, "QAtomicOps<"))
            return true;
    }
    return false;
}

// Whether the code at the top of a stack is Qt's own, inlined into ours from Qt's headers: the
// innermost function at that place was declared in one.
QV_UNWATCHED bool IsQtHeaderCode(const Trace& trace)
{
    if (!trace[0])
        return false;
    // The file of the function and of every function inlined at that place, innermost first.
    char files[kText] = {};
    __sanitizer_symbolize_pc(trace[0], "%s", files, kText);
    return Contains(files, "/qt6/Qt");
}

// Whether a stack holds the library's code alone: every frame lies in the sanitizer's code or
// in an uninstrumented library, none in ours.
QV_UNWATCHED bool OnlyLibraryFrames(const Trace& trace)
{
    char runtime[kText];
    if (!RuntimeModule(runtime) || !trace[0])
        return false;
    for (void* pc : trace) {
        if (!pc)
            return true;
        char module[kText];
        if (!ModuleOf(pc, module) || (!Equal(module, runtime) && !IsUninstrumentedLibrary(module)))
            return false;
    }
    return true;
}

QV_UNWATCHED bool StartedByLibrary(void* report, int threads, int tid)
{
    for (int i = 0; i < threads; ++i) {
        int id = 0, running = 0, parent = 0;
        std::uint64_t osId = 0;
        const char* name = nullptr;
        Trace trace = {};
        __tsan_get_report_thread(report, i, &id, &osId, &running, &name, &parent, trace, kFrames);
        if (id == tid)
            return MadeByLibrary(trace);
    }
    return false;
}

QV_UNWATCHED bool IsRace(const char* description)
{
    return Equal(description, "data-race") || Equal(description, "data-race-vptr")
        || Equal(description, "heap-use-after-free") || Equal(description, "heap-use-after-free-vptr");
}

QV_UNWATCHED bool NoAccessOfOurs(void* report)
{
    const char* description = nullptr;
    int count = 0, stacks = 0, accesses = 0, locations = 0, mutexes = 0, threads = 0, tids = 0;
    Trace sleep = {};
    __tsan_get_report_data(report, &description, &count, &stacks, &accesses, &locations, &mutexes, &threads, &tids,
                           sleep, kFrames);
    if (!description || !IsRace(description) || accesses == 0)
        return false;
    bool lost = false;
    bool libraryAlone = false;
    bool qtHeaderCode = false;
    for (int i = 0; i < accesses; ++i) {
        int tid = 0, size = 0, write = 0, atomic = 0;
        void* address = nullptr;
        Trace trace = {};
        __tsan_get_report_mop(report, i, &tid, &address, &size, &write, &atomic, trace, kFrames);
        if (!trace[0]) {
            lost = lost || !StartedByLibrary(report, threads, tid);
            continue;
        }
        if (!MadeByLibrary(trace) && !(atomic && IsQtAtomic(trace))) {
            if (!IsQtHeaderCode(trace))
                return false;
            qtHeaderCode = true;
            continue;
        }
        libraryAlone = libraryAlone || (StartedByLibrary(report, threads, tid) && OnlyLibraryFrames(trace));
    }
    if (qtHeaderCode)
        return libraryAlone;
    return !lost || libraryAlone;
}

} // namespace

QV_UNWATCHED bool __tsan::OnReport(const ReportDesc* report, bool suppressed)
{
    return suppressed || NoAccessOfOurs(const_cast<ReportDesc*>(report));
}
