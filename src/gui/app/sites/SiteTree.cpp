/*
 * Keeps an editable tree of folders and sites and carries edits through to the site files and the
 * saved list. LoadFromXml builds the items, ToSiteList reads them back, and SetKeys puts keys on
 * them by position. Renames and removals ask SiteHost() for paths, locks and name rules, so a host
 * must be registered first. Site renames and removals call the saver at once and undo the item
 * when it refuses; new items, moves and folder renames only set m_changed. Dragging runs through
 * the mouse, timer and paint handlers, which share the drag fields until EndDrag clears them.
 */
#include "gui/app/sites/SiteTree.h"

#include "core/app/sites/SiteRemoval.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "core/platform/Format.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/SitesTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "core/util/Xml.h"
#include "gui/app/sites/SiteHost.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <limits>

namespace {

constexpr int IMAGE_SIZE = 16;
constexpr COLORREF IMAGE_BACKGROUND = RGB(255, 255, 255);
// KIND_ROLE holds the image index that IsFolder reads. KEY_ROLE holds the list entry's key and is
// absent on a new item until SetKeys gives it one.
constexpr int KIND_ROLE = Qt::UserRole;
constexpr int KEY_ROLE = Qt::UserRole + 1;

// The edited label goes through the tree's name check instead of straight into the item.
class CSiteLabelDelegate : public QStyledItemDelegate
{
public:
    // The tree is also the QObject parent and so deletes the delegate; setItemDelegate takes no
    // ownership.
    explicit CSiteLabelDelegate(CSiteTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    // Qt calls this when an editor commits. The base method is not called, so the label changes
    // only if RenameItem accepts the text; an empty editor leaves the old label.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && !edit->text().isEmpty())
            m_tree->RenameItem(m_tree->ItemAt(index), edit->text());
    }

private:
    CSiteTree* m_tree;
};

// Starts at the parent, so an item is not its own ancestor, and a null item gives false. MoveItem
// uses it to keep a folder out of its own subtree, which would cut both off from the tree.
bool IsAncestor(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item)
{
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

} // namespace

CSiteTree::CSiteTree(QWidget* parent) : CSparkTree(parent)
{
    m_images.Create(IMAGE_SIZE, IMAGE_SIZE);
    // The order of adding fixes the index: the site picture comes first to be IMAGE_SITE (0), the
    // folder second to be IMAGE_FOLDER (1).
    m_images.AddPng(IDP_SITE, IMAGE_BACKGROUND);
    m_images.AddPng(IDP_FOLDER, IMAGE_BACKGROUND);
    setIconSize(QSize(IMAGE_SIZE, IMAGE_SIZE));
    setRootIsDecorated(true);
    // Qt's own dragging stays off because the mouse handlers below move the items themselves.
    setDragEnabled(false);
    // Scrolling per item makes one step of the scroll bar one row, which is the unit AutoScroll
    // counts in.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new CSiteLabelDelegate(this));
}

// The invisible root has no kind stored, so its value reads as 0 and it does not count as a
// folder. Walks that look for sites must therefore skip the root explicitly.
bool CSiteTree::IsFolder(const QTreeWidgetItem* item)
{
    return item && item->data(0, KIND_ROLE).toInt() == IMAGE_FOLDER;
}

QTreeWidgetItem* CSiteTree::ParentOf(QTreeWidgetItem* item) const
{
    return item->parent() ? item->parent() : invisibleRootItem();
}

// Leaves m_changed alone, so loading a list does not mark it as edited; InsertNew sets the flag
// for new items.
QTreeWidgetItem* CSiteTree::AddItem(QTreeWidgetItem* folder, const QString& name, int image, int index)
{
    QTreeWidgetItem* parent = folder ? folder : invisibleRootItem();
    auto* item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, KIND_ROLE, image);
    item->setIcon(0, m_images.GetImage(image));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    parent->insertChild(index < 0 ? parent->childCount() : index, item);
    return item;
}

