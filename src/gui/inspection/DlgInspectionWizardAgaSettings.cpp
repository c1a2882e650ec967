#include "gui/inspection/DlgInspectionWizardAgaSettings.h"

#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The labels of the C6, C7 and C8 shares of the fixed split modes 1 to 3.
constexpr int SHARE_LABELS[3][3] = {{1486, 1487, 1491}, {1492, 1493, 1494}, {1495, 1496, 1497}};
constexpr int UNIT_CODES = 4;
constexpr int SHARE_WIDTH = 60;
constexpr const char16_t* SHARE_FORMAT = u"%.3f";

QComboBox* Combo(QWidget* parent, int id)
{
    auto* combo = WithCtrlId(new QComboBox(parent), id);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// Selects the item of a code; a code the list does not hold selects nothing.
void SelectCode(QComboBox* combo, int code)
{
    combo->setCurrentIndex(code >= 0 && code < combo->count() ? code : -1);
}

} // namespace

CDlgInspectionWizardAgaSettings::CDlgInspectionWizardAgaSettings(QWidget* parent, CInspectionSettings& settings)
    : CDlgBase(IDD, parent)
    , m_settings(settings)
    , m_fromMeter(WithCtrlId(new QRadioButton(this), IDC_PT_METER))
    , m_typed(WithCtrlId(new QRadioButton(this), IDC_PT_TYPED))
    , m_pressureUnit(Combo(this, IDC_PRESSURE_UNIT))
    , m_temperatureUnit(Combo(this, IDC_TEMPERATURE_UNIT))
    , m_normalization(Combo(this, IDC_NORMALIZATION))
    , m_method(Combo(this, IDC_METHOD))
    , m_customC6(WithCtrlId(new CSparkColorEdit(this), IDC_CUSTOM_C6))
    , m_customC7(WithCtrlId(new CSparkColorEdit(this), IDC_CUSTOM_C7))
    , m_customC8(WizardLabel(this, IDC_CUSTOM_C8))
{
    auto* ptGroup = WithCtrlId(new QGroupBox(this), IDC_PT_GROUP);
    auto* pt = new QGridLayout(ptGroup);
    pt->addWidget(m_fromMeter, 0, 0, 1, 2);
    pt->addWidget(m_typed, 1, 0, 1, 2);
    pt->addWidget(WizardLabel(ptGroup, IDC_PRESSURE_UNIT_LABEL), 2, 0);
    pt->addWidget(m_pressureUnit, 2, 1);
    pt->addWidget(WizardLabel(ptGroup, IDC_TEMPERATURE_UNIT_LABEL), 3, 0);
    pt->addWidget(m_temperatureUnit, 3, 1);
    pt->setColumnStretch(2, 1);
    auto* ptButtons = new QButtonGroup(this);
    ptButtons->addButton(m_fromMeter);
    ptButtons->addButton(m_typed);

    auto* gasGroup = WithCtrlId(new QGroupBox(this), IDC_GAS_GROUP);
    auto* gas = new QGridLayout(gasGroup);
    gas->addWidget(WizardLabel(gasGroup, IDC_NORMALIZATION_LABEL), 0, 0, 1, 2);
    gas->addWidget(m_normalization, 0, 2, 1, 3);
    auto* splitButtons = new QButtonGroup(this);
    for (std::size_t mode = 0; mode < m_split.size(); ++mode) {
        m_split[mode] = WithCtrlId(new QRadioButton(gasGroup), IDC_SPLIT[mode]);
        splitButtons->addButton(m_split[mode], static_cast<int>(mode));
    }
    gas->addWidget(m_split[0], 1, 0, 1, 5);
    gas->addWidget(WizardLabel(gasGroup, IDC_SPLIT_FIXED_LABEL), 2, 0, 1, 5);
    gas->addWidget(new CSparkStatic(gasGroup), 3, 0);
    for (int i = 0; i < 3; ++i) {
        auto* head = new CSparkStatic(gasGroup);
        head->setText(i == 0 ? QStringLiteral("C6") : i == 1 ? QStringLiteral("C7") : QStringLiteral("C8"));
        gas->addWidget(head, 3, 2 + i);
    }
    for (int row = 0; row < 3; ++row) {
        gas->addWidget(m_split[static_cast<std::size_t>(row + 1)], 4 + row, 1);
        for (int i = 0; i < 3; ++i)
            gas->addWidget(WizardLabel(gasGroup, SHARE_LABELS[row][i]), 4 + row, 2 + i);
    }
    m_customC6->setFixedWidth(SHARE_WIDTH);
    m_customC7->setFixedWidth(SHARE_WIDTH);
    gas->addWidget(m_split[4], 7, 1);
    gas->addWidget(m_customC6, 7, 2);
    gas->addWidget(m_customC7, 7, 3);
    gas->addWidget(m_customC8, 7, 4);
    gas->setColumnMinimumWidth(0, 20);
    gas->setColumnStretch(5, 1);

    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(WizardLabel(this, IDC_METHOD_LABEL));
    methodRow->addWidget(m_method);
    methodRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WizardLabel(this, IDC_METER, WIZARD_METER_STYLE));
    layout->addWidget(ptGroup);
    layout->addWidget(gasGroup);
    layout->addLayout(methodRow);
    layout->addLayout(WizardOkCancel(this, [this] { OnOK(); }));

    connect(m_fromMeter, &QRadioButton::toggled, this, &CDlgInspectionWizardAgaSettings::UpdateUnitCombos);
    connect(m_customC6, &QLineEdit::textEdited, this, &CDlgInspectionWizardAgaSettings::OnCustomShareEdited);
    connect(m_customC7, &QLineEdit::textEdited, this, &CDlgInspectionWizardAgaSettings::OnCustomShareEdited);
    OnInitDialog();
}

