// The Qt, font and GLib libraries are not built with the thread sanitizer, so what their
// own threads do (font database, offscreen platform, image conversion, the raster
// painter's thread pool, GLib's allocator under Qt's event loop) looks racy to it. Only
// reports whose top frame lies in such a library are left out (race_top). Their calls into
// the sanitizer's interceptors (memcpy, free, ...) stay watched: such a report's top frame is
// the interceptor, and a copy inside Qt of a buffer that our code writes meanwhile is a race
// of ours. The probe tests/support/TsanProbe.cpp must be reported, with Qt on the other side
// of the race or further down a stack.
#include <QCoreApplication>
#include <sanitizer/tsan_interface.h>

extern "C" const char* __tsan_default_suppressions()
{
    return "race_top:libQt6Core.so.6\n"
           "race_top:libQt6Gui.so.6\n"
           "race_top:libQt6Widgets.so.6\n"
           "race_top:libQt6Svg.so.6\n"
           "race_top:libfontconfig.so.1\n"
           "race_top:libfreetype.so.6\n"
           "race_top:libglib-2.0.so.0\n";
}

// Test programs that do not start the program's message hook take every event over the way
// the hook does, before any object's own filter reads it: what a worker posted through
// CPostTarget was marked as handed over there.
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
