/*
 * Runs a blocking name lookup on a detached thread while the caller waits on an eventfd together
 * with its stop event. Result and eventfd live in a shared sLookup, so either side may finish
 * last. The resolver function is replaceable and guarded by a lock of its own.
 */
#include "core/meter/modbus/HostLookup.h"
#include "core/meter/modbus/StopEvent.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

bool SystemResolver(const QByteArray& host, in_addr* address)
{
    addrinfo hints {};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid; the first address
    // found is taken.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

std::mutex& ResolverLock()
{
    static std::mutex lock;
    return lock;
}

HostResolver& Resolver()
{
    static HostResolver resolver = SystemResolver;
    return resolver;
}

// Shared by the worker and the lookup's thread; the last of them frees it.
struct sLookup
{
    sLookup() : done(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~sLookup()
    {
        if (done >= 0)
            close(done);
    }
    sLookup(const sLookup&) = delete;
    sLookup& operator=(const sLookup&) = delete;

    const int done;
    std::mutex lock;
    bool found = false;
    in_addr address {};
};

} // namespace

void SetHostResolver(HostResolver resolver)
{
    std::lock_guard guard(ResolverLock());
    Resolver() = resolver ? std::move(resolver) : HostResolver(SystemResolver);
}

EHostLookup LookUpHost(const QByteArray& host, CStopEvent& stop, in_addr* address)
{
    auto lookup = std::make_shared<sLookup>();
    HostResolver resolve;
    {
        // Copied under the lock and called outside it: a slow lookup does not hold up
        // SetHostResolver, and a swap does not touch a running lookup.
        std::lock_guard guard(ResolverLock());
        resolve = Resolver();
    }
    if (lookup->done < 0)
        return EHostLookup::NotFound;
    try {
        // Captured by value, because the thread may outlive this call and the caller's host
        // string.
        std::thread([lookup, host, resolve] {
            in_addr found {};
            const bool ok = resolve(host, &found);
            {
                std::lock_guard guard(lookup->lock);
                lookup->found = ok;
                lookup->address = found;
            }
            // Signalled only after the result is stored, so a woken caller finds it complete.
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = write(lookup->done, &one, sizeof one);
        }).detach();
    } catch (const std::system_error&) {
        return EHostLookup::NotFound;
    }
    if (stop.WaitFd(lookup->done, POLLIN, -1) < 0)
        return EHostLookup::Stopped;
    std::lock_guard guard(lookup->lock);
    if (!lookup->found)
        return EHostLookup::NotFound;
    *address = lookup->address;
    return EHostLookup::Found;
}
