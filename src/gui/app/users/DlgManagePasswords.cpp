/*
 * Fills a grid with the user list read through AppCore, lets it be edited in place, and on OK
 * hands both the list as read and the list as edited to SavePasswords. Password text stays out of
 * the cells: a password cell shows a mask, and its item data refers to an entry of m_secrets, so
 * deleting a row does not renumber the others. The grid's endEdit signal moves a typed password
 * into m_secrets and adds a new empty row when the last one gets a name. Levels are read back from
 * translated cell texts, so m_levelTexts has to match the language of the cells.
 */
#include "gui/app/users/DlgManagePasswords.h"

#include "core/app/AppCore.h"
#include "core/app/users/PasswordHash.h"
#include "core/app/users/UserLevels.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/SharedFile.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/PasswordsTextIds.h"
#include "core/util/textids/UsersTextIds.h"
#include "gui/app/users/PasswordCellDelegate.h"
#include "gui/ui/grid/SparkGrid.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

CDlgManagePasswords::CDlgManagePasswords(QWidget* parent) : CDlgBase(IDD, parent), m_grid(new CSparkGrid(this))
{
    auto* layout = new QVBoxLayout(this);
    SetCtrlId(m_grid, IDC_GRID);
    layout->addWidget(m_grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgManagePasswords::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgManagePasswords::reject);
    resize(640, 8 * ROW_HEIGHT + 80);

    m_grid->SetColumnCount(3);
    m_grid->SetFixedRowCount(1);
    m_grid->SetFixedColumnCount(0);
    m_grid->SetRowCount(1);
    m_grid->SetEditable(true);
    m_grid->EnableRowDeletion(true);
    m_grid->GetDefaultCell(false).height = ROW_HEIGHT;
    SetTexts();
    // The texts that Fill is about to put into the cells, kept so that a language change can find
    // each cell's level by its old text.
    m_levelTexts = LevelTexts();
    Fill();
    m_grid->setItemDelegateForColumn(COL_PASSWORD, new CPasswordCellDelegate(m_grid));
    m_grid->viewport()->installEventFilter(this);

    connect(m_grid, &CSparkGrid::endEdit, this, &CDlgManagePasswords::OnGridEndEdit);
    connect(m_grid, &CSparkGrid::deleteQuery, this, &CDlgManagePasswords::OnGridDeleteRow);
}

void CDlgManagePasswords::Fill()
{
    m_grid->DeleteNonFixedRows();
    // The rows that referred to these entries are gone, so the indices can start again from the
    // beginning.
    m_secrets.clear();
    m_read.clear();
    if (AppCore())
        AppCore()->ReadPasswords(m_read);
    const QStringList levels = LevelTexts();
    for (const sJbPw& entry : m_read) {
        const int row = m_grid->InsertRow(entry.userName);
        SetSecret(row, {entry.passwordHash, {}});
        m_grid->SetCellCombo(row, COL_LEVEL, levels);
        // Levels count from 1 and the texts from 0: level 2 takes levels[1]. A stored level
        // outside the range is brought to its nearest end, so 0 becomes 1 and 7 becomes 3.
        m_grid->SetItemText(row, COL_LEVEL, levels[qBound(1, entry.level, 3) - 1]);
        m_grid->SetRowHeight(row, ROW_HEIGHT);
    }
    AddEmptyRow();
}

QString CDlgManagePasswords::PasswordMask()
{
    // The length is fixed, so the mask does not tell how long the password is.
    return QString(8, QChar(0x2022));
}

QStringList CDlgManagePasswords::LevelTexts() const
{
    // The order is part of the contract: a level's number is its position here plus one, and Fill
    // and accept convert by it.
    return {UserLevelName(USER_LEVEL_OPERATOR), UserLevelName(USER_LEVEL_CONFIGURATOR),
            UserLevelName(USER_LEVEL_EXPERT)};
}

