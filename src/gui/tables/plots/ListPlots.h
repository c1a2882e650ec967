#pragma once
// The plot pane of the plots screen: every plot definition, as the definitions pane shows
// them (no screen sets a filter, so every definition is listed). Its context menu and the
// screen's buttons add, edit and delete user and site definitions.
#include "core/tables/plots/PlotListStore.h"
#include "core/util/textids/PlotsTextIds.h"
#include "gui/tables/lists/DefinitionPane.h"

struct sPlotListPaneTraits
{
    using List = sPlotList;
    static constexpr unsigned REPLACED = WM_APP_PLOT_REPLACED;
    static constexpr unsigned CHANGED = WM_APP_PLOTS_CHANGED;
    static constexpr int CHOSEN_SCOPE = PLOT_SCOPE_CHOSEN;
    static constexpr char SELECTED[] = "selectedplot";
    static constexpr unsigned NEW_TITLE = IDS_USER_PLOT_NAME;
    static constexpr unsigned DELETE_QUESTION = IDS_DELETE_PLOT_QUESTION;

    static const PlotListArray& All() { return GetPlotLists(); }
    static bool Replace(sPlotList* old, std::unique_ptr<sPlotList> replacement)
    {
        return ReplacePlotList(old, std::move(replacement));
    }
    static sPlotList* FindRemembered() { return FindRememberedPlotList(false); }
    static QString Acquire() { return AcquirePlotLists(); }
    static void Release() { ReleasePlotLists(); }
};

class CListPlots : public TDefinitionPane<sPlotListPaneTraits>
{
    Q_OBJECT
public:
    static constexpr const char* SELECTED_PLOT = sPlotListPaneTraits::SELECTED;

    explicit CListPlots(QWidget* parent = nullptr);

    sPlotList* GetCurrentPlot() const { return GetCurrentList(); }
    // Without a definition: asks for the meters of a new one and edits it; with one: edits it.
    void AddOrEditPlot(sPlotList* plot) { AddOrEdit(plot); }
    void AddOrEdit(sPlotList* plot) override;
    // Asks, then deletes the selected row's definition.
    void DeleteSelectedPlot() { DeleteSelected(); }

    // The smallest "Benutzerdefinierter Plot %d" that no definition is named.
    static QString NewPlotName() { return NewTitle(); }
    // The report of a conversion of the older plot file (from the store's first loading),
    // shown over the owner once the frame around it stands; nothing for an empty report.
    static void ReportLoadProblems(QWidget* owner, const QString& problems);

protected:
    bool IsListed(sPlotList& plot, CUSM* meter, bool keep) override;
};

// The pane-width state of every plot pane: the most icons of a definition and the widest name.
inline void ComputePlotListWidths() { CListPlots::ComputeWidths(); }
// The pane's width: scroll bar, icons, widest name and a margin.
inline int GetPlotListPaneWidth() { return CListPlots::PaneWidth(); }
