/*
 * Shows the loaded site's details for editing and writes back only what the user changed. Opening
 * the dialog fills the controls and takes a snapshot of their contents; OK compares the controls
 * with that snapshot. A changed name is checked and applied first, then the remaining fields are
 * stored together, the site file is saved and the other windows are told. Both filling and storing
 * need the application object to exist.
 */
#include "gui/app/sites/DlgSiteInfo.h"

#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/SitesTextIds.h"
#include "gui/app/sites/SiteCountries.h"
#include "gui/app/sites/SiteHost.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize SITE_INFO_SIZE_DLU(370, 106);

// Hints stand centred in the empty field.
constexpr unsigned HINT_FORMAT = DT_CENTER;

// Hands the control back with its own type, so that creating it and giving it an id fit into one
// initialiser.
template <typename T> T* WithId(T* control, int id)
{
    SetCtrlId(control, id);
    return control;
}

QLabel* MakeLabel(QWidget* parent, int id, unsigned textId)
{
    return WithId(new QLabel(LoadLangString(textId), parent), id);
}

} // namespace

CDlgSiteSettings::CDlgSiteSettings(QWidget* parent)
    : CDlgBase(IDD, parent)
    , m_name(WithId(new CSparkColorEdit(this), IDC_NAME))
    , m_client(WithId(new CSparkColorEdit(this), IDC_CLIENT))
    , m_location(WithId(new CSparkColorEditWithPng(this), IDC_LOCATION))
    , m_country(WithId(new CSparkColorCombo(this), IDC_COUNTRY))
    , m_image(WithId(new CSparkColorEdit(this), IDC_IMAGE))
{
    // Editable, so a country outside the offered list can be typed and kept.
    m_country->setEditable(true);
    auto* browse = WithId(new QPushButton(QStringLiteral("..."), this), IDC_BROWSE);
    auto* ok = WithId(new QPushButton(LoadLangString(IDS_OK), this), IDOK);
    auto* cancel = WithId(new QPushButton(LoadLangString(IDS_CANCEL), this), IDCANCEL);
    ok->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, IDC_NAME_LABEL, IDS_SITE_INFO_NAME), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(MakeLabel(this, IDC_CLIENT_LABEL, IDS_SITE_INFO_CLIENT), 1, 0);
    grid->addWidget(m_client, 1, 1, 1, 3);
    grid->addWidget(MakeLabel(this, IDC_LOCATION_LABEL, IDS_SITE_INFO_LOCATION), 2, 0);
    grid->addWidget(m_location, 2, 1);
    grid->addWidget(m_country, 2, 2, 1, 2);
    grid->addWidget(MakeLabel(this, IDC_IMAGE_LABEL, IDS_SITE_INFO_REPORT_IMAGE), 3, 0);
    grid->addWidget(m_image, 3, 1, 1, 2);
    grid->addWidget(browse, 3, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    resize(GetDialogTemplateSize(this, SITE_INFO_SIZE_DLU));

    connect(browse, &QPushButton::clicked, this, &CDlgSiteSettings::OnBrowse);
    connect(ok, &QPushButton::clicked, this, &CDlgSiteSettings::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgSiteSettings::reject);
    // Called last, as it fills controls and skins buttons that must exist by then. A virtual call
    // from a constructor runs this class's version, not one from a derived class.
    OnInitDialog();
}

// Loads the site's values first and takes the snapshot afterwards; the hints set after it are not
// part of the compared text.
bool CDlgSiteSettings::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    SkinButtons();
    setWindowTitle(LoadLangString(IDS_SITE_INFO_CAPTION));
    m_name->SetText(AppCore()->GetSiteName());
    m_location->setText(AppCore()->GetSiteLocation());
    m_client->SetText(AppCore()->GetSiteClient());
    m_image->SetText(AppCore()->GetSiteReportImage());

    FillCombo(m_country, SiteCountries(), 0);
    SetComboDropHeight(m_country, COMBO_DROP_ITEMS);
    // Set after the list is filled, so the site's own country is shown whatever the list
    // preselected, even when it is not an entry.
    m_country->setEditText(AppCore()->GetSiteCountry());
    // Taken from the controls, not from the application, so a text that a control alters on the
    // way in does not count as an edit. The name is trimmed because OnOK compares it trimmed.
    m_shown = {m_name->text().trimmed(), m_client->text(), m_location->text(), m_country->currentText(),
               m_image->text()};

    // The hint is a format string; the country and place prompts are each put into it.
    const QString hint = LoadLangString(IDS_SITE_INFO_HINT);
    m_country->SetCueText(Sprintf(hint, LoadLangString(IDS_SITE_INFO_SELECT_COUNTRY)));
    m_country->SetCueFormat(HINT_FORMAT);
    m_country->SetTextColor(CLR_TEXT);
    m_location->SetCueText(Sprintf(hint, LoadLangString(IDS_SITE_INFO_PLACE)));
    m_location->SetCueFormat(HINT_FORMAT);
    m_location->SetTextColor(CLR_TEXT);
    return true;
}

void CDlgSiteSettings::OnBrowse()
{
    const QString filter = FileFilter({IDS_FILTER_JPG});
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, true, QString(), m_image->text(), 0, filter, this);
    // Without a dialog object there is nothing to run, and the image path stays as it is.
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    if (dialog.exec() == QDialog::Accepted)
        m_image->SetText(dialog.GetPathName());
}

void CDlgSiteSettings::OnOK()
{
    // Another window may have renamed the site or changed its information since this one
    // opened: what the user left as shown is not written back.
    const QString name = m_name->text().trimmed();
    const bool nameChanged = name != m_shown.name;
    const bool infoChanged = m_client->text() != m_shown.client || m_location->text() != m_shown.location
                             || m_country->currentText() != m_shown.country || m_image->text() != m_shown.image;
    // Closes as accepted without saving or sending a message.
    if (!nameChanged && !infoChanged) {
        accept();
        return;
    }
    // If the site already bears the typed name by now, for instance through another window,
    // neither the check nor the rename is needed. The check precedes every write, so a refused
    // name leaves the other fields unstored too.
    if (nameChanged && name != AppCore()->GetSiteName()) {
        if (!SiteHost()->CheckNewSiteName(this, name)) {
            m_name->setFocus();
            return;
        }
        // A rename that fails leaves the site under its old name; the user is told why.
        SiteHost()->RenameSite(name);
    }
    // Picks the user's text if it differs from the snapshot, else the site's present value. With
    // "A" shown and left alone while another window stored "B", the result is "B"; had the user
    // typed "C", it would be "C".
    const auto edited = [](const QString& text, const QString& shown, const QString& now) {
        return text == shown ? now : text;
    };
    // The four values are set in one call, so untouched ones must be passed along with their
    // present values. This also runs when only the name was changed.
    AppCore()->SetSiteInfo(edited(m_client->text(), m_shown.client, AppCore()->GetSiteClient()),
                           edited(m_location->text(), m_shown.location, AppCore()->GetSiteLocation()),
                           edited(m_country->currentText(), m_shown.country, AppCore()->GetSiteCountry()),
                           edited(m_image->text(), m_shown.image, AppCore()->GetSiteReportImage()));
    AppCore()->SaveSiteFile();
    // Sent after the new values are stored, so a window that reads the site in response gets them.
    AppCore()->SendMessageToAllFrames(WM_APP_SITE_INFO_CHANGED, 0, 0);
    accept();
}
