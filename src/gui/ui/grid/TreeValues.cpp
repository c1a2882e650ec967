/*
 * Fills a two-level tree of groups and value definitions in one pass over a source. The catalogue
 * overload only wraps its version in a source and calls the general one. Each item carries its
 * definition's address for GetSelectedDefinition and its macro name, by which Fill finds the
 * selection again.
 */
#include "gui/ui/grid/TreeValues.h"

#include "gui/ui/grid/CatalogueTreeSource.h"

#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QStyledItemDelegate>

namespace {

constexpr int kDefinitionRole = Qt::UserRole;
constexpr int kMacroRole = Qt::UserRole + 1;

class CRowHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CTreeValues::kItemHeight);
    }
};

} // namespace

CTreeValues::CTreeValues(QWidget* parent) : CSparkTree(parent)
{
    setFont(GetStyleFont(12));
    setItemDelegate(new CRowHeightDelegate(this));
}

// Null when there is no current item, and also for a group, whose stored address is 0.
const void* CTreeValues::GetSelectedDefinition() const
{
    const QTreeWidgetItem* item = currentItem();
    return item ? reinterpret_cast<const void*>(item->data(0, kDefinitionRole).value<quintptr>()) : nullptr;
}

void CTreeValues::Fill(const CUSMWerte* version, const QString& filter, bool numericOnly)
{
    Fill(CCatalogueTreeSource(version), filter, numericOnly);
}

void CTreeValues::Fill(const CValueTreeSource& version, const QString& filter, bool numericOnly)
{
    m_filter = filter;
    QString keep;
    // Read before clear() deletes the items. A selected group leaves the name empty, so nothing is
    // reselected.
    if (const QTreeWidgetItem* item = currentItem(); item && item->data(0, kDefinitionRole).value<quintptr>())
        keep = item->data(0, kMacroRole).toString();

    setUpdatesEnabled(false);
    clear();
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* reselect = nullptr;
    QString groupPrefix;
    bool first = true;
    for (int i = 0; i < version.Count(); ++i) {
        const sValueTreeEntry e = version.Entry(i);
        // A group starts wherever the coordinate letters change, even when the same
        // letters were an earlier group's.
        if (first || e.coordPrefix != groupPrefix) {
            // Only forgets the old group; the next one is made when an entry passes the filter, so
            // no group is empty. This runs before the filter: with prefixes A, B, A and B filtered
            // out, two A groups still appear.
            group = nullptr;
            groupPrefix = e.coordPrefix;
            first = false;
        }
        if ((numericOnly && !e.numeric) || !version.MatchesFilter(i, filter))
            continue;
        if (!group) {
            group = new QTreeWidgetItem(this, QStringList(e.menuText));
            group->setData(0, kDefinitionRole, quintptr(0));
        }
        auto* child = new QTreeWidgetItem(group, QStringList(e.displayText));
        child->setData(0, kDefinitionRole, reinterpret_cast<quintptr>(e.definition));
        child->setData(0, kMacroRole, e.macro);
        // If several entries share the macro, the last one wins.
        if (!keep.isEmpty() && e.macro == keep)
            reselect = child;
    }
    setUpdatesEnabled(true);
    if (reselect) {
        setCurrentItem(reselect);
        scrollToItem(reselect);
    }
}
