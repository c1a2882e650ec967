/*
 * Runs the adding and editing of plot definitions and shows the problems met while loading them.
 * AddOrEdit takes an existing definition or null; null first asks for the scope and builds a
 * temporary definition, which then goes through the same editor. Nothing is stored here before the
 * editor's store step passes its result to Store.
 */
#include "gui/tables/plots/ListPlots.h"

#include "core/platform/MessageBox.h"
#include "gui/tables/plots/DlgAddPlot.h"
#include "gui/tables/plots/DlgEditPlot.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/report/ReportWnd.h"

#include <QPointer>

namespace {

// The conversion's problem report, in dialog units.
constexpr int REPORT_WIDTH = 400, REPORT_HEIGHT = 100;

} // namespace

CListPlots::CListPlots(QWidget* parent) : TDefinitionPane(parent)
{
    SetPlotListsSavedHook(ComputePlotListWidths);
    ReportLoadProblems(this, TakeLoadProblems());
}

void CListPlots::ReportLoadProblems(QWidget* owner, const QString& problems)
{
    if (problems.isEmpty())
        return;
    // The report runs its own loop: not while the frame around its owner is being built.
    RunWhenNotHeld([owner = QPointer<QWidget>(owner), problems] {
        CReportWnd report;
        // The owner may be gone by the time this runs; its QPointer is then null and the report is
        // dropped.
        if (owner && report.Open(owner, true, REPORT_WIDTH, REPORT_HEIGHT)) {
            report.Write(problems);
            report.DoModal();
        }
    });
}

bool CListPlots::IsListed(sPlotList& plot, CUSM* meter, bool)
{
    return plot.IsShownForUsm(meter, m_filter);
}

void CListPlots::AddOrEdit(sPlotList* plot)
{
    if (IsPredefinedList(plot))
        return;
    std::unique_ptr<sPlotList> added;
    if (!plot) {
        CDlgAddPlot dialog(parentWidget());
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        added = std::make_unique<sPlotList>();
        added->scope = dialog.GetScope();
        // The chosen scope makes a site definition, any other scope a user definition.
        added->kind = added->scope == PLOT_SCOPE_CHOSEN ? PLOT_SITE : PLOT_USER;
        added->title = NewPlotName();
        plot = added.get();
    }
    const bool chosenMeters = plot->scope == PLOT_SCOPE_CHOSEN;
    CDlgEditPlot editor(this, chosenMeters ? CDlgEditPlot::IDD_CHOSEN_METERS : CDlgEditPlot::IDD_VERSION,
                        chosenMeters, plot);
    // The step captures locals by reference, which holds because RunModal returns before they go
    // out of scope. The second argument tells Store whether the plot is the temporary one made
    // above.
    editor.SetStoreStep([&] { return Store(plot, added != nullptr, editor.TakeResult()); });
    RunModal(editor);
}
