// Stands in front of the C library's write and sync calls (see LimitedWrites.h). Each call
// finds the next definition of its name, so that a sanitizer's own interceptor, which comes
// before this library, still sees every call and this one still reaches the C library.
#include "support/LimitedWrites.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
using SyncCall = int (*)(int);

template <typename Call> Call Next(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

struct sLimit
{
    std::mutex lock;
    std::string folder; // with its closing '/'
    long long room = 0;
    bool late = false;
    // Files (device, inode) that lost bytes to a late notice: their next sync fails.
    std::set<std::pair<dev_t, ino_t>> lost;
};

std::atomic<bool> g_armed{false};

sLimit& Limit()
{
    static sLimit limit;
    return limit;
}

// Whether the open file lies below the limited folder; a file without a name yet (an
// unnamed temporary file) is named by the folder it was made in.
bool Below(int fd, const std::string& folder)
{
    char link[32];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    return size > 0 && std::string(target, static_cast<std::size_t>(size)).starts_with(folder);
}

std::pair<dev_t, ino_t> FileOf(int fd)
{
    struct stat info{};
    fstat(fd, &info);
    return {info.st_dev, info.st_ino};
}

// Writes what the room allows through write (which takes a byte count and writes it).
template <typename Write> ssize_t WriteLimited(int fd, size_t count, Write write)
{
    sLimit& limit = Limit();
    std::unique_lock guard(limit.lock);
    if (!g_armed.load() || !Below(fd, limit.folder)) {
        // Another file (a pipe that may block, too) is written without holding the lock.
        guard.unlock();
        return write(count);
    }
    const size_t take = static_cast<size_t>(std::min<long long>(static_cast<long long>(count), limit.room));
    if (take == 0 && count > 0 && !limit.late) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t done = take > 0 ? write(take) : 0;
    if (done < 0)
        return done;
    limit.room -= done;
    if (!limit.late || static_cast<size_t>(done) < take)
        return done;
    if (take < count)
        limit.lost.insert(FileOf(fd));
    return static_cast<ssize_t>(count);
}

int SyncLimited(int fd, SyncCall real)
{
    const int result = real(fd);
    if (!g_armed.load())
        return result;
    sLimit& limit = Limit();
    const std::lock_guard guard(limit.lock);
    if (limit.lost.contains(FileOf(fd))) {
        errno = ENOSPC;
        return -1;
    }
    return result;
}

} // namespace

extern "C" {

void QvLimitWrites(const char* folder, long long room, int lateNotice)
{
    char* resolved = realpath(folder, nullptr);
    sLimit& limit = Limit();
    const std::lock_guard guard(limit.lock);
    limit.folder = std::string(resolved ? resolved : folder) + '/';
    std::free(resolved);
    limit.room = room;
    limit.late = lateNotice != 0;
    limit.lost.clear();
    g_armed.store(true);
}

void QvUnlimitWrites(void)
{
    sLimit& limit = Limit();
    const std::lock_guard guard(limit.lock);
    g_armed.store(false);
    limit.lost.clear();
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    static const WriteCall real = Next<WriteCall>("write");
    if (!g_armed.load())
        return real(fd, buffer, count);
    return WriteLimited(fd, count, [&](size_t take) { return real(fd, buffer, take); });
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static const PwriteCall real = Next<PwriteCall>("pwrite");
    if (!g_armed.load())
        return real(fd, buffer, count, offset);
    return WriteLimited(fd, count, [&](size_t take) { return real(fd, buffer, take, offset); });
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset)
{
    static const PwriteCall real = Next<PwriteCall>("pwrite64");
    if (!g_armed.load())
        return real(fd, buffer, count, offset);
    return WriteLimited(fd, count, [&](size_t take) { return real(fd, buffer, take, offset); });
}

ssize_t writev(int fd, const struct iovec* parts, int count)
{
    using WritevCall = ssize_t (*)(int, const struct iovec*, int);
    static const WritevCall real = Next<WritevCall>("writev");
    if (!g_armed.load())
        return real(fd, parts, count);
    // Limited, the parts go out as one write of their bytes in a row.
    std::vector<char> bytes;
    for (int i = 0; i < count; ++i) {
        const char* base = static_cast<const char*>(parts[i].iov_base);
        bytes.insert(bytes.end(), base, base + parts[i].iov_len);
    }
    return write(fd, bytes.data(), bytes.size());
}

int fsync(int fd)
{
    static const SyncCall real = Next<SyncCall>("fsync");
    return SyncLimited(fd, real);
}

int fdatasync(int fd)
{
    static const SyncCall real = Next<SyncCall>("fdatasync");
    return SyncLimited(fd, real);
}
}
