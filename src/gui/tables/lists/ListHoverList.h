#pragma once
// What the panes of value lists and of plot definitions share: rows that carry lists of one
// type, a filter text, the current list (the one the screen shows), and the screen's settings.
#include "core/platform/AppEvent.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/ui/widgets/SparkHoverList.h"

#include <libxml/tree.h>

class CUSM;

template <class T>
class TListHoverList : public CSparkHoverList
{
public:
    using CSparkHoverList::CSparkHoverList;

    // Fills the rows for the frame's meter; keep leaves the lists as they are (a filter change).
    virtual void Rebuild(bool keep) = 0;
    void SetFilter(const QString& text)
    {
        m_filter = text;
        Rebuild(true);
    }
    QString GetFilter() const { return m_filter; }
    // The list of the selected row (none for no row or a header); it becomes the current list.
    T* GetSelectedList()
    {
        m_current = static_cast<T*>(GetItemData(GetCurSel()));
        return m_current;
    }
    T* GetCurrentList() const { return m_current; }
    // The selected list, kept in the screen's element of the window configuration.
    virtual void ReadSettings(const xmlNode* element) = 0;
    virtual void WriteSettings(xmlNode* element) const = 0;

    // The frame's current meter; never null while the site has a meter.
    CUSM* GetListUsm() const { return GetFrameUsm(this, false); }

    int FindRow(const T* list) const
    {
        for (int i = 0; list && i < GetItemCount(); ++i) {
            if (GetItemData(i) == list)
                return i;
        }
        return -1;
    }

protected:
    // Selects the list's row without telling the parent and scrolls it into view.
    void SelectRowOf(const T* list)
    {
        const int row = FindRow(list);
        SetCurSel(row, false);
        if (row >= 0)
            EnsureVisible(row);
    }
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
            OnLanguageChanged();
            return true;
        }
        return CSparkHoverList::event(e);
    }
    virtual void OnLanguageChanged() = 0;

    QString m_filter;
    T* m_current = nullptr;
};