void CDlgManagePasswords::SetTexts()
{
    setWindowTitle(LoadLangString(IDS_MANAGE_PASSWORDS));
    m_grid->SetItemText(0, COL_NAME, LoadLangString(IDS_USER_NAME));
    m_grid->SetItemText(0, COL_PASSWORD, LoadLangString(IDS_PASSWORD));
    m_grid->SetItemText(0, COL_LEVEL, LoadLangString(IDS_USER_LEVEL_HEADING));
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->setText(LoadLangString(IDS_OK));
        buttons->button(QDialogButtonBox::Cancel)->setText(LoadLangString(IDS_CANCEL));
    }
}

bool CDlgManagePasswords::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        SetTexts();
        TranslateLevelCells();
        return true;
    }
    return CDlgBase::event(e);
}

void CDlgManagePasswords::TranslateLevelCells()
{
    // The cells are read back by their texts, so they follow the language.
    const QStringList levels = LevelTexts();
    for (int row = m_grid->GetFixedRowCount(); row < m_grid->GetRowCount(); ++row) {
        // The old texts give the position and the new ones the text at that position. A text that
        // is not found gives -1 and falls back to the first level.
        const auto index = m_levelTexts.indexOf(m_grid->GetItemText(row, COL_LEVEL));
        m_grid->SetCellCombo(row, COL_LEVEL, levels);
        m_grid->SetItemText(row, COL_LEVEL, levels[qMax(qsizetype(0), index)]);
    }
    // Replaced only after the loop, which looks up the old texts until its last row.
    m_levelTexts = levels;
}

bool CDlgManagePasswords::eventFilter(QObject* watched, QEvent* e)
{
    // The grid's client area has its size only once the grid is shown and laid out; the
    // columns follow it from there.
    if (watched == m_grid->viewport() && e->type() == QEvent::Resize)
        FitColumns();
    return CDlgBase::eventFilter(watched, e);
}

void CDlgManagePasswords::FitColumns()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_grid->SetColumnWidth(COL_NAME, 200);
    m_grid->SetColumnWidth(COL_LEVEL, 120);
    // 320 is the sum of the two fixed columns. A viewport of 600 with a scroll bar of 16 leaves
    // 264 for the password; below 40 the column does not shrink further.
    m_grid->SetColumnWidth(COL_PASSWORD, qMax(40, m_grid->viewport()->width() - scrollBar - 320));
}

void CDlgManagePasswords::AddEmptyRow()
{
    const int row = m_grid->InsertRow(QString());
    m_grid->SetCellCombo(row, COL_LEVEL, LevelTexts());
    m_grid->SetItemText(row, COL_LEVEL, UserLevelName(USER_LEVEL_OPERATOR));
    m_grid->SetRowHeight(row, ROW_HEIGHT);
}

void CDlgManagePasswords::OnGridEndEdit(int row, int column)
{
    if (column == COL_PASSWORD) {
        // The typed password moves out of the cell; an empty entry keeps the old one.
        const QString typed = m_grid->GetItemText(row, COL_PASSWORD);
        // A cell that still holds the mask was not changed, and its secret stays as it is.
        if (typed != PasswordMask()) {
            const sSecret old = Secret(row);
            // Setting the old secret again brings back the mask, or leaves the cell empty if the
            // row had no password. A typed text replaces the hash, so at most one of the two is
            // set.
            SetSecret(row, typed.isEmpty() ? old : sSecret{{}, typed});
        }
    }
    // A name in the last row makes it a user's row, so a new empty one follows. Edits in other
    // rows add nothing.
    if (row == m_grid->GetRowCount() - 1 && !m_grid->GetItemText(row, COL_NAME).isEmpty())
        AddEmptyRow();
}

void CDlgManagePasswords::OnGridDeleteRow(const QList<int>& rows, bool* allow)
{
    // Row by row: every selected row but the empty one at the end goes.
    *allow = false;
    const int last = m_grid->GetRowCount() - 1;
    // Backwards, so that with rows in ascending order a deletion does not shift those still to go:
    // of rows 2 and 4, row 4 goes first and row 2 keeps its number.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it != last)
            m_grid->DeleteRow(*it);
    }
}

