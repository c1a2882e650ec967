// Fuzzes the raw-signal chart's loading of a file: any .bin file is shown or refused with
// the format's error in a message box; a refused file leaves nothing drawn, no loaded-file
// state and the chart usable, and nothing crashes.
#include "core/platform/MessageBox.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"

#include <QApplication>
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
    CWidgetRawDataSelector* selector = nullptr;
    CWidgetPERawData* chart = nullptr;
};

sFixture& Fixture()
{
    static sFixture* fixture = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_rawdata_widget";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        auto* f = new sFixture;
        f->path = f->dir.filePath(QStringLiteral("fuzz.bin"));
        SetMessageBoxPresenter([f](QObject*, unsigned, const QString&) {
            ++f->boxes;
            return IDOK;
        });
        f->selector = new CWidgetRawDataSelector;
        f->chart = new CWidgetPERawData(f->selector);
        f->chart->resize(800, 400);
        return f;
    }();
    return *fixture;
}

bool NothingDrawn(const CWidgetPERawData& chart)
{
    for (int curve = 0; curve < chart.Chart()->CurveCount(); ++curve)
        if (chart.Chart()->DrawnPoints(curve) != 0)
            return false;
    return chart.Chart()->LegendRowCount() == 0 && chart.Chart()->MarkerCount() == 0;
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
    const bool loaded = f.chart->LoadRawDataFile(f.path);
    if (loaded != f.chart->IsFromFile())
        std::abort();
    // A refused file says why, once, and shows nothing of itself.
    if (!loaded && (f.boxes != 1 || !NothingDrawn(*f.chart) || !f.chart->GetFileName().isEmpty()))
        std::abort();
    // What was shown goes away with the clear, as the user ends the import.
    f.chart->Clear();
    if (f.chart->IsFromFile() || !NothingDrawn(*f.chart))
        std::abort();
    return 0;
}
