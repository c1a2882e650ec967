#include "gui/app/sites/DlgSiteSelector.h"

#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/StringIds.h"
#include "core/util/Xml.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/sites/SiteStringIds.h"
#include "gui/app/sites/SiteTree.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize DIALOG_SIZE_DLU(264, 329);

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
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));

    QPushButton* newFolder = MakeButton(this, IDC_NEW_FOLDER, IDS_NEW_FOLDER);
    QPushButton* newSite = MakeButton(this, IDC_NEW_SITE, IDS_NEW_SITE);
    QPushButton* cancel = MakeButton(this, IDCANCEL, IDS_CANCEL);
    m_ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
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

    LoadSitesXml();
    OnSelectionChanged();
}

void CDlgSiteSelector::LoadSitesXml()
{
    XmlNodeOwner root(XmlLoadFile(theApp.GetSitesXmlPath(), nullptr, false));
    if (root) {
        for (const xmlNode* child = root->children; child; child = child->next)
            m_tree->LoadFromXml(nullptr, child, m_siteName);
    }
    if (m_tree->topLevelItemCount() == 0)
        m_tree->setCurrentItem(m_tree->InsertNew(nullptr, CSiteTree::IMAGE_SITE));
}

void CDlgSiteSelector::SaveSitesXml()
{
    xmlNode* root = XmlNewElement("sites");
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        m_tree->SaveToXml(root, m_tree->topLevelItem(i));
    XmlSaveFile(theApp.GetSitesXmlPath(), root);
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
    if (m_tree->IsChanged())
        SaveSitesXml();
    m_siteName = item->text(0);
    accept();
}

void CDlgSiteSelector::reject()
{
    if (m_tree->IsChanged())
        SaveSitesXml();
    CDlgBase::reject();
}

void CDlgSiteSelector::paintEvent(QPaintEvent* e)
{
    CDlgBase::paintEvent(e);
    QPainter painter(this);
    DrawPng(painter, 0, 0, IDP_SITE_SELECTOR);
}
