/*
 * Shows the limits as a table with one row per quantity and columns for warning, alarm and target.
 * Each limit has one running index, which LimitRow and LimitColumn turn into its place; the edits,
 * the entries and the error position all use it. RecordToControls fills the controls from a
 * record, Entries collects them again, and ValidateToRecord has them read into the record or
 * restores what was there.
 */
#include "gui/config/usmsettings/DlgUsmSettingsLimits.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/util/LangStrings.h"
#include "core/util/UserActs.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Describes one table row: the ids of its controls, its label and its unit. An empty unit shows no
// text, while null takes the translated dB text.
struct sLimitRow
{
    int box;
    unsigned label;
    int warning, alarm, target; // control ids; target 0: none
    const char16_t* unit;       // null: the dB text
};
// The row number from LimitRow indexes this table, so its order must match that function.
constexpr sLimitRow ROWS[USM_LIMIT_ROWS] = {
    {1601, IDS_LIMIT_PERFORMANCE, 1421, 1420, 0, u"%"},    {1602, IDS_LIMIT_SOS, 1423, 1422, 0, u"%"},
    {1603, IDS_LIMIT_AGC, 1425, 1424, 0, nullptr},         {1604, IDS_LIMIT_SNR, 1427, 1426, 0, nullptr},
    {1605, IDS_LIMIT_SWIRL, 1429, 1428, 0, u"°"},          {1606, IDS_LIMIT_TURBULENCE, 1435, 1434, 0, u"%"},
    {1607, IDS_LIMIT_PROFILE_FACTOR, 1431, 1430, 1438, u""}, {1608, IDS_LIMIT_SYMMETRY, 1433, 1432, 1439, u""}};
constexpr unsigned COLUMN_TITLES[] = {IDS_LIMIT_WARNING, IDS_LIMIT_ALARM, IDS_LIMIT_TARGET};
constexpr int COLUMN_TITLE_IDS[] = {1436, 1440, 1442};
constexpr int FIRST_EDIT_COLUMN = 1;
constexpr int EDIT_CHARS = 9;

} // namespace

CDlgUsmSettingsLimits::CDlgUsmSettingsLimits(QWidget* parent) : CUsmSettingsChildDialog(parent)
{
    auto* grid = new QGridLayout(this);
    for (int column = 0; column < 3; ++column) {
        auto* title = new QLabel(LoadLangString(COLUMN_TITLES[column]), this);
        SetCtrlId(title, COLUMN_TITLE_IDS[column]);
        grid->addWidget(title, 0, FIRST_EDIT_COLUMN + column);
    }
    for (int row = 0; row < USM_LIMIT_ROWS; ++row) {
        const sLimitRow& r = ROWS[row];
        auto* box = new CSparkCheckBox(LoadLangString(r.label), this);
        SetCtrlId(box, r.box);
        m_used[static_cast<std::size_t>(row)] = box;
        grid->addWidget(box, row + 1, 0);
        connect(box, &QCheckBox::clicked, this, [this, row] { OnUsedBox(row); });
        const QString unit = r.unit ? QString::fromUtf16(r.unit) : LoadLangString(IDS_REPORT_DB);
        grid->addWidget(new QLabel(unit, this), row + 1, FIRST_EDIT_COLUMN + 3);
    }
    for (int i = 0; i < USM_LIMIT_COUNT; ++i) {
        const sLimitRow& r = ROWS[LimitRow(i)];
        const int column = LimitColumn(i);
        auto* edit = new CSparkColorEdit(this);
        // Columns 0, 1 and 2 stand for warning, alarm and target.
        SetCtrlId(edit, column == 0 ? r.warning : column == 1 ? r.alarm : r.target);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * EDIT_CHARS);
        m_edits[static_cast<std::size_t>(i)] = edit;
        grid->addWidget(edit, LimitRow(i) + 1, FIRST_EDIT_COLUMN + column);
    }
    grid->setRowStretch(USM_LIMIT_ROWS + 1, 1);
    grid->setColumnStretch(FIRST_EDIT_COLUMN + 4, 1);
    // The level governs: below Configurator nothing on the page can be changed.
    m_editable = AppCore() && AppCore()->GetUserLevel() >= ActLevel(EAct::MeterLimits);
    // The edits become read-only and not disabled, because OnUsedBox sets their enabled state by
    // the check boxes, independently of the user level.
    for (CSparkColorEdit* edit : m_edits)
        edit->setReadOnly(!m_editable);
    for (CSparkCheckBox* box : m_used)
        box->setEnabled(m_editable);
}

