#pragma once
// Choosing the site at start-up from the tree of folders and sites in "sites.xml"; the
// user may also create, rename, remove and rearrange folders and sites here. Another
// program may change the list meanwhile: a save puts in only what was changed here
// (core/app/sites/SiteListChanges.h). A rename or removal goes into the list when it is made,
// the other changes with OK; Cancel writes nothing.
#include "core/app/sites/SiteListChanges.h"
#include "gui/ui/dialogs/DlgBase.h"

class CSiteTree;
class QPushButton;
class QTreeWidgetItem;

class CDlgSiteSelector : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 606;
    static constexpr int IDC_NEW_FOLDER = 1514;
    static constexpr int IDC_NEW_SITE = 1515;
    static constexpr int IDC_RENAME = 5;
    static constexpr int IDC_REMOVE = 1413;
    static constexpr int IDC_TREE = 1078;

    // preselected: the site selected when the tree names it.
    CDlgSiteSelector(QWidget* parent, const QString& preselected);

    // The chosen site after OK, without blanks at its ends (as its file is named).
    QString GetSelectedSite() const { return m_siteName.trimmed(); }
    void SetSelectedSite(const QString& name) { m_siteName = name; }
    CSiteTree* GetTree() const { return m_tree; }

    // The context menu's entries, run on the item under the cursor (or none).
    enum class EContextCommand { NewFolder, NewSite, Remove, Rename };
    void OnContextCommand(QTreeWidgetItem* hit, EContextCommand command);

    // Writes the tree's changes into "sites.xml". False when the file could not be written,
    // or when changes were left out as another program renamed, moved or removed their
    // entries meanwhile (leftOut, when given, gets those entries' names as read; the tree then
    // shows the list as the file holds it, once the events in hand are done): with failure
    // given, the message is put there; otherwise it is shown.
    bool SaveSitesXml(QString* failure = nullptr, QStringList* leftOut = nullptr);
    // OK: ends with the selected site unless a label is being edited, no site is selected or
    // the list could not be saved (the selector then stays open).
    void OnOK();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OnSelectionChanged();
    void OnNew(int image);
    void OnRename();
    void OnRemove();
    void Remove(QTreeWidgetItem* item);
    void OnContextMenu(const QPoint& pos);
    void LoadSitesXml();
    // The tree anew from the list as the file holds it.
    void ReloadSitesXml();

    QString m_siteName;
    CSiteTree* m_tree;
    QPushButton* m_ok;
    QPushButton* m_rename;
    QPushButton* m_remove;
    QTreeWidgetItem* m_editFirst = nullptr; // the offered first site, edited once shown
    CSiteListChanges m_list; // the list as read or last written
};