bool CDlgInspectionWizardAgaSettings::OnInitDialog()
{
    setWindowTitle(WizardCaption(IDS_WIZ_AGA10_SETTINGS));
    SetCtrlText(this, IDC_METER, m_settings.usm ? m_settings.usm->GetName() : QString());
    static_cast<QGroupBox*>(FindCtrl(this, IDC_PT_GROUP))->setTitle(LoadLangString(IDS_WIZ_PT_SOURCE));
    static_cast<QGroupBox*>(FindCtrl(this, IDC_GAS_GROUP))->setTitle(LoadLangString(IDS_WIZ_GAS_COMPONENTS));
    m_fromMeter->setText(LoadLangString(IDS_WIZ_PT_FROM_METER));
    m_typed->setText(LoadLangString(IDS_WIZ_TYPED_IN_PROGRAM));
    SetCtrlText(this, IDC_PRESSURE_UNIT_LABEL, LoadLangString(IDS_WIZ_PRESSURE_UNIT));
    SetCtrlText(this, IDC_TEMPERATURE_UNIT_LABEL, LoadLangString(IDS_WIZ_TEMPERATURE_UNIT));
    SetCtrlText(this, IDC_NORMALIZATION_LABEL, LoadLangString(IDS_WIZ_NORMALIZATION));
    m_split[0]->setText(LoadLangString(IDS_WIZ_SPLIT_INDEPENDENT));
    SetCtrlText(this, IDC_SPLIT_FIXED_LABEL, LoadLangString(IDS_WIZ_SPLIT_FIXED));
    SetCtrlText(this, IDC_METHOD_LABEL, LoadLangString(IDS_WIZ_SOS_STANDARD));

    // Every temperature code is offered, so that a stored K or °R is shown and kept.
    m_pressureUnit->clear();
    m_temperatureUnit->clear();
    for (int code = 0; code < UNIT_CODES; ++code) {
        m_pressureUnit->addItem(GetPressureUnitText(code));
        m_temperatureUnit->addItem(GetTemperatureUnitText(code));
    }
    m_normalization->clear();
    m_normalization->addItems({LoadLangString(IDS_WIZ_NORMALIZE_C1), LoadLangString(IDS_WIZ_NORMALIZE_PRO_RATA)});
    m_method->clear();
    m_method->addItems({GetSosMethodName(SOS_METHOD_AGA10), GetSosMethodName(SOS_METHOD_ISO20765)});
    for (QComboBox* combo : {m_pressureUnit, m_temperatureUnit, m_normalization, m_method})
        SetComboDropHeight(combo, combo->count());

    (m_settings.pt_source == PT_SOURCE_METER ? m_fromMeter : m_typed)->setChecked(true);
    SelectCode(m_pressureUnit, m_settings.pressure_unit);
    SelectCode(m_temperatureUnit, m_settings.temperature_unit);
    SelectCode(m_normalization, m_settings.normalization_method);
    SelectCode(m_method, m_settings.aga10mod);
    for (int mode = 1; mode <= 3; ++mode) {
        const sGasSplitShares shares = GasSplitShares(mode, 0, 0);
        const double values[3] = {shares.c6, shares.c7, shares.c8};
        for (int i = 0; i < 3; ++i)
            SetCtrlText(this, SHARE_LABELS[mode - 1][i], Sprintf(SHARE_FORMAT, values[i]));
    }
    m_customC6->SetDouble(m_settings.c6_split_c6, SHARE_FORMAT);
    m_customC7->SetDouble(m_settings.c6_split_c7, SHARE_FORMAT);
    m_customC8->setText(Sprintf(SHARE_FORMAT, 1.0 - m_settings.c6_split_c6 - m_settings.c6_split_c7));
    const int mode = m_settings.c6_split;
    if (mode >= 0 && mode < static_cast<int>(m_split.size()))
        m_split[static_cast<std::size_t>(mode)]->setChecked(true);
    UpdateUnitCombos();
    SkinButtons();
    CDlgBase::OnInitDialog();
    return true;
}

