/*
 * Builds the login form and turns a chosen level and password into the application's user.
 * Clicking a level, typing and SetPassword set m_changed, and accept checks the form only when it
 * is set. CheckChosenLevel reads the form and passes it to the static CheckPassword, which
 * LoginByLevelName uses without a form. A passed check ends in SetUser; a failed one in accept
 * keeps the dialog open.
 */
#include "gui/app/users/DlgLogin.h"

#include "core/app/AppCore.h"
#include "core/app/users/UserLevels.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Colour.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UsersTextIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Indexed by user level. The ids do not rise with the level (1011, 1014, 1013, 1012), so they
// cannot be computed from it.
constexpr int LEVEL_IDS[4] = {CDlgLogin::IDC_MONITOR, CDlgLogin::IDC_OPERATOR, CDlgLogin::IDC_CONFIGURATOR,
                              CDlgLogin::IDC_EXPERT};

} // namespace

CDlgLogin::CDlgLogin(QWidget* parent)
    : CDlgBase(IDD, parent)
    , m_password(new QLineEdit(this))
    , m_passwordLabel(new QLabel(this))
{
    auto* layout = new QGridLayout(this);
    for (int level = USER_LEVEL_MONITOR; level <= USER_LEVEL_EXPERT; ++level) {
        m_levels[level] = new QRadioButton(this);
        SetCtrlId(m_levels[level], LEVEL_IDS[level]);
        layout->addWidget(m_levels[level], level, 0, 1, 2);
        connect(m_levels[level], &QRadioButton::clicked, this, &CDlgLogin::OnLevelClicked);
    }
    SetCtrlId(m_passwordLabel, IDC_PASSWORD_LABEL);
    SetCtrlId(m_password, IDC_PASSWORD);
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_passwordLabel, 4, 0);
    layout->addWidget(m_password, 4, 1);
    // textEdited reports typing only, not setText or clear, which is why SetPassword sets the flag
    // itself.
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_changed = true; });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 5, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgLogin::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgLogin::reject);

    SetTexts();
    const int current = AppCore() ? AppCore()->GetUserLevel() : USER_LEVEL_MONITOR;
    // setChecked does not emit clicked, so showing the current level leaves m_changed false. The
    // bounds keep the index inside the four buttons.
    m_levels[qBound(0, current, 3)]->setChecked(true);
    m_password->setEnabled(current != USER_LEVEL_MONITOR);
}

void CDlgLogin::SetTexts()
{
    setWindowTitle(LoadLangString(IDS_LOGIN_CAPTION));
    for (int level = USER_LEVEL_MONITOR; level <= USER_LEVEL_EXPERT; ++level)
        m_levels[level]->setText(UserLevelName(level));
    // Chosen by the flag so that a language change after a failed try keeps the wrong-password
    // text.
    m_passwordLabel->setText(LoadLangString(m_wrongPassword ? IDS_WRONG_PASSWORD : IDS_PASSWORD));
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->setText(LoadLangString(IDS_OK));
        buttons->button(QDialogButtonBox::Cancel)->setText(LoadLangString(IDS_CANCEL));
    }
}

bool CDlgLogin::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        SetTexts();
        return true;
    }
    return CDlgBase::event(e);
}

void CDlgLogin::OnLevelClicked()
{
    m_changed = true;
    m_password->setEnabled(!m_levels[USER_LEVEL_MONITOR]->isChecked());
}

int CDlgLogin::GetChosenLevel() const
{
    for (int level = USER_LEVEL_MONITOR; level <= USER_LEVEL_EXPERT; ++level) {
        if (m_levels[level]->isChecked())
            return level;
    }
    return USER_LEVEL_MONITOR;
}

void CDlgLogin::SelectLevel(int level)
{
    // click rather than setChecked, so that OnLevelClicked runs, sets m_changed and enables or
    // disables the password field.
    m_levels[qBound(0, level, 3)]->click();
}

void CDlgLogin::SetPassword(const QString& password)
{
    m_password->setText(password);
    m_changed = true;
}

bool CDlgLogin::CheckPassword(const QString& password, int level, QString* userName, QString* credential)
{
    return CheckUserPassword(AppCore() ? AppCore()->GetIni() : nullptr, password, level, userName, credential);
}

bool CDlgLogin::LoginByLevelName(const QString& levelName, const QString& password)
{
    const int level = UserLevelFromCommandLineName(levelName);
    QString userName, credential;
    if (!CheckPassword(password, level, &userName, &credential) || !AppCore())
        return false;
    AppCore()->SetUser(level, userName, &credential);
    return true;
}

bool CDlgLogin::CheckChosenLevel(int& level, QString& userName, QString* credential) const
{
    level = GetChosenLevel();
    userName.clear();
    // Monitor succeeds without a look at the password; the user name is empty and credential stays
    // as the caller passed it.
    if (level == USER_LEVEL_MONITOR)
        return true;
    return CheckPassword(m_password->text(), level, &userName, credential);
}

void CDlgLogin::accept()
{
    // OK on an untouched form closes it and leaves the user as is, so somebody logged in as Expert
    // need not enter the password again.
    if (!m_changed) {
        CDlgBase::accept();
        return;
    }
    int level = USER_LEVEL_MONITOR;
    QString userName, credential;
    if (!CheckChosenLevel(level, userName, &credential)) {
        // The dialog stays open and m_changed stays set, so the next OK checks again even if
        // nothing was typed in between.
        m_password->clear();
        m_wrongPassword = true;
        m_passwordLabel->setText(LoadLangString(IDS_WRONG_PASSWORD));
        QPalette pal = m_passwordLabel->palette();
        pal.setColor(QPalette::WindowText, ToQColor(RGB(255, 0, 0)));
        m_passwordLabel->setPalette(pal);
        return;
    }
    if (AppCore())
        AppCore()->SetUser(level, userName, &credential);
    CDlgBase::accept();
}
