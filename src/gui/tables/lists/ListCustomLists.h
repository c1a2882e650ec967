#pragma once
// The value-list pane of the custom-lists screen: every value list that has a value for the
// frame's meter, the universal ones first and the site's lists of chosen meters after them,
// with icons for lists over several meters and for predefined lists. Its context menu and
// the screen's buttons add, edit and delete user and site lists. The first pane loads the
// shared lists and the last one lets them go.
#include "gui/tables/lists/ValueListHoverList.h"

class CListCustomLists : public CValueListHoverList
{
    Q_OBJECT
public:
    static constexpr int ID_DELETE = 3745;
    static constexpr int ID_EDIT = 3746;
    static constexpr int kIconWidth = 21;
    static constexpr int kIconGap = 5;

    explicit CListCustomLists(QWidget* parent = nullptr);
    ~CListCustomLists() override;

    void Rebuild(bool keep) override;
    void ReadSettings(const xmlNode* element) override;
    void WriteSettings(xmlNode* element) const override;

    // Without a list: asks for the kind of a new list and edits it; with one: edits it.
    void AddOrEditList(sValueList* list);
    // Asks, then deletes the selected row's list.
    void DeleteSelectedList();
    // A command of the context menu for the list of a row.
    void OnContextCommand(int row, int command);
    // The current list lets go of a list that is replaced (or deleted, new null).
    void OnListReplaced(const sValueList* old, sValueList* replacement);

    void DrawItem(QPainter& painter, int index, const QRect& rect) override;
    bool IsHeaderItem(int index) const override;

    // The smallest "Benutzerdefinierte Liste %d" that no list is titled.
    static QString NewListTitle();

protected:
    void OnLanguageChanged() override;
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void AskDelete(sValueList* list);
};

// The pane-width state of every list pane: the most icons of a list and the widest title.
void ComputeValueListWidths();
// The pane's width: scroll bar, icons, widest title and a margin.
int GetValueListPaneWidth();
