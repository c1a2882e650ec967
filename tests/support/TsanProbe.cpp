// Races in our own code whose other side runs in the Qt event loop, as the Modbus worker and
// the windows would race: the thread sanitizer must report them even with the suppressions
// linked in. "loop": a counter written by a worker and by a slot. "copy": a buffer a worker
// writes while Qt copies it (a memcpy inside the uninstrumented library). "post": a counter
// a worker writes right after each post, which the window reads when it takes the event:
// leaving Qt's queue work out of a post leaves nothing of ours after it out. Built and
// registered only by the thread-sanitizer build, as tests that pass only when the sanitizer
// reports the race in this file.
#include "core/platform/ThreadHandOver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Deliberately without a lock.
int g_counter = 0;
char g_buffer[256];

class CReader : public QObject
{
public:
    int read = 0;
    bool event(QEvent* e) override
    {
        MarkTakenOver(e);
        if (e->type() != QEvent::User)
            return QObject::event(e);
        read += g_counter;
        return true;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const bool copy = argc > 1 && std::strcmp(argv[1], "copy") == 0;
    const bool post = argc > 1 && std::strcmp(argv[1], "post") == 0;
    CReader reader;
    std::atomic<bool> stop{false};
    std::thread worker([&stop, copy, post, &reader] {
        for (int i = 0; i < 100000 && !stop; ++i) {
            if (copy) {
                g_buffer[i % sizeof g_buffer] = static_cast<char>(i);
            } else if (post) {
                PostHandedOver(&reader, new QEvent(QEvent::User));
                ++g_counter;
            } else {
                ++g_counter;
            }
        }
    });
    QByteArray copied;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&copied, copy, post] {
        if (copy)
            copied = QByteArray(g_buffer, sizeof g_buffer);
        else if (!post)
            ++g_counter;
    });
    tick.start(0);
    QTimer::singleShot(200, &application, &QCoreApplication::quit);
    application.exec();
    stop = true;
    worker.join();
    return g_counter > 0 || !copied.isEmpty() || reader.read > 0 ? 0 : 1;
}
