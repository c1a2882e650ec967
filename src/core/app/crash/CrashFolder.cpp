#include "core/app/crash/CrashFolder.h"
#include "core/app/crash/CrashLog.h"
#include "core/app/crash/CrashSetup.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Folders of one second and one process id: the id came again after a restart, or something
// took the name.
constexpr int MAX_FOLDER_NUMBER = 100;

} // namespace

int MakeCrashFolder(char* out, std::size_t size)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const sCrashTime t = CrashLocalTime(now.tv_sec, g_crashSetup.utcOffset);
    const int pid = static_cast<int>(getpid());
    for (int number = 1; number <= MAX_FOLDER_NUMBER; ++number) {
        const std::size_t length =
            CrashSprintf(out, size, "%s/%s%04lld%02lld%02lld-%02lld%02lld%02lld-%d", g_crashSetup.folder,
                         CRASH_FOLDER_PREFIX, t.year, t.month, t.day, t.hour, t.minute, t.second, pid);
        const std::size_t total = number == 1 ? length : length + CrashSprintf(out + length, size - length, "-%d", number);
        if (total + 1 >= size)
            return -1;
        // mkdir makes the folder or fails: it follows no link and opens nothing that is there.
        if (mkdir(out, 0700) == 0)
            return open(out, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

int CreateCrashFile(int folder, const char* name)
{
    return openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
}
