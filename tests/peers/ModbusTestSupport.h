#pragma once
// What the Modbus tests share: a receiver of WM_APP_MODBUS_DONE, waiting with the event
// loop running, and the communication log as a list of texts.
#include "core/meter/modbus/ModbusMaster.h"
#include "core/platform/AppEvent.h"
#include "core/platform/PostTarget.h"
#include "core/util/CommLog.h"
#include "support/TestWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <functional>
#include <vector>

struct sDone
{
    std::uintptr_t wParam;
    std::intptr_t cookie;
};


inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = TEST_WAIT_MS)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

class CDoneCollector : public QObject
{
public:
    CDoneCollector() : m_target(this) {}
    PostHandle Handle() const { return m_target.handle(); }
    std::vector<sDone> done;

    bool WaitFor(std::size_t n, int timeoutMs = TEST_WAIT_MS)
    {
        return WaitUntil([&] { return done.size() >= n; }, timeoutMs);
    }

protected:
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) != WM_APP_MODBUS_DONE)
            return QObject::event(e);
        const auto* app = static_cast<const CAppEvent*>(e);
        done.push_back({app->wParam(), app->lParam()});
        return true;
    }

private:
    CPostTarget m_target;
};

inline QStringList CommLogTexts()
{
    std::lock_guard guard(CommLogMutex());
    QStringList texts;
    for (const sLog& e : CommLogEntries())
        texts << e.text;
    return texts;
}

inline bool LogHas(const QString& text)
{
    return CommLogTexts().contains(text);
}

inline bool WaitForLog(const QString& text, int timeoutMs = TEST_WAIT_MS)
{
    return WaitUntil([&] { return LogHas(text); }, timeoutMs);
}

// Short waits so that failing links fail fast in tests. Only for a test that waits for a
// failure: a busy machine can hold a good reply back for longer than these.
inline sMbTimeouts TestTimeouts()
{
    sMbTimeouts t;
    t.serialReadTotal = 300;
    t.tcpSendReceive = 400;
    t.sendFailurePause = 50;
    return t;
}

// Waits that no busy machine crosses, for tests whose replies must arrive: a reply that
// comes ends the wait at once, so they cost nothing while the meter answers. On a serial
// line, though, the reply to a single write looks like a converter's echo of the request,
// and the master waits this long for a reply behind it; and the drain after a failed
// exchange waits this long for silence: two seconds there.
inline sMbTimeouts PatientTimeouts()
{
    sMbTimeouts t = TestTimeouts();
    t.serialReadTotal = 2000;
    t.tcpSendReceive = 10000;
    return t;
}

inline sMbSettings TcpSettings(const QString& name, int port)
{
    sMbSettings s;
    s.name = name;
    s.tcp = true;
    s.ipAddress = QStringLiteral("127.0.0.1");
    s.tcpPort = port;
    return s;
}

inline sMbSettings RtuSettings(const QString& name, const QString& port)
{
    sMbSettings s;
    s.name = name;
    s.comPort = port;
    s.baudRate = 9600;
    s.frameFormat = QStringLiteral("8N1");
    return s;
}
