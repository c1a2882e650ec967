// Test programs that do not start the program's message hook take every event over the way
// the hook does, before any object's own filter reads it: what a worker posted through
// CPostTarget was marked as handed over there.
#include <QCoreApplication>
#include <sanitizer/tsan_interface.h>

namespace {

class CTakeOverFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        __tsan_acquire(event);
        return false;
    }
};

void InstallTakeOverFilter()
{
    QCoreApplication::instance()->installEventFilter(new CTakeOverFilter(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallTakeOverFilter)
