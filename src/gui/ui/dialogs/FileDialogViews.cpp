#include "gui/ui/dialogs/FileDialogViews.h"

#include <QAbstractItemDelegate>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <algorithm>

namespace {

// The view's own delegate, each item no wider than the view: the delegate then elides it.
class CWithinViewDelegate final : public QAbstractItemDelegate
{
public:
    explicit CWithinViewDelegate(QAbstractItemView* view)
        : QAbstractItemDelegate(view), m_view(view), m_own(view->itemDelegate())
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_own->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize hint = m_own->sizeHint(option, index);
        hint.setWidth(std::min(hint.width(), m_view->viewport()->width()));
        return hint;
    }

private:
    QAbstractItemView* m_view;
    QAbstractItemDelegate* m_own; // the view's child still
};

} // namespace

void KeepFileDialogViewsWithin(QFileDialog& dialog)
{
    if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
        places->setItemDelegate(new CWithinViewDelegate(places));
        // The items are laid out anew when the list's width changes.
        places->setResizeMode(QListView::Adjust);
        places->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Size, type and date as wide as their headings and texts; the name takes the rest.
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}
