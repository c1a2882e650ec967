// Fuzzes the raw-signal chart's loading of a file, which the chart only draws: any .bin
// file is shown or refused with the format's error in a message box; a refused file leaves
// nothing shown and no loaded-file state; a shown file shows both directions of each of
// its paths within the common length; clearing leaves nothing; nothing crashes.
#include "core/platform/MessageBox.h"
#include "core/widgets/rawsignal/RawSignalSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct sFixture
{
    QTemporaryDir dir;
    QString path;
    int boxes = 0;
    CRawSignalSet set;
};

sFixture& Fixture()
{
    static sFixture* fixture = [] {
        auto* f = new sFixture;
        f->path = f->dir.filePath(QStringLiteral("fuzz.bin"));
        SetMessageBoxPresenter([f](QObject*, unsigned, const QString&) {
            ++f->boxes;
            return IDOK;
        });
        return f;
    }();
    return *fixture;
}

bool NothingShown(const CRawSignalSet& set)
{
    return !set.HasShownData() && set.ShownPaths().empty() && set.LegendRows(0).empty() && set.TriggerMarkers().empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sFixture& f = Fixture();
    {
        QFile file(f.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    f.boxes = 0;
    std::array<bool, RAW_PATHS> loaded{};
    const bool shown = f.set.LoadFile(f.path, RAW_PATHS, loaded);
    if (shown != f.set.IsFromFile())
        std::abort();
    if (!shown) {
        // A refused file says why, once, and shows nothing of itself.
        if (f.boxes != 1 || !NothingShown(f.set) || !f.set.GetFileName().isEmpty())
            std::abort();
    } else {
        if (f.boxes != 0 || f.set.GetFileName() != f.path)
            std::abort();
        std::size_t curves = 0;
        for (int path = 0; path < RAW_PATHS; ++path) {
            const CRaw& raw = f.set.Path(path);
            if (raw.hasData != loaded[static_cast<std::size_t>(path)] || raw.shown[0] != raw.hasData ||
                raw.shown[1] != raw.hasData || raw.sampleCount > f.set.GetCommonLength())
                std::abort();
            curves += raw.hasData ? 2 : 0;
        }
        if (f.set.LegendRows(0).size() != curves || f.set.TriggerMarkers().size() > curves)
            std::abort();
    }
    // What was shown goes away with the clear, as the user ends the import.
    f.set.ClearAll();
    if (f.set.IsFromFile() || !NothingShown(f.set))
        std::abort();
    return 0;
}
