#include "gui/app/sites/DlgSiteSelector.h"

#include "core/app/SiteFileLimits.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/SitesTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/Xml.h"
#include "gui/app/sites/SiteHost.h"
#include "gui/app/sites/SiteTree.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize SITE_SELECTOR_SIZE_DLU(264, 329);

// Whether the list on the disk names the site; true where there is no list to ask.
bool SiteListed(const QString& path, const QString& site)
{
    const XmlNodeOwner root(XmlLoadFile(path, SITE_LIST_XML_LIMITS, nullptr, false));
    return !root || XmlCompareName(root.get(), SITE_LIST_ROOT) != 0 || SiteListHolds(ReadSiteList(root.get()), site);
}

QPushButton* MakeButton(QWidget* parent, int id, unsigned textId)
{
    auto* button = new QPushButton(LoadLangString(textId), parent);
    SetCtrlId(button, id);
    return button;
}

} // namespace

CDlgSiteSelector::CDlgSiteSelector(QWidget* parent, const QString& preselected)
    : CDlgBase(IDD, parent)
    , m_siteName(preselected)
    , m_tree(new CSiteTree(this))
    , m_ok(MakeButton(this, IDOK, IDS_CHOOSE))
    , m_rename(MakeButton(this, IDC_RENAME, IDS_RENAME))
    , m_remove(MakeButton(this, IDC_REMOVE, IDS_REMOVE))
{
    SetCtrlId(m_tree, IDC_TREE);
    setWindowTitle(Sprintf(u"%s - %s", LoadLangString(IDS_PRODUCT_NAME), LoadLangString(IDS_SELECT_SITE)));
    setWindowIcon(QApplication::windowIcon());
    resize(GetDialogTemplateSize(this, SITE_SELECTOR_SIZE_DLU));

    QPushButton* newFolder = MakeButton(this, IDC_NEW_FOLDER, IDS_NEW_FOLDER);
    QPushButton* newSite = MakeButton(this, IDC_NEW_SITE, IDS_NEW_SITE);
    QPushButton* cancel = MakeButton(this, IDCANCEL, IDS_CANCEL);
    m_ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // The picture in the top left corner keeps its room: the buttons stand beside it and
    // the tree begins below it.
    const QSize logo = GetPngSize(IDP_SITE_SELECTOR);
    top->addSpacerItem(new QSpacerItem(logo.width() - layout->contentsMargins().left(),
                                       logo.height() - layout->contentsMargins().top(), QSizePolicy::Fixed,
                                       QSizePolicy::Fixed));
    for (QPushButton* button : {newFolder, newSite, m_rename, m_remove})
        top->addWidget(button);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(m_tree, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancel);
    bottom->addWidget(m_ok);
    layout->addLayout(bottom);
    SkinButtons();

    connect(newFolder, &QPushButton::clicked, this, [this] { OnNew(CSiteTree::IMAGE_FOLDER); });
    connect(newSite, &QPushButton::clicked, this, [this] { OnNew(CSiteTree::IMAGE_SITE); });
    connect(m_rename, &QPushButton::clicked, this, &CDlgSiteSelector::OnRename);
    connect(m_remove, &QPushButton::clicked, this, &CDlgSiteSelector::OnRemove);
    connect(m_ok, &QPushButton::clicked, this, &CDlgSiteSelector::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgSiteSelector::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDlgSiteSelector::OnSelectionChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!CSiteTree::IsFolder(item))
            OnOK();
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CDlgSiteSelector::OnContextMenu);
    m_tree->SetListSaver([this](QString* failure, QStringList* leftOut) { return SaveSitesXml(failure, leftOut); });

    LoadSitesXml();
    OnSelectionChanged();
}

void CDlgSiteSelector::LoadSitesXml()
{
    const QString path = SiteHost()->GetSitesXmlPath();
    QString refusal;
    sReadRefusal unread;
    XmlNodeOwner root(XmlLoadFile(path, SITE_LIST_XML_LIMITS, nullptr, false, &refusal, &unread));
    // The selector is being made and not on the screen yet: a box is placed as the start's
    // other boxes are, not over where the selector has no place yet.
    QObject* owner = isVisible() ? this : nullptr;
    if (root && XmlCompareName(root.get(), SITE_LIST_ROOT) == 0) {
        for (const xmlNode* child = root->children; child; child = child->next)
            m_tree->LoadFromXml(nullptr, child, m_siteName);
        m_list.SetRead(root.get());
        m_tree->SetKeys(m_list.Read());
    } else if (unread.kind == EReadRefusal::Unreadable) {
        // A list that cannot be read at all may well be whole: it stays where it is, and its
        // saves are refused with the reason.
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", UnreadFileMessage(path, unread));
    } else if (QFileInfo::exists(path)) {
        // A site list that cannot be read is kept as it is; the sites' own files stay too.
        const QString aside = KeepDamagedFile(path);
        if (!aside.isEmpty())
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", DamagedFileMessage(path, aside, refusal));
    }
    if (m_tree->topLevelItemCount() == 0) {
        // A first site to name: typing names it at once. Offering it changes nothing yet.
        QTreeWidgetItem* first = m_tree->InsertNew(nullptr, CSiteTree::IMAGE_SITE);
        m_tree->setCurrentItem(first);
        m_tree->SetChanged(false);
        m_editFirst = first;
    }
}

