// The Qt libraries are not built with the thread sanitizer, so the threads Qt starts on its
// own (font database, offscreen platform, image conversion) look racy to it.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so.6\n"
           "race:libQt6Gui.so.6\n"
           "race:libQt6Widgets.so.6\n"
           "race:libQt6Svg.so.6\n"
           "race:libfontconfig.so.1\n"
           "race:libfreetype.so.6\n";
}
