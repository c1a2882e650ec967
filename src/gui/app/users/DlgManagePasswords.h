#pragma once
// The editor of the password list: one grid row per user (name, password, level) and
// always one empty row at the end for a new user. Passwords never show in the grid: a
// password cell shows a mask, and the dialog keeps the saved hash or the newly typed
// password apart; typing nothing keeps a row's password.
#include "core/app/users/Passwords.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <vector>

class CSparkGrid;

class CDlgManagePasswords : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 465;
    static constexpr int IDC_GRID = 1039;
    static constexpr int COL_NAME = 0;
    static constexpr int COL_PASSWORD = 1;
    static constexpr int COL_LEVEL = 2;
    static constexpr int ROW_HEIGHT = 19;

    explicit CDlgManagePasswords(QWidget* parent = nullptr);

    CSparkGrid* Grid() const { return m_grid; }
    // What a saved password's cell shows.
    static QString PasswordMask();

    void AddEmptyRow();
    void OnGridEndEdit(int row, int column);
    void OnGridDeleteRow(const QList<int>& rows, bool* allow);

    // Saves the list and closes, unless a password repeats. Where another program removed a
    // user whom the list changed, that change is not saved: the dialog says so and stays
    // open with the list as the settings hold it now.
    void accept() override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // One row per user of the list as the settings hold it now, and the empty row.
    void Fill();
    void SetTexts();
    void FitColumns();
    QStringList LevelTexts() const;
    void TranslateLevelCells();
    // A row's password: the saved hash, or the typed text; both empty for none typed.
    struct sSecret
    {
        QString hash;
        QString plain;
    };
    sSecret Secret(int row) const;
    void SetSecret(int row, const sSecret& secret);
    bool SamePassword(int rowA, int rowB, QString& shown) const;

    CSparkGrid* m_grid;
    std::vector<sJbPw> m_read;      // the list as the rows were filled from it
    std::vector<sSecret> m_secrets; // indexed by the password cell's data - 1
    QStringList m_levelTexts;        // the level cells' texts in their current language
};