void CSiteTree::LoadFromXml(QTreeWidgetItem* folder, const xmlNode* element, const QString& select)
{
    // libxml2 also keeps text and comments as child nodes, such as the blanks between two
    // elements.
    if (element->type != XML_ELEMENT_NODE)
        return;
    const QString name = XmlGetAttr(element, "name");
    if (XmlCompareName(element, "site") == 0) {
        if (name.trimmed().isEmpty())
            return;
        QTreeWidgetItem* item = AddItem(folder, name, IMAGE_SITE);
        // If several sites carry the selected name, the last one read ends up as the current item.
        if (name == select) {
            setCurrentItem(item);
            if (folder)
                folder->setExpanded(true);
        }
    } else if (XmlCompareName(element, "folder") == 0) {
        QTreeWidgetItem* item = AddItem(folder, name, IMAGE_FOLDER);
        for (const xmlNode* child = element->children; child; child = child->next)
            LoadFromXml(item, child, select);
    }
}

sSiteNode CSiteTree::ToSiteList() const
{
    // A std::function, because the lambda calls itself for the items below. Each node is filled
    // completely before it is moved into its parent, and an item without a key yields an empty
    // one.
    const std::function<void(const QTreeWidgetItem*, sSiteNode&)> add = [&add](const QTreeWidgetItem* item,
                                                                               sSiteNode& node) {
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem* child = item->child(i);
            sSiteNode childNode{IsFolder(child), child->text(0), child->data(0, KEY_ROLE).toString(), {}};
            add(child, childNode);
            node.children.push_back(std::move(childNode));
        }
    };
    sSiteNode list;
    add(invisibleRootItem(), list);
    return list;
}

// Keys are matched by position alone, each item before its children. The tree must therefore hold
// the same items in the same arrangement as the list; items beyond the end of the list keep the
// key they had.
void CSiteTree::SetKeys(const sSiteNode& list)
{
    const std::vector<const sSiteNode*> order = SiteListOrder(list);
    std::size_t next = 0;
    const std::function<void(QTreeWidgetItem*)> set = [&](QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount() && next < order.size(); ++i) {
            item->child(i)->setData(0, KEY_ROLE, order[next++]->key);
            set(item->child(i));
        }
    };
    set(invisibleRootItem());
}

// The number after base (blanks between allowed) in any label; numbers too large for 64
// bits are ignored, so the next name never wraps.
QString CSiteTree::NewName(const QString& base) const
{
    // With the base "New site" and the labels "New site 3" and "New site12", the largest becomes
    // 12 and the result is "New site 13". Without a numbered label it is "New site 1".
    quint64 largest = 0;
    QList<const QTreeWidgetItem*> pending{invisibleRootItem()};
    while (!pending.isEmpty()) {
        const QTreeWidgetItem* item = pending.takeLast();
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
        const QString label = item->text(0);
        if (item == invisibleRootItem() || !label.startsWith(base))
            continue;
        QStringView rest = QStringView(label).mid(base.size());
        while (!rest.isEmpty() && rest.front().isSpace())
            rest = rest.mid(1);
        qsizetype digits = 0;
        while (digits < rest.size() && rest[digits] >= u'0' && rest[digits] <= u'9')
            ++digits;
        bool ok = false;
        const quint64 number = rest.left(digits).toULongLong(&ok);
        // A label without digits after the base fails the conversion and does not count.
        if (ok && number < std::numeric_limits<quint64>::max())
            largest = std::max(largest, number);
    }
    return base + u' ' + QString::number(largest + 1);
}

QTreeWidgetItem* CSiteTree::InsertNew(QTreeWidgetItem* at, int image)
{
    const QString name = NewName(LoadLangString(image == IMAGE_FOLDER ? IDS_NEW_FOLDER : IDS_NEW_SITE));
    m_changed = true;
    if (!at)
        return AddItem(nullptr, name, image);
    if (IsFolder(at))
        return AddItem(at, name, image);
    // A site at index 2 gets the new item at index 3. For a top-level site at->parent() is null,
    // which AddItem takes as the root, while ParentOf supplies the invisible root needed for the
    // index.
    QTreeWidgetItem* parent = ParentOf(at);
    return AddItem(at->parent(), name, image, parent->indexOfChild(at) + 1);
}

