#pragma once
// The plot pane of the plots screen: every plot definition, the universal ones first and
// the site's definitions of chosen meters after them, with icons for definitions over
// several meters and for predefined ones. Its context menu and the screen's buttons add,
// edit and delete user and site definitions. The first pane loads the shared definitions
// and the last one lets them go.
#include "gui/ui/widgets/SparkHoverList.h"

#include <libxml/tree.h>

class CUSM;
struct sPlotList;

class CListPlots : public CSparkHoverList
{
    Q_OBJECT
public:
    static constexpr int ID_DELETE = 3745;
    static constexpr int ID_EDIT = 3746;
    static constexpr int kIconWidth = 21;
    static constexpr int kIconGap = 5;
    static constexpr char SELECTED_PLOT[] = "selectedplot";

    explicit CListPlots(QWidget* parent = nullptr);
    ~CListPlots() override;

    // Fills the rows; keep leaves the selection alone when no definition is current.
    void Rebuild(bool keep);
    // The definition of the selected row (none for no row or a header); it becomes current.
    sPlotList* GetSelectedList();
    sPlotList* GetCurrentPlot() const { return m_current; }
    void ReadSettings(const xmlNode* element);
    void WriteSettings(xmlNode* element) const;

    // Without a definition: asks for the meters of a new one and edits it; with one: edits it.
    void AddOrEditPlot(sPlotList* plot);
    // Asks, then deletes the selected row's definition.
    void DeleteSelectedPlot();
    // A command of the context menu for the definition of a row.
    void OnContextCommand(int row, int command);
    // The current definition lets go of one that is replaced (or deleted, new null).
    void OnPlotReplaced(const sPlotList* old, sPlotList* replacement);
    int FindRow(const sPlotList* plot) const;

    void DrawItem(QPainter& painter, int index, const QRect& rect) override;
    bool IsHeaderItem(int index) const override;

    // The smallest "Benutzerdefinierter Plot %d" that no definition is named.
    static QString NewPlotName();

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void AskDelete(sPlotList* plot);
    void SelectRowOf(const sPlotList* plot);
    void OnLanguageChanged();

    sPlotList* m_current = nullptr;
    QString m_filter; // no screen sets it: every definition is listed
};

// The pane-width state of every plot pane: the most icons of a definition and the widest name.
void ComputePlotListWidths();
// The pane's width: scroll bar, icons, widest name and a margin.
int GetPlotListPaneWidth();
