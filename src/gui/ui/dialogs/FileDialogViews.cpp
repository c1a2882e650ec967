#include "gui/ui/dialogs/FileDialogViews.h"

#include <QAbstractItemDelegate>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QStyledItemDelegate>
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

// Qt's file list writes sizes and dates in the desktop's locale, whatever the program's
// language: an English screen on a Polish desktop read "113,18 KiB" and "16.12.2026 14:19".
// They are written in the language of the program's other numbers and times.
class CFileDetailsDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* model = qobject_cast<const QFileSystemModel*>(index.model());
        if (!model)
            return;
        // The model's columns: name, size, type, date.
        if (index.column() == 1 && !model->isDir(index))
            option->text = QLocale().formattedDataSize(model->size(index));
        else if (index.column() == 3)
            option->text = QLocale().toString(model->lastModified(index), QLocale::ShortFormat);
    }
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
        files->setItemDelegate(new CFileDetailsDelegate(files));
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}