// The checks all come before the first change: a duplicate site name, taking over an existing
// file, the host's name rules, then the lock of the old name. A folder has no file, so it needs
// only the host's check and a new label.
bool CSiteTree::RenameItem(QTreeWidgetItem* item, const QString& text)
{
    const QString name = text.trimmed();
    if (!item || name == item->text(0))
        return false;
    // A site the list holds but that has no file yet takes the name as well; on a file system
    // without case, a name that differs only in case names the same file.
    if (!IsFolder(item) && IsNamedElsewhere(name, item, Qt::CaseInsensitive)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_SITE_EXISTS), name);
        return false;
    }
    // A site file that no site of the list names (one brought back from the trash) is taken
    // by a new site of its name, when the user says so.
    const bool takesFile = !IsFolder(item) && !QFileInfo::exists(SiteHost()->GetSiteFilePath(item->text(0)))
                           && QFileInfo::exists(SiteHost()->GetSiteFilePath(name));
    if (takesFile
        && (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_SITE_TAKES_FILE),
                              SiteHost()->GetSiteFilePath(name), name) != IDYES
            || !CheckNotInUse(name)))
        return false;
    if (!SiteHost()->CheckNewSiteName(this, name, takesFile))
        return false;
    if (IsFolder(item)) {
        item->setText(0, name);
        m_changed = true;
        return true;
    }
    if (!CheckNotInUse(item->text(0)))
        return false;
    const QString old = item->text(0);
    const QString from = SiteHost()->GetSiteFilePath(old);
    const QString to = SiteHost()->GetSiteFilePath(name);
    // Remembers whether there is a file move to undo. A site without a file, such as one that
    // takes over an existing file, moves nothing, so undoing its rename must leave the file of the
    // new name where it is.
    const bool moved = QFileInfo::exists(from) && RenameFile(from, to);
    // Set before the saver is called, so that ToSiteList already gives the new name by then.
    item->setText(0, name);
    m_changed = true;
    // The list names the site by its file: a rename it cannot take (also one of a site that
    // another program renamed, moved or removed meanwhile) is undone, or the site's file would
    // be offered nowhere.
    QString failure;
    QStringList leftOut;
    if (m_saveList && !m_saveList(&failure, &leftOut)) {
        // Only another entry's change was left out: this rename went in.
        if (!leftOut.isEmpty() && !leftOut.contains(old)) {
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", failure);
            return true;
        }
        item->setText(0, old);
        if (moved)
            RenameFile(to, from);
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s\n\n%s", failure,
                          Sprintf(LoadLangString(IDS_SITE_KEEPS_NAME), old));
        return false;
    }
    return true;
}

// Visits the items with a stack of its own; their order does not matter, as the first match ends
// the search. The except item is passed over so that a site does not clash with itself.
bool CSiteTree::IsNamedElsewhere(const QString& name, const QTreeWidgetItem* except, Qt::CaseSensitivity sensitivity,
                                 bool sameFile) const
{
    const QString file = sameFile ? SiteHost()->GetSiteFilePath(name) : QString();
    QList<const QTreeWidgetItem*> pending{invisibleRootItem()};
    while (!pending.isEmpty()) {
        const QTreeWidgetItem* item = pending.takeLast();
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
        if (item == except || item == invisibleRootItem() || IsFolder(item))
            continue;
        if (item->text(0).compare(name, sensitivity) == 0
            || (sameFile && IsSameFile(SiteHost()->GetSiteFilePath(item->text(0)), file)))
            return true;
    }
    return false;
}

// The file of a site that another instance has open must stay where that instance writes.
bool CSiteTree::CheckNotInUse(const QString& name)
{
    if (!SiteHost()->IsSiteInUse(name))
        return true;
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_SITE_IN_USE), name);
    return false;
}

