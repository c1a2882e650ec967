// A race in our own code whose other side runs in a slot of the Qt event loop, as the
// Modbus worker and the windows would race: the thread sanitizer must report it even with
// the suppressions linked in. Built and registered only by the thread-sanitizer build, as
// a test that passes only when the sanitizer reports the race in this file.
#include <QCoreApplication>
#include <QTimer>
#include <thread>

namespace {

int g_counter = 0; // deliberately without a lock

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    std::thread worker([] {
        for (int i = 0; i < 100000; ++i)
            ++g_counter;
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [] { ++g_counter; });
    tick.start(0);
    QTimer::singleShot(200, &application, &QCoreApplication::quit);
    application.exec();
    worker.join();
    return g_counter > 0 ? 0 : 1;
}
