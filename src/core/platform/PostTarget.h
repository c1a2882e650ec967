#pragma once
// Worker threads never hold widget pointers. A receiver owns a CPostTarget; requests carry
// its handle, and posting through a handle whose receiver is gone does nothing.
#include <QObject>
#include <cstdint>

class QEvent;

using PostHandle = std::uint64_t; // 0 means "no receiver"

class CPostTarget
{
public:
    explicit CPostTarget(QObject* receiver);
    ~CPostTarget();
    CPostTarget(const CPostTarget&) = delete;
    CPostTarget& operator=(const CPostTarget&) = delete;

    PostHandle handle() const { return m_handle; }

    // Posts the event to the receiver of the handle; takes ownership of the event either
    // way. Returns false when the receiver no longer exists. Callable from any thread.
    static bool Post(PostHandle handle, QEvent* event);

private:
    PostHandle m_handle;
};