// Collects the files, asks, checks the lock, saves the list without the item and only then moves
// the files to the trash. A refusal at any step up to the save leaves the item in its place.
bool CSiteTree::DeleteItem(const QString& name, QTreeWidgetItem* item)
{
    // Another item of the same name shares the site file, which must then stay; so does one
    // whose name leads to the same file (a file system without case).
    QStringList files;
    if (!IsNamedElsewhere(name, item, Qt::CaseSensitive, true)) {
        for (const QString& file : SiteRemovalFiles(SiteHost()->GetSiteFilePath(name), OtherSiteFiles(item))) {
            if (QFileInfo::exists(file))
                files << file;
        }
    }
    QString question = Sprintf(LoadLangString(IDS_ASK_DELETE_SITE), name);
    if (!files.isEmpty())
        question += QStringLiteral("\n\n") + Sprintf(LoadLangString(IDS_SITE_FILES_TO_TRASH), files.join(u'\n'));
    if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, u"%s", question) != IDYES)
        return false;
    if (!CheckNotInUse(name))
        return false;
    // The list first: a site that another program renamed, moved or removed meanwhile keeps
    // its files.
    QTreeWidgetItem* parent = ParentOf(item);
    const int index = parent->indexOfChild(item);
    // takeChild detaches the item without deleting it: ToSiteList then leaves it out, and a
    // refused save can put it back at the same index.
    parent->takeChild(index);
    QString failure;
    QStringList leftOut;
    if (m_saveList && !m_saveList(&failure, &leftOut)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", failure);
        if (leftOut.isEmpty() || leftOut.contains(name)) {
            parent->insertChild(index, item);
            return false;
        }
    }
    delete item;
    m_changed = !m_saveList;
    // The removal stands by now, so files that could not be moved are reported but the result is
    // still true.
    if (QStringList failed; !DeleteToRecycleBin(files, &failed))
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s",
                          Sprintf(LoadLangString(IDS_SITE_FILES_NOT_TRASHED), failed.join(u'\n')));
    return true;
}

QStringList CSiteTree::OtherSiteFiles(const QTreeWidgetItem* except) const
{
    QStringList files;
    QList<const QTreeWidgetItem*> pending{invisibleRootItem()};
    while (!pending.isEmpty()) {
        const QTreeWidgetItem* item = pending.takeLast();
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
        if (item != except && item != invisibleRootItem() && !IsFolder(item))
            files << SiteHost()->GetSiteFilePath(item->text(0));
    }
    return files;
}

// Takes child 0 each time, because every removal shortens the list. A refusal keeps the folder and
// what is left in it; items removed before that are not brought back.
bool CSiteTree::RemoveFolder(QTreeWidgetItem* folder)
{
    while (folder->childCount() > 0) {
        QTreeWidgetItem* child = folder->child(0);
        const bool removed = IsFolder(child) ? RemoveFolder(child) : DeleteItem(child->text(0), child);
        if (!removed)
            return false;
    }
    // Deleting the item also takes it out of the tree, so the list saved next no longer has the
    // folder.
    delete folder;
    // The saver gets null for both outputs here and must accept that. Without a saver, or when it
    // fails, the tree counts as changed.
    m_changed = !m_saveList || !m_saveList(nullptr, nullptr);
    return true;
}

bool CSiteTree::MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool after)
{
    // Also refuses a drop on the folder the item is already in, so such a drop does not move it to
    // the end.
    if (!dragged || !target || target == dragged || target == dragged->parent() || IsAncestor(dragged, target))
        return false;
    // Taking out the current item makes Qt choose another one, so the selection is restored after
    // the move.
    const bool wasCurrent = currentItem() == dragged;
    ParentOf(dragged)->removeChild(dragged);
    if (IsFolder(target)) {
        target->addChild(dragged);
    } else {
        QTreeWidgetItem* parent = ParentOf(target);
        // The index is read after the removal, since taking out an earlier sibling shifts the
        // target. With A, B, C and A dropped after C, C is then at 1 and A goes in at 2, which
        // gives B, C, A.
        parent->insertChild(parent->indexOfChild(target) + (after ? 1 : 0), dragged);
    }
    if (wasCurrent)
        setCurrentItem(dragged);
    m_changed = true;
    return true;
}

