// Stands in front of the C library's link calls (see NoHardLinks.h). Each call finds the next
// definition of its name, so that a sanitizer's own interceptor still sees every call.
#include "support/NoHardLinks.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

using LinkCall = int (*)(const char*, const char*);
using LinkatCall = int (*)(int, const char*, int, const char*, int);
using OpenCall = int (*)(const char*, int, ...);
using OpenatCall = int (*)(int, const char*, int, ...);

std::atomic<bool> g_armed{false};
std::mutex g_lock;
std::string g_folder; // with its closing '/'

// Whether the new name lies below the folder: its own folder resolved, as the name is given
// whole by the callers that matter here.
bool Refused(const char* name)
{
    if (!g_armed.load())
        return false;
    const std::string path(name);
    const std::size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    char* resolved = realpath(parent.c_str(), nullptr);
    const std::string folder = std::string(resolved ? resolved : parent.c_str()) + '/';
    std::free(resolved);
    const std::lock_guard guard(g_lock);
    return folder.starts_with(g_folder);
}

// Whether an open makes a file without a name below the folder (the name given is its folder).
bool RefusedUnnamed(const char* folder, int flags)
{
    if ((flags & O_TMPFILE) != O_TMPFILE || !g_armed.load())
        return false;
    const std::string path = std::string(folder) + "/x";
    return Refused(path.c_str());
}

// The mode an open was given after its flags, where it takes one.
mode_t ModeOf(int flags, va_list& rest)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

int Open(OpenCall real, const char* path, int flags, mode_t mode)
{
    if (RefusedUnnamed(path, flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(path, flags, mode);
}

int OpenAt(OpenatCall real, int folder, const char* path, int flags, mode_t mode)
{
    if ((folder == AT_FDCWD || path[0] == '/') && RefusedUnnamed(path, flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(folder, path, flags, mode);
}

} // namespace

extern "C" {

void QvRefuseHardLinks(const char* folder)
{
    char* resolved = realpath(folder, nullptr);
    const std::lock_guard guard(g_lock);
    g_folder = std::string(resolved ? resolved : folder) + '/';
    std::free(resolved);
    g_armed.store(true);
}

void QvAllowHardLinks(void)
{
    g_armed.store(false);
}

int link(const char* from, const char* to)
{
    static const LinkCall real = reinterpret_cast<LinkCall>(dlsym(RTLD_NEXT, "link"));
    if (Refused(to)) {
        errno = EPERM;
        return -1;
    }
    return real(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const LinkatCall real = reinterpret_cast<LinkatCall>(dlsym(RTLD_NEXT, "linkat"));
    if ((toFolder == AT_FDCWD || to[0] == '/') && Refused(to)) {
        errno = EPERM;
        return -1;
    }
    return real(fromFolder, from, toFolder, to, flags);
}

int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    static const OpenCall real = reinterpret_cast<OpenCall>(dlsym(RTLD_NEXT, "open"));
    return Open(real, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    static const OpenCall real = reinterpret_cast<OpenCall>(dlsym(RTLD_NEXT, "open64"));
    return Open(real, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    static const OpenatCall real = reinterpret_cast<OpenatCall>(dlsym(RTLD_NEXT, "openat"));
    return OpenAt(real, folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    static const OpenatCall real = reinterpret_cast<OpenatCall>(dlsym(RTLD_NEXT, "openat64"));
    return OpenAt(real, folder, path, flags, mode);
}
}
