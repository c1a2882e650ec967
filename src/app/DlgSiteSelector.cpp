/*
 * Asks for a site name in one text field with an OK and a Cancel button. The caller presets the
 * name in the constructor or with SetSelectedSite and reads it back with GetSelectedSite, which
 * also decides whether OK may close the dialog. The name is trimmed but not compared with existing
 * sites.
 */
#include "app/DlgSiteSelector.h"
#include "app/core/LangStrings.h"
#include "app/core/StringIds.h"
#include "platform/Format.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgSiteSelector::CDlgSiteSelector(QWidget* parent, const QString& preselected)
    : QDialog(parent)
    , m_name(new QLineEdit(preselected, this))
{
    setWindowTitle(Sprintf(u"%s - %s", LoadLangString(IDS_PRODUCT_NAME), LoadLangString(IDS_SELECT_SITE)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LoadLangString(IDS_SITE_NAME), this));
    layout->addWidget(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadLangString(IDS_CHOOSE));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadLangString(IDS_CANCEL));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A name of blanks trims to empty, so OK does nothing and the dialog stays open.
        if (!GetSelectedSite().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString CDlgSiteSelector::GetSelectedSite() const
{
    return m_name->text().trimmed();
}

void CDlgSiteSelector::SetSelectedSite(const QString& name)
{
    m_name->setText(name);
}