void CSiteTree::AutoScroll(int lines)
{
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::clamp(bar->value() + lines, bar->minimum(), bar->maximum()));
}

void CSiteTree::mousePressEvent(QMouseEvent* e)
{
    CSparkTree::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && !m_dragging) {
        m_pressPos = e->position().toPoint();
        m_pressed = itemAt(m_pressPos);
    }
}

void CSiteTree::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // A press becomes a drag only at Qt's drag distance: if that is 10, moving 6 right and 4 down
    // is enough. The item dragged is the one pressed, not the one now under the mouse.
    if (!m_dragging && m_pressed && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        m_dragItem = m_pressed;
        viewport()->setCursor(Qt::DragMoveCursor);
        m_scrollTimer.start(SCROLL_TIMER_MS, this);
    }
    if (!m_dragging) {
        CSparkTree::mouseMoveEvent(e);
        return;
    }
    TrackDrop(pos);
}

void CSiteTree::TrackDrop(const QPoint& pos)
{
    m_lastPos = pos;
    m_dropTarget = itemAt(pos);
    // For a row from y 40 to 59 the centre is 49, so a drop at 50 goes after the site and one at
    // 49 before it. Over a folder the flag keeps its value, which MoveItem does not read there.
    if (m_dropTarget && !IsFolder(m_dropTarget))
        m_insertAfter = pos.y() > visualItemRect(m_dropTarget).center().y();
    viewport()->update();
}

void CSiteTree::mouseReleaseEvent(QMouseEvent* e)
{
    m_pressed = nullptr;
    if (!m_dragging) {
        CSparkTree::mouseReleaseEvent(e);
        return;
    }
    // Looks the target up again, because automatic scrolling may have moved the rows since the
    // last mouse move.
    TrackDrop(e->position().toPoint());
    // Copied because EndDrag clears both pointers. It leaves m_insertAfter alone, so that can
    // still be passed on afterwards.
    QTreeWidgetItem* dragged = m_dragItem;
    QTreeWidgetItem* target = m_dropTarget;
    EndDrag();
    MoveItem(dragged, target, m_insertAfter);
}

void CSiteTree::keyPressEvent(QKeyEvent* e)
{
    if (m_dragging && e->key() == Qt::Key_Escape) {
        EndDrag();
        e->accept();
        return;
    }
    CSparkTree::keyPressEvent(e);
}

void CSiteTree::EndDrag()
{
    m_dragging = false;
    m_pressed = nullptr;
    m_dragItem = nullptr;
    m_dropTarget = nullptr;
    m_scrollTimer.stop();
    viewport()->unsetCursor();
    viewport()->update();
}

void CSiteTree::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_scrollTimer.timerId()) {
        CSparkTree::timerEvent(e);
        return;
    }
    // Uses the last tracked position, so scrolling goes on while the mouse rests near an edge. In
    // a viewport 300 high, y below 20 scrolls up and y above 280 scrolls down, one row per tick.
    if (m_lastPos.y() < SCROLL_MARGIN)
        AutoScroll(-1);
    else if (m_lastPos.y() > viewport()->height() - SCROLL_MARGIN)
        AutoScroll(1);
}

void CSiteTree::paintEvent(QPaintEvent* e)
{
    // The rows are painted first, or they would cover the drop marker.
    CSparkTree::paintEvent(e);
    if (!m_dragging || !m_dropTarget || m_dropTarget == m_dragItem)
        return;
    QPainter painter(viewport());
    const QRect rect = visualItemRect(m_dropTarget);
    const QColor colour = palette().color(QPalette::Highlight);
    if (IsFolder(m_dropTarget)) {
        // An alpha of 96 out of 255 keeps the folder's label readable under the highlight.
        painter.fillRect(rect, QColor(colour.red(), colour.green(), colour.blue(), 96));
        return;
    }
    painter.setPen(QPen(colour, 2));
    const int y = m_insertAfter ? rect.bottom() : rect.top();
    painter.drawLine(rect.left(), y, rect.right(), y);
}
