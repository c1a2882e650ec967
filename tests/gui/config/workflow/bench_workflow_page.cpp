// Benchmark, not a test: the user-interface time of a help page with 200 bound elements on
// a meter that reads the simulator: the binding pass (the scan's result turned into
// bindings, registrations and the one call that shows them) and the per-second refresh (the
// texts of every live binding and the call that shows them). The page itself works in the
// browser engine's own process; the round trips until the page shows the values are
// printed for information.
#include "ModbusTestSupport.h"
#include "core/config/workflow/WorkflowBindings.h"
#include "core/config/workflow/WorkflowPageScript.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/config/workflow/WorkflowHelpPane.h"
#include "gui/ui/browser/Browser.h"
#include "gui/ui/browser/BrowserEngine.h"
#include "support/BenchSimulator.h"
#include "support/BenchOnce.h"
#include "support/ExpertPass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int ELEMENTS = 200;
constexpr int PASSES = 20;
constexpr int REFRESHES = 100;
const char* const MACROS[] = {"VolumenStrom", "Vwk", "Vw", "Cm", "ProfilFaktor", "Symmetrie", "Druck", "TempC",
                              "C0", "C1", "C2", "C3", "G0", "G1", "G2", "G3", "AgcUp0", "AgcDown0", "VB_R1", "VB_R2"};
const char LETTERS[] = "WNEKw";

// The value below which the share of the samples lies.
double Percentile(std::vector<double> v, double share)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1))];
}

QVariant RunScript(CBrowser& browser, const QString& script)
{
    // Shared with the callback, which may come after a wait that gave up.
    auto result = std::make_shared<std::optional<QVariant>>();
    browser.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                  [result](const QVariant& v) { *result = v; });
    WaitUntil([result] { return result->has_value(); }, 60000);
    return result->value_or(QVariant());
}

// A page of 200 bound elements: display values of every letter, inputs and selects.
QString Page()
{
    QString body;
    for (int i = 0; i < ELEMENTS - 20; ++i)
        body += QStringLiteral("<span ReadFromUSM=\"%1:%2\">-</span> ")
                    .arg(QLatin1String(MACROS[i % std::size(MACROS)]))
                    .arg(QLatin1Char(LETTERS[(i / std::size(MACROS)) % 5]));
    body += QStringLiteral("<form action=\"WriteToUSM\">");
    for (int i = 0; i < 10; ++i)
        body += QStringLiteral("<input name=\"%1\"><select name=\"FlowUnit\"></select>").arg(QLatin1String(MACROS[i]));
    return QStringLiteral("<html><body>%1</form></body></html>").arg(body);
}

} // namespace

int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    CSimPeer sim;
    if (!StartBenchSimulator(dir.path(), sim))
        return 1;
    sUsmSettings settings;
    settings.ipAddress = QStringLiteral("127.0.0.1");
    settings.tcpPort = sim.Port();
    settings.ignoreSerialNumber = true;
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, QStringLiteral("B"), 0, 0, false);
    if (!WaitUntil([meter] {
            meter->GetValueStore()->Poll();
            return meter->GetVersionNumber() == 150;
        }, 60000)) {
        std::fprintf(stderr, "the meter was not identified\n");
        return 1;
    }
    const WorkflowMacroLookup lookup = [meter](const QString& macro) {
        return theApp.GetCatalogue().FindByMacro(meter, macro);
    };

    PrepareBrowserEngine({});
    CBrowser browser;
    PrepareWorkflowHelpPane(&browser);
    browser.resize(800, 600);
    browser.show();
    std::vector<double> passes, passRoundTrips, refreshes, refreshRoundTrips;
    CWorkflowBindings bindings(meter);
    for (int pass = 0; pass < bench::Setting(PASSES, 1); ++pass) {
        bool loaded = false;
        const auto connection = QObject::connect(&browser, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
        browser.WriteDocument(Page(), QUrl::fromLocalFile(dir.path() + '/'));
        WaitUntil([&] { return loaded; }, 60000);
        QObject::disconnect(connection);
        const QVariant scan = RunScript(browser, WorkflowScanCall());
        bindings.Release();
        QElapsedTimer timer;
        timer.start();
        browser.page()->runJavaScript(WorkflowApplyCall(bindings.Bind(PageScanFromResult(scan).candidates, lookup)),
                                      QWebEngineScript::ApplicationWorld);
        passes.push_back(timer.nsecsElapsed() / 1e6);
        RunScript(browser, QStringLiteral("1"));
        passRoundTrips.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("bound elements: %zu of %d\n", bindings.Bindings().size(), ELEMENTS);

    // The refresh once the registrations were read.
    WaitUntil([&] { return !bindings.Refresh().empty(); }, 60000);
    std::size_t updated = 0;
    for (int i = 0; i < bench::Setting(REFRESHES, 1); ++i) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<sPageUpdate> updates = bindings.Refresh();
        browser.page()->runJavaScript(WorkflowApplyCall(updates), QWebEngineScript::ApplicationWorld);
        refreshes.push_back(timer.nsecsElapsed() / 1e6);
        RunScript(browser, QStringLiteral("1"));
        refreshRoundTrips.push_back(timer.nsecsElapsed() / 1e6);
        updated = updates.size();
    }
    const QString shown =
        RunScript(browser, QStringLiteral("document.querySelector('[ReadFromUSM=\"Cm:W\"]').textContent")).toString();
    std::printf("binding pass, user-interface time: median %.2f ms, 95%% %.2f ms, max %.2f ms (target < 100 ms); "
                "until the page shows it: median %.2f ms\n",
                Percentile(passes, 0.5), Percentile(passes, 0.95), Percentile(passes, 1), Percentile(passRoundTrips, 0.5));
    std::printf("refresh of %zu live elements, user-interface time: median %.3f ms, 95%% %.3f ms, max %.3f ms "
                "(target < 5 ms); until the page shows it: median %.2f ms\n",
                updated, Percentile(refreshes, 0.5), Percentile(refreshes, 0.95), Percentile(refreshes, 1),
                Percentile(refreshRoundTrips, 0.5));
    std::printf("Cm on the page: %s\n", qPrintable(shown));
    bindings.Release();
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), meter);
    return 0;
}
