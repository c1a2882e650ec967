// A leak of our own code through the font library must still be reported, while what the
// library keeps to the end is not: the probe fills Qt's font database and finds a font file
// as the PDF writers do (the library's own configuration and caches), then asks the library
// for a pattern and forgets it. Built and registered only by the address-sanitizer build,
// with the tests' leak options, as a test that passes only when that pattern is reported.
#include "core/pdf/PdfFontFile.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <fontconfig/fontconfig.h>

namespace {

// Out of line, so that the report's stack goes from the library into this file.
[[gnu::noinline]] void ForgetAPattern()
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    std::printf("forgotten pattern %p\n", static_cast<void*>(pattern));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    std::printf("%lld font families\n", static_cast<long long>(QFontDatabase::families().size()));
    std::printf("font file %s\n", FindFontFile(QStringLiteral("Arial"), false).path.constData());
    ForgetAPattern();
    return 0;
}
