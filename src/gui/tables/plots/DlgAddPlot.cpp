/*
 * Hands CDlgAddScope the caption, the size and the three choices for a plot, listed in the order
 * of the scope numbers.
 */
#include "gui/tables/plots/DlgAddPlot.h"

#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/PlotsTextIds.h"

namespace {

constexpr QSize ADD_PLOT_SIZE_DLU(245, 140);

} // namespace

CDlgAddPlot::CDlgAddPlot(QWidget* parent)
    : CDlgAddScope(IDD, IDS_ADD_PLOT_CAPTION,
                   {{IDC_SELECTED, IDS_ADD_LIST_SELECTED}, {IDC_ALL, IDS_ADD_LIST_ALL}, {IDC_CHOSEN, IDS_ADD_LIST_CHOSEN}},
                   ADD_PLOT_SIZE_DLU, parent)
{
    OnInitDialog();
}
