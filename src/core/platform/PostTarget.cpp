#include "core/platform/PostTarget.h"
#include "core/platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QEvent>
#include <mutex>
#include <unordered_map>

namespace {

struct sRegistry
{
    std::mutex lock;
    std::unordered_map<PostHandle, QObject*> receivers;
    PostHandle next = 1;
};

sRegistry& Registry()
{
    static sRegistry registry;
    return registry;
}

} // namespace

CPostTarget::CPostTarget(QObject* receiver)
{
    sRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    m_handle = r.next++;
    r.receivers.emplace(m_handle, receiver);
}

CPostTarget::~CPostTarget()
{
    sRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    r.receivers.erase(m_handle);
}

bool CPostTarget::Post(PostHandle handle, QEvent* event)
{
    sRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    const auto it = r.receivers.find(handle);
    if (handle == 0 || it == r.receivers.end()) {
        delete event;
        return false;
    }
    // postEvent only queues; the receiver cannot be destroyed while we hold the lock,
    // and Qt drops queued events of an object that is deleted later.
    PostHandedOver(it->second, event);
    return true;
}