void CDlgSiteSelector::showEvent(QShowEvent* e)
{
    CDlgBase::showEvent(e);
    if (m_editFirst) {
        m_tree->setFocus();
        m_tree->editItem(m_editFirst);
        m_editFirst = nullptr;
    }
}

bool CDlgSiteSelector::SaveSitesXml(QString* failure, QStringList* leftOut)
{
    const QString path = SiteHost()->GetSitesXmlPath();
    m_list.SetMine(m_tree->ToSiteList());
    QString error;
    const bool saved = m_list.Save(path, &error);
    QStringList names;
    for (const sLeftOutChange& change : m_list.TakeLeftOut()) {
        if (!names.contains(change.entry))
            names << change.entry;
    }
    if (leftOut)
        *leftOut = names;
    // The items are now the entries of the list as written.
    if (saved)
        m_tree->SetKeys(m_list.Read());
    if (saved && names.isEmpty())
        return true;
    // What another program renamed, moved or removed meanwhile shows as it left it, once the
    // edit or the click in hand is done with the items it holds.
    if (!names.isEmpty())
        QMetaObject::invokeMethod(this, &CDlgSiteSelector::ReloadSitesXml, Qt::QueuedConnection);
    const QString message = saved ? Sprintf(LoadLangString(IDS_SITES_LEFT_OUT), names.join(QStringLiteral(", ")))
                                  : SaveFailedMessage(path, error);
    if (failure)
        *failure = message;
    else
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", message);
    return false;
}

void CDlgSiteSelector::ReloadSitesXml()
{
    m_tree->clear();
    LoadSitesXml();
    m_tree->SetChanged(false);
    OnSelectionChanged();
}

void CDlgSiteSelector::OnSelectionChanged()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    m_ok->setEnabled(item && !CSiteTree::IsFolder(item));
    m_rename->setEnabled(item != nullptr);
    m_remove->setEnabled(item != nullptr);
}

void CDlgSiteSelector::OnNew(int image)
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    QTreeWidgetItem* item = m_tree->InsertNew(selected, image);
    if (selected)
        selected->setExpanded(true);
    m_tree->setCurrentItem(item);
}

void CDlgSiteSelector::OnRename()
{
    if (QTreeWidgetItem* item = m_tree->currentItem())
        m_tree->editItem(item);
}

void CDlgSiteSelector::OnRemove()
{
    if (QTreeWidgetItem* item = m_tree->currentItem())
        Remove(item);
    OnSelectionChanged();
}

void CDlgSiteSelector::Remove(QTreeWidgetItem* item)
{
    if (CSiteTree::IsFolder(item))
        m_tree->RemoveFolder(item);
    else
        m_tree->DeleteItem(item->text(0), item);
}

void CDlgSiteSelector::OnContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* hit = m_tree->itemAt(pos);
    QMenu menu(this);
    menu.addAction(LoadLangString(IDS_NEW_FOLDER))->setData(static_cast<int>(EContextCommand::NewFolder));
    menu.addAction(LoadLangString(IDS_NEW_SITE))->setData(static_cast<int>(EContextCommand::NewSite));
    if (hit) {
        menu.addAction(LoadLangString(CSiteTree::IsFolder(hit) ? IDS_DELETE_FOLDER : IDS_DELETE_SITE))
            ->setData(static_cast<int>(EContextCommand::Remove));
    }
    menu.addAction(LoadLangString(IDS_RENAME))->setData(static_cast<int>(EContextCommand::Rename));
    if (QAction* chosen = menu.exec(m_tree->viewport()->mapToGlobal(pos)))
        OnContextCommand(hit, static_cast<EContextCommand>(chosen->data().toInt()));
}

void CDlgSiteSelector::OnContextCommand(QTreeWidgetItem* hit, EContextCommand command)
{
    m_tree->SetChanged();
    switch (command) {
    case EContextCommand::NewFolder:
        m_tree->InsertNew(hit, CSiteTree::IMAGE_FOLDER);
        break;
    case EContextCommand::NewSite:
        m_tree->InsertNew(hit, CSiteTree::IMAGE_SITE);
        break;
    case EContextCommand::Remove:
        if (hit)
            Remove(hit);
        break;
    case EContextCommand::Rename:
        if (hit)
            m_tree->editItem(hit);
        break;
    }
    OnSelectionChanged();
}

void CDlgSiteSelector::OnOK()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (m_tree->IsEditing() || !item || CSiteTree::IsFolder(item))
        return;
    // Without a site list the chosen first site starts one. A list that could not be saved
    // keeps the selector open: the box said why.
    if ((m_tree->IsChanged() || !QFileInfo::exists(SiteHost()->GetSitesXmlPath())) && !SaveSitesXml())
        return;
    // Another program may have renamed or removed the site since this list was read: its
    // file would open as a new site that no list offers.
    const QString site = item->text(0);
    if (!SiteListed(SiteHost()->GetSitesXmlPath(), site)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", Sprintf(LoadLangString(IDS_SITE_GONE_FROM_LIST), site));
        ReloadSitesXml();
        return;
    }
    m_siteName = site;
    accept();
}

void CDlgSiteSelector::paintEvent(QPaintEvent* e)
{
    CDlgBase::paintEvent(e);
    QPainter painter(this);
    DrawPng(painter, 0, 0, IDP_SITE_SELECTOR);
}