CDlgManagePasswords::sSecret CDlgManagePasswords::Secret(int row) const
{
    // The data is the position plus one, and 0 means no password: data 3 reads m_secrets[2].
    // Anything out of range gives an empty secret.
    const auto index = m_grid->GetItemData(row, COL_PASSWORD);
    if (index < 1 || index > static_cast<std::intptr_t>(m_secrets.size()))
        return {};
    return m_secrets[static_cast<size_t>(index - 1)];
}

void CDlgManagePasswords::SetSecret(int row, const sSecret& secret)
{
    const bool none = secret.hash.isEmpty() && secret.plain.isEmpty();
    // Appended before the data is set, because the new size is then the entry's index plus one.
    m_secrets.push_back(secret);
    m_grid->SetItemData(row, COL_PASSWORD, none ? 0 : static_cast<std::intptr_t>(m_secrets.size()));
    m_grid->SetItemText(row, COL_PASSWORD, none ? QString() : PasswordMask());
}

bool CDlgManagePasswords::SamePassword(int rowA, int rowB, QString& shown) const
{
    const sSecret a = Secret(rowA);
    const sSecret b = Secret(rowB);
    // Two saved passwords were compared when they were saved.
    if (!a.hash.isEmpty() && !b.hash.isEmpty())
        return false;
    // Trimmed as accept trims before hashing, so the comparison is made on what would be saved.
    const QString plainA = a.plain.trimmed();
    const QString plainB = b.plain.trimmed();
    // Text is compared with text. Two rows without any password count as the same, with an empty
    // text shown.
    if (a.hash.isEmpty() && b.hash.isEmpty()) {
        shown = plainA;
        return plainA == plainB;
    }
    shown = a.hash.isEmpty() ? plainA : plainB;
    return a.hash.isEmpty() ? VerifyPassword(plainA, b.hash) : VerifyPassword(plainB, a.hash);
}

void CDlgManagePasswords::accept()
{
    // Closes a cell editor that is still open before the rows are read.
    m_grid->EndEditing();
    std::vector<sJbPw> list;
    const QStringList levels = LevelTexts();
    for (int row = m_grid->GetFixedRowCount(); row < m_grid->GetRowCount(); ++row) {
        const QString name = m_grid->GetItemText(row, COL_NAME).trimmed();
        if (name.isEmpty())
            continue;
        // Compares with the rows above only, so each pair is met once and the focus goes to the
        // lower row of the two.
        for (int above = m_grid->GetFixedRowCount(); above < row; ++above) {
            QString shown;
            if (SamePassword(row, above, shown)) {
                ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_PASSWORD_REPEATED), shown);
                m_grid->SetFocusCell(row, COL_PASSWORD);
                return;
            }
        }
        const sSecret secret = Secret(row);
        // Position 1 gives level 2. A text that is not found gives 0, which is raised to operator
        // below.
        const int level = static_cast<int>(levels.indexOf(m_grid->GetItemText(row, COL_LEVEL))) + 1;
        // A saved hash goes back unchanged; only a newly typed password is hashed.
        list.push_back({name, secret.hash.isEmpty() ? HashPassword(secret.plain.trimmed()) : secret.hash,
                        level < USER_LEVEL_OPERATOR ? USER_LEVEL_OPERATOR : level});
    }
    // A save that failed keeps the list open as the user made it; nothing of it is saved later.
    QList<sLeftOutChange> leftOut;
    if (!AppCore())
        return;
    // The pass is moved into the save, so each press of OK has to obtain a new one.
    std::optional<CActPass<EAct::ManagePasswords>> pass = MayActOrTell<EAct::ManagePasswords>(this);
    if (!pass || !AppCore()->SavePasswords(std::move(*pass), m_read, list, &leftOut, this))
        return;
    // A change to a user that another program changed, removed or added meanwhile was not
    // saved: the list shows the users as the file holds them now.
    if (!leftOut.isEmpty()) {
        // Fill also renews m_read, so the next OK compares with the users as they are now and not
        // with the earlier state.
        Fill();
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s %s", LeftOutText(leftOut),
                          LoadLangString(IDS_USERS_LEFT_OUT));
        return;
    }
    CDlgBase::accept();
}
