#pragma once
// The login: choose a level, give its password. Also the password check behind it and
// the login by level name of the command line.
#include "gui/ui/dialogs/DlgBase.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class CDlgLogin : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 107;
    static constexpr int IDC_PASSWORD = 1010;
    static constexpr int IDC_MONITOR = 1011;
    static constexpr int IDC_EXPERT = 1012;
    static constexpr int IDC_CONFIGURATOR = 1013;
    static constexpr int IDC_OPERATOR = 1014;
    static constexpr int IDC_PASSWORD_LABEL = 1020;

    explicit CDlgLogin(QWidget* parent = nullptr);

    // True when the password opens the level; userName (may be null) receives the list
    // entry's name, or empty for a level password; credential (may be null) what the login
    // rests on (CheckUserPassword).
    static bool CheckPassword(const QString& password, int level, QString* userName = nullptr,
                              QString* credential = nullptr);
    // "Monitor", "Operator", "Configurator" or "Expert" with the password; true when the
    // user is now logged in at that level.
    static bool LoginByLevelName(const QString& levelName, const QString& password);

    // Tries the selected level with the entered password; Monitor needs none.
    bool CheckChosenLevel(int& level, QString& userName, QString* credential = nullptr) const;
    int GetChosenLevel() const;
    void SelectLevel(int level);
    void SetPassword(const QString& password);
    bool IsWrongPassword() const { return m_wrongPassword; }

    void accept() override;

protected:
    bool event(QEvent* e) override;

private:
    void SetTexts();
    void OnLevelClicked();

    QRadioButton* m_levels[4];
    QLineEdit* m_password;
    QLabel* m_passwordLabel;
    bool m_changed = false;
    bool m_wrongPassword = false;
};