void CDlgInspectionWizardAgaSettings::UpdateUnitCombos()
{
    const bool typed = !m_fromMeter->isChecked();
    m_pressureUnit->setEnabled(typed);
    m_temperatureUnit->setEnabled(typed);
}

QString CDlgInspectionWizardAgaSettings::CustomC8Text() const { return m_customC8->text(); }

void CDlgInspectionWizardAgaSettings::OnCustomShareEdited()
{
    m_split[GAS_SPLIT_CUSTOM]->setChecked(true);
    double c6 = 0, c7 = 0;
    const bool read = ParseDouble(m_customC6->text(), c6) && ParseDouble(m_customC7->text(), c7);
    m_customC8->setText(read ? Sprintf(SHARE_FORMAT, 1.0 - c6 - c7) : QString());
}

void CDlgInspectionWizardAgaSettings::OnOK()
{
    m_settings.pt_source = m_fromMeter->isChecked() ? PT_SOURCE_METER : PT_SOURCE_TYPED;
    // Nothing chosen (a stored code the list does not hold) keeps the stored code.
    if (m_pressureUnit->currentIndex() >= 0)
        m_settings.pressure_unit = m_pressureUnit->currentIndex();
    if (m_temperatureUnit->currentIndex() >= 0)
        m_settings.temperature_unit = m_temperatureUnit->currentIndex();
    if (m_normalization->currentIndex() >= 0)
        m_settings.normalization_method = m_normalization->currentIndex();
    if (!m_customC6->GetDouble(&m_settings.c6_split_c6) || !m_customC7->GetDouble(&m_settings.c6_split_c7)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s %s", LoadLangString(IDS_WIZ_SPLIT_INDEPENDENT),
                          LoadLangString(IDS_WIZ_INVALID));
        return;
    }
    m_settings.c6_split = GAS_SPLIT_NONE;
    for (std::size_t mode = 0; mode < m_split.size(); ++mode) {
        if (m_split[mode]->isChecked())
            m_settings.c6_split = static_cast<int>(mode);
    }
    if (m_method->currentIndex() >= 0)
        m_settings.aga10mod = m_method->currentIndex();
    accept();
}
