#include "core/tables/plots/PlotListStore.h"

#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/tables/plots/PlotListIni.h"
#include "core/util/LangStrings.h"
#include "core/util/Xml.h"
#include "core/util/textids/WidgetsAxisTextIds.h"

#include <QSet>
#include <algorithm>

namespace {

struct sStore
{
    PlotListArray plots;
    int windows = 0;
    bool programPlotsLoaded = false;
    std::function<void()> savedHook;
};

sStore& Store()
{
    static sStore store;
    return store;
}

void Broadcast(unsigned message, const sPlotList* old = nullptr, const sPlotList* replacement = nullptr)
{
    if (AppCore())
        AppCore()->SendMessageToAllFrames(message, reinterpret_cast<std::uintptr_t>(old),
                                          reinterpret_cast<std::intptr_t>(replacement));
}

QString& RememberedName()
{
    static QString none;
    return AppCore() ? AppCore()->Settings().defaultPlot : none;
}

void CallSavedHook()
{
    if (Store().savedHook)
        Store().savedHook();
}

QString LoadProgramPlots()
{
    PlotListArray& plots = Store().plots;
    if (XmlNodeOwner root{XmlLoadFile(GetDefPlotPath(), nullptr, false)})
        ReadPlotListsXml(root.get(), plots, PLOT_PREDEFINED);
    int n = 0;
    if (XmlNodeOwner root{XmlLoadFile(GetUsrPlotPath(), nullptr, false)})
        n = ReadPlotListsXml(root.get(), plots, PLOT_USER);
    Store().programPlotsLoaded = true;
    // The older text file is converted once; it stays where it is.
    QString problems;
    if (n == 0 && ReadPlotListsIni(GetUsrPlotIniPath(), plots, &problems) > 0)
        SavePlotLists(PLOT_USER);
    CallSavedHook();
    return problems;
}

void FreeProgramPlots()
{
    std::erase_if(Store().plots, [](const auto& plot) { return plot->kind != PLOT_SITE; });
    Store().programPlotsLoaded = false;
}

} // namespace

const PlotListArray& GetPlotLists()
{
    return Store().plots;
}

QString AcquirePlotLists()
{
    if (Store().windows++ == 0)
        return LoadProgramPlots();
    return {};
}

void ReleasePlotLists()
{
    if (Store().windows > 0 && --Store().windows == 0)
        FreeProgramPlots();
}

int GetPlotListWindowCount()
{
    return Store().windows;
}

bool ReadSitePlotLists(const xmlNode* element, const QString&)
{
    PlotListArray& plots = Store().plots;
    QSet<QString> present;
    for (const auto& plot : plots) {
        if (plot->kind == PLOT_SITE)
            present.insert(plot->name);
    }
    PlotListArray read;
    int skipped = 0;
    ReadPlotListsXml(element, read, PLOT_SITE, &skipped);
    for (auto& plot : read) {
        if (!present.contains(plot->name))
            plots.push_back(std::move(plot));
    }
    return skipped == 0;
}

xmlNode* BuildPlotListsXml(int kind)
{
    return BuildPlotListsElement(Store().plots, kind);
}

xmlNode* BuildSitePlotListsXml()
{
    return BuildPlotListsXml(PLOT_SITE);
}

void ClearSitePlotLists()
{
    std::erase_if(Store().plots, [](const auto& plot) { return plot->kind == PLOT_SITE; });
}

void SavePlotLists(int kind)
{
    if (kind == PLOT_SITE) {
        if (AppCore())
            AppCore()->SaveSiteFile();
    } else if (kind == PLOT_USER && Store().programPlotsLoaded) {
        // Without its definitions loaded the user's file would be written empty.
        const QString path = GetUsrPlotPath();
        if (!XmlSaveFile(path, BuildPlotListsXml(PLOT_USER)))
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s: %s", LoadLangString(IDS_WRITE_ERROR), path);
    }
    CallSavedHook();
}

void ReplacePlotList(sPlotList* old, std::unique_ptr<sPlotList> replacement)
{
    sPlotList* added = replacement.get();
    if ((!old && !added) || IsPredefinedList(old))
        return;
    Broadcast(WM_APP_PLOT_REPLACED, old, added);
    if (old && FindRememberedPlotList(false) == old)
        RememberedName() = added ? added->name : QString();
    PlotListArray& plots = Store().plots;
    const int kind = old ? old->kind : added->kind;
    const auto slot = std::find_if(plots.begin(), plots.end(), [old](const auto& plot) { return plot.get() == old; });
    if (!old)
        plots.push_back(std::move(replacement));
    else if (slot != plots.end() && added)
        *slot = std::move(replacement);
    else if (slot != plots.end())
        plots.erase(slot);
    SavePlotLists(kind);
    Broadcast(WM_APP_PLOTS_CHANGED);
}

void RemoveUsmFromPlotLists(const CUSM* meter)
{
    PlotListArray& plots = Store().plots;
    for (auto it = plots.end(); it != plots.begin();) {
        --it;
        sPlotList& plot = **it;
        if (plot.scope != PLOT_SCOPE_CHOSEN)
            continue;
        std::erase_if(plot.curves, [meter](const CPlotEntry& c) { return c.which == FIXED_USM && c.meter == meter; });
        if (!plot.curves.empty())
            continue;
        // Windows let go of the definition before it is gone.
        Broadcast(WM_APP_PLOT_REPLACED, &plot, nullptr);
        it = plots.erase(it);
    }
}

void SetRememberedPlotTitle(const sPlotList* plot)
{
    RememberedName() = plot ? plot->name : QString();
}

sPlotList* FindRememberedPlotList(bool fallback)
{
    const PlotListArray& plots = Store().plots;
    const QString& name = RememberedName();
    for (const auto& plot : plots) {
        if (plot->name == name)
            return plot.get();
    }
    return fallback && !plots.empty() ? plots.front().get() : nullptr;
}

void SetPlotListsSavedHook(std::function<void()> hook)
{
    Store().savedHook = std::move(hook);
}

QString GetDefPlotPath()
{
    return AppCore() ? AppCore()->GetProgramDir() + QStringLiteral("/defplot.xml") : QString();
}

QString GetUsrPlotPath()
{
    return AppCore() ? AppCore()->GetSettingsDir() + QStringLiteral("/usrplot.xml") : QString();
}

QString GetUsrPlotIniPath()
{
    return AppCore() ? AppCore()->GetSettingsDir() + QStringLiteral("/usrplot.ini") : QString();
}
