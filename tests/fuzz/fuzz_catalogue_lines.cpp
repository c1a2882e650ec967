// Fuzzes the descrambler and the version and overlay line parsers with arbitrary file
// contents: no crash, no read past a buffer, whatever the bytes.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/Scramble.h"
#include "core/platform/MessageBox.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silent = [] {
        SetMessageBoxPresenter([](QObject*, unsigned, const QString&) { return IDOK; });
        return true;
    }();
    (void)silent;
    // The first byte picks the file kind, the rest is the file as stored (scrambled).
    if (size < 1)
        return 0;
    const int kind = data[0] % 4;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    DescrambleVersionFile(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()), kCatalogueKey);
    CMatrixCatalogue catalogue;
    auto* version = new CUSMWerte(100, QStringLiteral("USM_100.tvq"));
    version->versionBit = 1;
    catalogue.versions.push_back(version);
    if (kind == 0) {
        catalogue.ParseVersionText(version, bytes);
        return 0;
    }
    // Overlays need a version to apply to: a small valid one.
    QByteArray base = "CTSv1\n1000;A-1;C;Flow;2;Float;;A;m/s;%.2f;;;;;Fluss;Flow;;;-\n"
                      "1002;A-2;C;Mode;1;Menue;;N;;{Aus|Ein};{Off|On};;;;Modus;Mode;;;-\n";
    if (!catalogue.ParseVersionText(version, base))
        return 0;
    catalogue.ParseOverlayText(version, LANG_RU + kind - 1, QStringLiteral("USM_100_xx.tvq"), bytes);
    return 0;
}
