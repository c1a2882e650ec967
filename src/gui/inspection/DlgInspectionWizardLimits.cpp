#include "gui/inspection/DlgInspectionWizardLimits.h"

#include "core/inspection/InspectionSettings.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkStatic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace {

struct sLimitRow
{
    int labelId;
    unsigned textId;
    int warningId;
    int alarmId;
    int targetId; // 0: no target
    int unitId;   // 0: a fixed unit text
    const char16_t* unit;
};

// In the order of the settings' limits; the dB labels take their text from the table.
constexpr sLimitRow ROWS[INSPECTION_LIMITS] = {
    {1458, IDS_WIZ_LIMIT_IPVR_REF, 1456, 1457, 0, 0, u"%"},
    {1443, IDS_LIMIT_PERFORMANCE, 1421, 1420, 0, 0, u"%"},
    {1444, IDS_LIMIT_SOS, 1423, 1422, 0, 0, u"%"},
    {1454, IDS_WIZ_LIMIT_SOS_REF, 1430, 1431, 0, 0, u"%"},
    {1451, IDS_WIZ_LIMIT_SOS_AGA, 1452, 1453, 0, 0, u"%"},
    {1445, IDS_LIMIT_AGC, 1425, 1424, 0, 1586, nullptr},
    {1455, IDS_WIZ_LIMIT_AGC_REF, 1432, 1433, 0, 1600, nullptr},
    {1446, IDS_LIMIT_SNR, 1427, 1426, 0, 1587, nullptr},
    {1447, IDS_LIMIT_SWIRL, 1429, 1428, 0, 0, u"°"},
    {1448, IDS_LIMIT_TURBULENCE, 1435, 1434, 0, 0, u"%"},
    {1449, IDS_LIMIT_PROFILE_FACTOR, 1467, 1469, 1438, 0, nullptr},
    {1450, IDS_LIMIT_SYMMETRY, 1468, 1470, 1439, 0, nullptr},
};
constexpr int PROFILE_FACTOR_ROW = LIMIT_PROFILE_FACTOR, SYMMETRY_ROW = LIMIT_SYMMETRY;
constexpr int EDIT_WIDTH = 70;

} // namespace

CDlgInspectionWizardLimits::CDlgInspectionWizardLimits(QWidget* parent, CInspectionSettings& settings)
    : CDlgBase(IDD, parent), m_settings(settings)
{
    auto* grid = new QGridLayout;
    grid->addWidget(WizardLabel(this, IDC_WARNING_HEAD), 0, 1);
    grid->addWidget(WizardLabel(this, IDC_ALARM_HEAD), 0, 2);
    grid->addWidget(WizardLabel(this, IDC_TARGET_HEAD), 0, 3);
    for (int r = 0; r < INSPECTION_LIMITS; ++r) {
        const sLimitRow& row = ROWS[r];
        grid->addWidget(WizardLabel(this, row.labelId), r + 1, 0);
        for (const auto& [id, column] : {std::pair{row.warningId, 1}, std::pair{row.alarmId, 2}, std::pair{row.targetId, 3}}) {
            if (id == 0)
                continue;
            auto* edit = WithCtrlId(new CSparkColorEdit(this), id);
            edit->setFixedWidth(EDIT_WIDTH);
            grid->addWidget(edit, r + 1, column);
        }
        CSparkStatic* unit = row.unitId ? WizardLabel(this, row.unitId) : new CSparkStatic(this);
        if (row.unit)
            unit->setText(QString::fromUtf16(row.unit));
        grid->addWidget(unit, r + 1, 4);
    }
    grid->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WizardLabel(this, IDC_METER, WIZARD_METER_STYLE));
    layout->addLayout(grid);
    layout->addLayout(WizardOkCancel(this, [this] { OnOK(); }));
    OnInitDialog();
}

bool CDlgInspectionWizardLimits::OnInitDialog()
{
    setWindowTitle(WizardCaption(IDS_PAGE_LIMITS));
    SetCtrlText(this, IDC_METER, m_settings.usm ? m_settings.usm->GetName() : QString());
    SetCtrlText(this, IDC_WARNING_HEAD, LoadLangString(IDS_LIMIT_WARNING));
    SetCtrlText(this, IDC_ALARM_HEAD, LoadLangString(IDS_LIMIT_ALARM));
    SetCtrlText(this, IDC_TARGET_HEAD, LoadLangString(IDS_LIMIT_TARGET));
    for (int r = 0; r < INSPECTION_LIMITS; ++r) {
        const sLimitRow& row = ROWS[r];
        SetCtrlText(this, row.labelId, LoadLangString(row.textId));
        if (row.unitId)
            SetCtrlText(this, row.unitId, LoadLangString(IDS_REPORT_DB));
        Edit(row.warningId)->SetDouble(m_settings.warning[static_cast<std::size_t>(r)]);
        Edit(row.alarmId)->SetDouble(m_settings.alarm[static_cast<std::size_t>(r)]);
    }
    Edit(ROWS[PROFILE_FACTOR_ROW].targetId)->SetDouble(m_settings.profile_factor_target);
    Edit(ROWS[SYMMETRY_ROW].targetId)->SetDouble(m_settings.symmetry_target);
    SkinButtons();
    CDlgBase::OnInitDialog();
    return true;
}

CSparkColorEdit* CDlgInspectionWizardLimits::Edit(int id) const
{
    return qobject_cast<CSparkColorEdit*>(FindCtrl(const_cast<CDlgInspectionWizardLimits*>(this), id));
}

void CDlgInspectionWizardLimits::OnOK()
{
    std::vector<std::pair<int, double*>> order;
    for (int r = 0; r < INSPECTION_LIMITS; ++r)
        order.emplace_back(ROWS[r].warningId, &m_settings.warning[static_cast<std::size_t>(r)]);
    for (int r = 0; r < INSPECTION_LIMITS; ++r)
        order.emplace_back(ROWS[r].alarmId, &m_settings.alarm[static_cast<std::size_t>(r)]);
    order.emplace_back(ROWS[PROFILE_FACTOR_ROW].targetId, &m_settings.profile_factor_target);
    order.emplace_back(ROWS[SYMMETRY_ROW].targetId, &m_settings.symmetry_target);
    for (const auto& [id, value] : order) {
        // GetDouble focuses the edit that does not read.
        if (!Edit(id)->GetDouble(value)) {
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_INVALID_VALUE));
            return;
        }
    }
    accept();
}
