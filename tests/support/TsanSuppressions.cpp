// The Qt, font and GLib libraries are not built with the thread sanitizer, so what their
// own threads do (font database, offscreen platform, image conversion, the raster
// painter's thread pool, GLib's allocator under Qt's event loop) looks racy to it. Only
// reports whose top frame lies in such a library are left out (race_top), and calls from
// them into the sanitizer's interceptors (free, memcpy, ...) are not watched
// (called_from_lib). A race with one side in our code stays reported even when Qt is on
// the other side or further down a stack: the probe tests/support/TsanProbe.cpp must be
// reported.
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
           "race_top:libglib-2.0.so.0\n"
           "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n"
           "called_from_lib:libQt6Svg.so.6\n"
           "called_from_lib:libfontconfig.so.1\n"
           "called_from_lib:libfreetype.so.6\n"
           "called_from_lib:libglib-2.0.so.0\n";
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
