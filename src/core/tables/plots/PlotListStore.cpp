/*
 * Binds the plot definitions to the shared TDefinitionStore template and puts plain functions in
 * front of it. sPlotListTraits tells the template what is special about plots: the list type, the
 * window messages, the XML and ini readers, the XML writer, the file paths and the setting for the
 * remembered title. Each public list function forwards to the matching static member of
 * PlotListStore, so there is no second copy of the state here. The three path functions at the end
 * serve both the traits and outside callers.
 */
#include "core/tables/plots/PlotListStore.h"

#include "core/app/OwnFiles.h"
#include "core/platform/AppEvent.h"
#include "core/tables/lists/DefinitionStore.h"
#include "core/tables/plots/PlotListIni.h"

namespace {

// The names and signatures here are what TDefinitionStore is instantiated with, so a renamed or
// retyped member has to change together with the template.
struct sPlotListTraits
{
    using List = sPlotList;
    static constexpr unsigned REPLACED = WM_APP_PLOT_REPLACED;
    static constexpr unsigned CHANGED = WM_APP_PLOTS_CHANGED;
    static constexpr int CHOSEN_SCOPE = PLOT_SCOPE_CHOSEN;

    // Hands out the curves by reference, so a change made through it alters the definition itself.
    static std::vector<CPlotEntry>& Entries(sPlotList& plot) { return plot.curves; }
    static int Read(const xmlNode* root, PlotListArray& target, int kind, int* skipped)
    {
        return ReadPlotListsXml(root, target, kind, skipped);
    }
    static xmlNode* Build(const PlotListArray& plots, int kind) { return BuildPlotListsElement(plots, kind); }
    static constexpr const char* ROOT = PLOT_LISTS_ROOT;
    static constexpr const char* TITLE_ATTRIBUTE = PLOT_LIST_TITLE_ATTRIBUTE;
    static std::optional<QString> TitleOf(const xmlNode* node) { return PlotListElementTitle(node); }
    static int ReadIni(const QString& path, PlotListArray& target, QString* problems)
    {
        return ReadPlotListsIni(path, target, problems);
    }
    static QString DefPath() { return GetDefPlotPath(); }
    static QString UsrPath() { return GetUsrPlotPath(); }
    static QString IniPath() { return GetUsrPlotIniPath(); }
    // Points into the live settings, so a write through it changes the setting itself; null while
    // there is no application core.
    static QString* Remembered() { return AppCore() ? &AppCore()->Settings().defaultPlot : nullptr; }
};

using PlotListStore = TDefinitionStore<sPlotListTraits>;

} // namespace

const PlotListArray& GetPlotLists() { return PlotListStore::All(); }

QString AcquirePlotLists() { return PlotListStore::Acquire(); }

void ReleasePlotLists() { PlotListStore::Release(); }

int GetPlotListWindowCount() { return PlotListStore::WindowCount(); }

bool ReadSitePlotLists(const xmlNode* element, const QString&) { return PlotListStore::ReadSite(element); }

xmlNode* BuildPlotListsXml(int kind) { return PlotListStore::Build(kind); }

xmlNode* BuildSitePlotListsXml() { return PlotListStore::Build(PLOT_SITE); }

void ClearSitePlotLists() { PlotListStore::ClearSite(); }

void SavePlotLists(int kind) { PlotListStore::Save(kind); }

// Takes over the replacement: after the call the caller's pointer is empty and must not be used to
// reach the definition.
bool ReplacePlotList(sPlotList* old, std::unique_ptr<sPlotList> replacement)
{
    return PlotListStore::Replace(old, std::move(replacement));
}

void RemoveUsmFromPlotLists(const CUSM* meter) { PlotListStore::RemoveUsm(meter); }

void SetRememberedPlotTitle(const sPlotList* plot) { PlotListStore::SetRemembered(plot); }

sPlotList* FindRememberedPlotList(bool fallback) { return PlotListStore::FindRemembered(fallback); }

void SetPlotListsSavedHook(std::function<void()> hook) { PlotListStore::SetSavedHook(std::move(hook)); }

QString GetDefPlotPath()
{
    // Predefined plots lie in the program directory, the user's in the settings directory. Without
    // an application core all three path functions return an empty string.
    return AppCore() ? AppCore()->GetProgramDir() + QStringLiteral("/defplot.xml") : QString();
}

QString GetUsrPlotPath()
{
    return AppCore() ? AppCore()->GetSettingsDir() + u'/' + QString::fromUtf16(PLOTS_FILE) : QString();
}

QString GetUsrPlotIniPath()
{
    return AppCore() ? AppCore()->GetSettingsDir() + u'/' + QString::fromUtf16(PLOTS_OLD_FILE) : QString();
}
