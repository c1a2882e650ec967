#pragma once
// The pane of value lists or of plot definitions, as the "Listen" and "Plots" screens show
// it: every definition of the store that is listed for the frame's meter, the universal ones
// first and the site's definitions of chosen meters after them, with icons for definitions
// over several meters and for predefined ones, a context menu to edit and delete user and
// site definitions, and the selection kept in the window settings. The first pane loads the
// shared definitions and the last one lets them go (the store's Acquire and Release).
// Traits name the store and the texts:
//   List, All(), Replace(old, new), FindRemembered(), Acquire(), Release(),
//   REPLACED, CHANGED (the store's messages), CHOSEN_SCOPE, SELECTED (settings element),
//   NEW_TITLE ("... %d"), DELETE_QUESTION ("... %s ...").
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Xml.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/tables/lists/ListHoverList.h"
#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

template <class Traits>
class TDefinitionPane : public TListHoverList<typename Traits::List>
{
public:
    using List = typename Traits::List;
    static constexpr int ID_DELETE = 3745;
    static constexpr int ID_EDIT = 3746;
    static constexpr int kIconWidth = 21;
    static constexpr int kIconGap = 5;

    explicit TDefinitionPane(QWidget* parent) : TListHoverList<List>(parent)
    {
        m_problems = Traits::Acquire();
        ComputeWidths();
    }
    ~TDefinitionPane() override { Traits::Release(); }

    void Rebuild(bool keep) override
    {
        const auto& all = Traits::All();
        // Only definitions of the store can be current (a pane outside a frame hears no broadcast).
        if (std::none_of(all.begin(), all.end(), [this](const auto& list) { return list.get() == this->m_current; }))
            this->m_current = nullptr;
        const QString title = this->m_current ? this->m_current->title : QString();
        this->DeleteAllItems();
        this->SetCurSel(-1, false);
        CUSM* meter = this->GetListUsm();
        std::vector<List*> siteSpecific;
        bool universalHeader = false;
        for (const auto& item : all) {
            List* list = item.get();
            if (!IsListed(*list, meter, keep))
                continue;
            if (list->scope == Traits::CHOSEN_SCOPE) {
                siteSpecific.push_back(list);
                continue;
            }
            if (!universalHeader) {
                this->InsertItem(this->GetItemCount(), LoadLangString(IDS_LISTS_UNIVERSAL));
                universalHeader = true;
            }
            this->SetItemData(this->InsertItem(this->GetItemCount(), list->GetTitle()), list);
        }
        if (!siteSpecific.empty()) {
            this->InsertItem(this->GetItemCount(), QString());
            this->InsertItem(this->GetItemCount(), LoadLangString(IDS_LISTS_SITE_SPECIFIC));
            for (List* list : siteSpecific)
                this->SetItemData(this->InsertItem(this->GetItemCount(), list->GetTitle()), list);
        }
        this->SetContentWidth(this->GetMaxItemWidth() + Widths().icons * kIconWidth);
        this->UpdateScrollBars();

        // The current definition, or the one that replaced it under the same title.
        if (this->m_current) {
            const auto same = std::find_if(all.begin(), all.end(), [&](const auto& list) { return list->title == title; });
            this->m_current = same != all.end() ? same->get() : nullptr;
        }
        if (this->m_current) {
            this->SelectRowOf(this->m_current);
            return;
        }
        if (keep)
            return;
        int row = this->FindRow(Traits::FindRemembered());
        for (int i = 0; row < 0 && i < this->GetItemCount(); ++i) {
            if (!IsHeaderItem(i))
                row = i;
        }
        this->SetCurSel(row, false);
        if (row >= 0)
            this->EnsureVisible(row);
    }

    void ReadSettings(const xmlNode* element) override
    {
        QString title;
        if (!XmlGetChildText(element, Traits::SELECTED, title) || title.isEmpty())
            return;
        for (const auto& list : Traits::All()) {
            if (list->title != title)
                continue;
            const int row = this->FindRow(list.get());
            if (row < 0)
                return;
            this->m_current = list.get();
            this->SetCurSel(row, true);
            this->EnsureVisible(row);
            return;
        }
    }

    void WriteSettings(xmlNode* element) const override
    {
        // Without a current definition there is nothing to select again.
        if (this->m_current)
            XmlAddChildText(element, Traits::SELECTED, this->m_current->title);
    }

    // A command of the context menu for the definition of a row.
    void OnContextCommand(int row, int command)
    {
        auto* list = static_cast<List*>(this->GetItemData(row));
        if (!list || IsPredefinedList(list))
            return;
        if (command == ID_EDIT)
            AddOrEdit(list);
        else if (command == ID_DELETE)
            AskDelete(list);
    }
    // The current definition lets go of one that is replaced (or deleted, new null).
    void OnReplaced(const List* old, List* replacement)
    {
        if (old && old == this->m_current)
            this->m_current = replacement;
    }

