#pragma once
// The tree of folders and sites that "sites.xml" holds, as the site selector edits it:
// new items, label editing checked against the site-name rules, removal that deletes site
// files, and moving items by dragging. Each item read from the file keeps the key that tells
// which entry of the list it is (core/app/sites/SiteList.h).
#include "core/app/sites/SiteList.h"
#include "gui/ui/controls/SparkTree.h"
#include "gui/ui/images/PngImageList.h"

#include <QBasicTimer>
#include <QStringList>
#include <functional>
#include <libxml/tree.h>

class CSiteTree : public CSparkTree
{
    Q_OBJECT
public:
    // The image index tells the two kinds of item apart.
    static constexpr int IMAGE_SITE = 0;
    static constexpr int IMAGE_FOLDER = 1;
    static constexpr int SCROLL_TIMER_MS = 100;
    static constexpr int SCROLL_MARGIN = 20;

    explicit CSiteTree(QWidget* parent);

    static bool IsFolder(const QTreeWidgetItem* item);
    QTreeWidgetItem* ItemAt(const QModelIndex& index) const { return itemFromIndex(index); }
    // The item's folder; the invisible root for a top-level item.
    QTreeWidgetItem* ParentOf(QTreeWidgetItem* item) const;

    // Adds an item of the kind to the folder (null: the root), at the given index or at
    // the end for -1.
    QTreeWidgetItem* AddItem(QTreeWidgetItem* folder, const QString& name, int image, int index = -1);
    // Adds an element of "sites.xml" with everything below it; a site named exactly like
    // select is selected and its folder expanded. A site without a name names no file
    // and is left out.
    void LoadFromXml(QTreeWidgetItem* folder, const xmlNode* element, const QString& select);
    // The items as a list, each with its key.
    sSiteNode ToSiteList() const;
    // Gives the items the keys of the list's nodes, in SiteListOrder.
    void SetKeys(const sSiteNode& list);
    // Writes the list at once; false, with the message in failure, when it was not written or
    // changes were left out (leftOut: their entries' names as read). A site's rename moves its
    // file at once, and a removal takes its files to the trash, so the list follows at once.
    void SetListSaver(std::function<bool(QString* failure, QStringList* leftOut)> saver) { m_saveList = std::move(saver); }

    // base + " " + (the largest number that follows base in any label + 1).
    QString NewName(const QString& base) const;
    // A new item placed for "at": the root's end without one, the end of a folder, right
    // after a site.
    QTreeWidgetItem* InsertNew(QTreeWidgetItem* at, int image);

    // The end of label editing: false when the name is refused or nothing changed.
    bool RenameItem(QTreeWidgetItem* item, const QString& text);
    // Asks, naming the files, then removes the item from the list and moves the site's file
    // and its meters' own files to the trash (core/app/sites/SiteRemoval.h); false when the
    // user says No, another instance has the site open, or the list did not take the removal.
    bool DeleteItem(const QString& name, QTreeWidgetItem* item);
    // Removes the folder's items one by one, then the folder; false at the first No.
    bool RemoveFolder(QTreeWidgetItem* folder);
    // The drop: moves the dragged item beside a site target (after it or before it) or to
    // the end of a folder target; false when the move is not allowed.
    bool MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool after);

    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed = true) { m_changed = changed; }
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    bool IsDragging() const { return m_dragging; }
    void AutoScroll(int lines);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void TrackDrop(const QPoint& pos);
    void EndDrag();
    bool CheckNotInUse(const QString& name);
    // The site files of the sites other than except.
    QStringList OtherSiteFiles(const QTreeWidgetItem* except) const;
    // Whether another site item than except has the name (in the case given), or, with
    // sameFile, a name whose site file is that site's file (on a file system without case,
    // "Alpha" and "ALPHA" name one file).
    bool IsNamedElsewhere(const QString& name, const QTreeWidgetItem* except, Qt::CaseSensitivity sensitivity,
                          bool sameFile = false) const;

    CPngImageList m_images;
    bool m_changed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_lastPos;
    QTreeWidgetItem* m_pressed = nullptr;
    QTreeWidgetItem* m_dragItem = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    bool m_insertAfter = false;
    QBasicTimer m_scrollTimer;
    std::function<bool(QString*, QStringList*)> m_saveList;
};
