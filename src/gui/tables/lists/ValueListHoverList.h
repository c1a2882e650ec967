#pragma once
// What the value-group list and the value-list pane share: rows that carry value lists, a
// filter text, the current list (the one the screen shows), and the screen's settings.
#include "gui/ui/widgets/SparkHoverList.h"

#include <libxml/tree.h>

class CUSM;
struct sValueList;

class CValueListHoverList : public CSparkHoverList
{
    Q_OBJECT
public:
    using CSparkHoverList::CSparkHoverList;

    // Fills the rows for the frame's meter; keep leaves the lists as they are (a filter change).
    virtual void Rebuild(bool keep) = 0;
    void SetFilter(const QString& text);
    QString GetFilter() const { return m_filter; }
    // The list of the selected row (none for no row or a header); it becomes the current list.
    sValueList* GetSelectedList();
    sValueList* GetCurrentList() const { return m_current; }
    // The selected list, kept in the screen's element of the window configuration.
    virtual void ReadSettings(const xmlNode* element) = 0;
    virtual void WriteSettings(xmlNode* element) const = 0;

    // The frame's current meter; never null while the site has a meter.
    CUSM* GetListUsm() const;

    static constexpr char SELECTED_LIST[] = "selectedlist";

protected:
    int FindRow(const sValueList* list) const;
    // Selects the list's row without telling the parent and scrolls it into view.
    void SelectRowOf(const sValueList* list);
    bool event(QEvent* e) override;
    virtual void OnLanguageChanged() = 0;

    QString m_filter;
    sValueList* m_current = nullptr;
};