    void DrawItem(QPainter& painter, int index, const QRect& rect) override
    {
        CSparkHoverList::DrawItem(painter, index, rect);
        const auto* list = static_cast<const List*>(this->GetItemData(index));
        if (!list)
            return;
        // Both icons stand at the same place: a predefined definition over several meters
        // shows the predefined icon over the meters icon.
        const int x = rect.left() + this->GetMaxItemWidth() + kIconGap;
        for (int png : {IDP_SEVERAL_METERS, IDP_PREDEFINED}) {
            const bool shown = png == IDP_SEVERAL_METERS ? list->HasSeveralUsms() : IsPredefinedList(list);
            if (shown)
                DrawPng(painter, x, rect.top() + (rect.height() - GetPngSize(png).height()) / 2, png);
        }
    }
    bool IsHeaderItem(int index) const override { return this->GetItemData(index) == nullptr; }

    // Without a definition: asks for a new one and edits it; with one: edits it.
    virtual void AddOrEdit(List* list) = 0;

    // The smallest "... %d" that no definition is titled.
    static QString NewTitle()
    {
        const QString format = LoadLangString(Traits::NEW_TITLE);
        const auto& all = Traits::All();
        for (int n = 1;; ++n) {
            const QString title = Sprintf(format, n);
            if (std::none_of(all.begin(), all.end(), [&](const auto& list) { return list->title == title; }))
                return title;
        }
    }

    // The pane-width state of every pane of this kind: the most icons of a definition and
    // the widest title; the pane's width: scroll bar, icons, widest title and a margin.
    static void ComputeWidths()
    {
        sWidths widths;
        for (const auto& list : Traits::All()) {
            const int icons = (IsPredefinedList(list.get()) ? 1 : 0) + (list->HasSeveralUsms() ? 1 : 0);
            widths.icons = std::max(widths.icons, icons);
            widths.widestTitle = std::max(widths.widestTitle, MeasureText(list->GetTitle(), TITLE_STYLE).width());
        }
        Widths() = widths;
    }
    static int PaneWidth()
    {
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + Widths().icons * kIconWidth +
               Widths().widestTitle + PANE_MARGIN;
    }

protected:
    // Whether the definition has a row for the meter (keep: a rebuild for a filter change).
    virtual bool IsListed(List& list, CUSM* meter, bool keep) = 0;

    // Asks, then deletes the selected row's definition.
    void DeleteSelected()
    {
        auto* list = static_cast<List*>(this->GetItemData(this->GetCurSel()));
        if (list && !IsPredefinedList(list))
            AskDelete(list);
    }

    // What an edit hands back: an edited definition is replaced (deleted for none); a new
    // one joins the store and its row is selected. False when the save failed (and was
    // shown): the store is as it was.
    bool Store(List* edited, bool isNew, std::unique_ptr<List> result)
    {
        if (!isNew)
            return Traits::Replace(edited, std::move(result));
        if (!result)
            return true;
        List* shown = result.get();
        if (!Traits::Replace(nullptr, std::move(result)))
            return false;
        const int row = this->FindRow(shown);
        if (row >= 0) {
            this->SetCurSel(row, true);
            this->EnsureVisible(row);
        }
        return true;
    }

    // The problems of the store's one-time conversion, for the first pane to show.
    QString TakeLoadProblems() { return std::exchange(m_problems, QString()); }

    void OnLanguageChanged() override
    {
        ComputeWidths();
        if (this->GetItemCount() > 0)
            Rebuild(false);
    }

    bool event(QEvent* e) override
    {
        const unsigned message = CAppEvent::MessageOf(e);
        if (message == Traits::REPLACED) {
            const auto* app = static_cast<CAppEvent*>(e);
            OnReplaced(reinterpret_cast<const List*>(app->wParam()), reinterpret_cast<List*>(app->lParam()));
            return true;
        }
        if (message == Traits::CHANGED) {
            // The screen rebuilds the pane; the widths follow every saved change.
            ComputeWidths();
            return true;
        }
        return TListHoverList<List>::event(e);
    }

    void contextMenuEvent(QContextMenuEvent* e) override
    {
        const int row = this->HitTest(e->pos());
        const auto* list = static_cast<const List*>(this->GetItemData(row));
        if (!list || IsPredefinedList(list))
            return;
        QMenu menu(this);
        QAction* edit = menu.addAction(LoadLangString(IDS_LIST_EDIT));
        QAction* remove = menu.addAction(LoadLangString(IDS_LIST_DELETE));
        const QAction* chosen = menu.exec(e->globalPos());
        if (chosen)
            OnContextCommand(row, chosen == edit ? ID_EDIT : (chosen == remove ? ID_DELETE : 0));
    }

private:
    static constexpr int TITLE_STYLE = 1;
    static constexpr int PANE_MARGIN = 10;

    struct sWidths
    {
        int icons = 0;
        int widestTitle = 0;
    };
    static sWidths& Widths()
    {
        static sWidths widths;
        return widths;
    }

    void AskDelete(List* list)
    {
        if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, LoadLangString(Traits::DELETE_QUESTION),
                              list->GetTitle()) == IDYES)
            Traits::Replace(list, nullptr);
    }

    QString m_problems;
};