void CDlgUsmSettingsLimits::ShowSettings(const sUsmSettings& record, CUSM*) { RecordToControls(record); }

// Setting a box from code does not send clicked, so OnUsedBox is called for each row to bring its
// edits in line.
void CDlgUsmSettingsLimits::RecordToControls(const sUsmSettings& record)
{
    const sLimitEntries entries = EntriesOfLimits(record.limits);
    for (int i = 0; i < USM_LIMIT_COUNT; ++i)
        Edit(i)->setText(entries.numbers.value(i));
    for (int row = 0; row < USM_LIMIT_ROWS; ++row) {
        UsedBox(row)->setChecked(entries.used[static_cast<std::size_t>(row)]);
        OnUsedBox(row);
    }
}

void CDlgUsmSettingsLimits::OnUsedBox(int row)
{
    // Warning and alarm follow their box; a target stays as it is.
    const bool used = UsedBox(row)->isChecked();
    for (int i = 0; i < USM_LIMIT_COUNT; ++i) {
        if (LimitRow(i) == row && LimitColumn(i) < 2)
            Edit(i)->setEnabled(used);
    }
}

// Reads all edits in index order, including those disabled by their box, so that positions in
// numbers match the limit indexes.
sLimitEntries CDlgUsmSettingsLimits::Entries() const
{
    sLimitEntries entries;
    for (int i = 0; i < USM_LIMIT_COUNT; ++i)
        entries.numbers << Edit(i)->text();
    for (int row = 0; row < USM_LIMIT_ROWS; ++row)
        entries.used[static_cast<std::size_t>(row)] = UsedBox(row)->isChecked();
    return entries;
}

// Leaves the record changed only when it returns PAGE_CHANGED; on the other ways out it holds its
// former values. Invalid entries raise a question even when ask is false, as ask governs only the
// saving of valid ones.
int CDlgUsmSettingsLimits::ValidateToRecord(sUsmSettings& record, bool ask)
{
    // What the user could not change is not read back: a value shown rounded stays exact.
    if (!m_editable)
        return PAGE_UNCHANGED;
    const sUsmSettings copy = record;
    bool changed = false;
    // The result is the index of an entry that cannot be used, or negative if all are fine.
    const int bad = ReadLimitEntries(Entries(), record.limits, &changed);
    if (bad >= 0) {
        // The limits may be partly overwritten by now, so the whole record is put back before the
        // user is asked.
        record = copy;
        Edit(bad)->setFocus();
        const QString field = LoadLangString(ROWS[LimitRow(bad)].label) + QStringLiteral(", ")
                              + LoadLangString(COLUMN_TITLES[LimitColumn(bad)]);
        // The message names the field by row and column title. If the user keeps the entries, the
        // page stays with the focus on that field; otherwise the controls return to the record's
        // values.
        if (!AskDiscardChanges(this, LoadLangString(IDS_INVALID_VALUE) + QStringLiteral("\n(") + field + u')'))
            return PAGE_STAY;
        RecordToControls(record);
        return PAGE_UNCHANGED;
    }
    if (!changed)
        return PAGE_UNCHANGED;
    // With ask false, as for OK and Apply, valid changes are taken without a question. If the user
    // declines, record and controls both go back.
    if (ask && !AskSaveChanges(this)) {
        record = copy;
        RecordToControls(record);
        return PAGE_UNCHANGED;
    }
    return PAGE_CHANGED;
}
