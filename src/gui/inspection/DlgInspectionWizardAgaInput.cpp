/*
 * Runs the wizard page where pressure, temperature and gas composition are entered or followed
 * from the meter, and compares the speed of sound calculated from them with the one the meter
 * measures. Edits, the timer and preset choices lead to CalcSos, which has StorePage write the
 * page into a copy of the settings; the shared settings take the entries when the user goes back
 * or continues. UpdatePtControls must run before anything reads meter values, as it sets the
 * definitions and registrations that OnTimer and CalcSos use. With an existing log there is no
 * calculation and its rows are hidden.
 */
#include "gui/inspection/DlgInspectionWizardAgaInput.h"

#include "core/app/AppCore.h"
#include "core/inspection/AgaPresets.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/inspection/procedure/InspectionProcedure.h"
#include "core/inspection/wizard/GasEntryRules.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "core/util/textids/WorkflowsTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/widgets/flow/FlowBarLayout.h"
#include "gui/inspection/DlgInspectionWizardAgaSettings.h"
#include "gui/inspection/DlgInspectionWizardPresetName.h"
#include "gui/inspection/GridGas.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkSeparator.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/images/PngImageList.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int EDIT_WIDTH = 90;
// Display formats, applied when a number is put into a control: with three decimals a speed of
// 412.3456 shows as 412.346, with two a deviation of 0.1234 shows as 0.12.
constexpr const char16_t* PT_FORMAT = u"%.2f";
constexpr const char16_t* AMBIENT_FORMAT = u"%.3f";
constexpr const char16_t* SOS_FORMAT = u"%.3f";
constexpr const char16_t* DEVIATION_FORMAT = u"%.2f";

struct sPresetButton
{
    int id;
    int png;
    unsigned tip;
};
// The order here is the order of the buttons in the row. The constructor creates them from this
// table and OnInitDialog takes their tooltips from it, so a new entry also needs a case in the
// click handler, where any id not named there ends in OnRename.
constexpr sPresetButton PRESET_BUTTONS[] = {
    {CDlgInspectionWizardAgaInput::IDC_SAVE_NEW, IDP_ADD, IDS_WIZ_PRESET_SAVE_NEW},
    {CDlgInspectionWizardAgaInput::IDC_SAVE, IDP_SAVE_IMAGE, IDS_WIZ_PRESET_SAVE},
    {CDlgInspectionWizardAgaInput::IDC_DELETE, IDP_DELETE, IDS_WIZ_PRESET_DELETE},
    {CDlgInspectionWizardAgaInput::IDC_RENAME, IDP_RENAME, IDS_WIZ_PRESET_RENAME},
};

// A preset's icon for the combo box's items.
QIcon PresetIcon(int png)
{
    // The list is made in the picture's own size; if it cannot be created the item gets an empty
    // icon and stays usable by its text.
    const QSize size = GetPngSize(png);
    CPngImageList images;
    if (!images.Create(size.width(), size.height()))
        return {};
    return QIcon(images.GetImage(images.AddPng(png, CLR_WHITE)));
}

} // namespace

// Builds the controls, lays them out, connects them and only then calls OnInitDialog, which looks
// the controls up by their ids and therefore needs every one of them to exist. The settings are
// held by reference, so they must outlive the page.
CDlgInspectionWizardAgaInput::CDlgInspectionWizardAgaInput(QWidget* parent, CInspectionSettings& settings)
    : CDlgBase(IDD, parent)
    , m_settings(settings)
    , m_grid(WithCtrlId(new CGridGas(this, settings), IDC_GRID))
    , m_presets(WithCtrlId(new QComboBox(this), IDC_PRESETS))
    , m_pressure(WithCtrlId(new CSparkColorEdit(this), IDC_PRESSURE))
    , m_ambient(WithCtrlId(new CSparkColorEdit(this), IDC_AMBIENT))
    , m_temperature(WithCtrlId(new CSparkColorEdit(this), IDC_TEMPERATURE))
{
    for (CSparkColorEdit* edit : {m_pressure, m_ambient, m_temperature})
        edit->setFixedWidth(EDIT_WIDTH);
    auto* pt = new QGridLayout;
    pt->addWidget(WizardLabel(this, IDC_PRESSURE_LABEL), 0, 0);
    pt->addWidget(m_pressure, 0, 1);
    pt->addWidget(WizardLabel(this, IDC_PRESSURE_UNIT), 0, 2);
    pt->addWidget(WizardLabel(this, IDC_AMBIENT_LABEL), 1, 0);
    pt->addWidget(m_ambient, 1, 1);
    pt->addWidget(WizardLabel(this, IDC_AMBIENT_UNIT), 1, 2);
    pt->addWidget(WizardLabel(this, IDC_TEMPERATURE_LABEL), 2, 0);
    pt->addWidget(m_temperature, 2, 1);
    pt->addWidget(WizardLabel(this, IDC_TEMPERATURE_UNIT), 2, 2);
    // The empty column 3 takes the spare width, which keeps label, field and unit together at the
    // left.
    pt->setColumnStretch(3, 1);

    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(WizardLabel(this, IDC_PRESETS_LABEL));
    presetRow->addWidget(m_presets, 1);
    for (const sPresetButton& b : PRESET_BUTTONS) {
        auto* button = WithCtrlId(new CSparkButton(this), b.id);
        button->SetPng(b.png, true);
        presetRow->addWidget(button);
        // The id is copied into the handler because the loop variable is gone by the time of the
        // click.
        connect(button, &QPushButton::clicked, this, [this, id = b.id] {
            switch (id) {
            case IDC_SAVE_NEW: OnSaveNew(); break;
            case IDC_SAVE: OnSave(); break;
            case IDC_DELETE: OnDelete(); break;
            default: OnRename(); break;
            }
        });
    }

    auto* sos = new QGridLayout;
    // One row per result: label, value, unit. The deviation has no unit of its own, so the percent
    // sign takes that place.
    const int rows[3][3] = {{IDC_CALC_LABEL, IDC_CALC, IDC_CALC_UNIT},
                            {IDC_MEASURED_LABEL, IDC_MEASURED, IDC_MEASURED_UNIT},
                            {IDC_DEVIATION_LABEL, IDC_DEVIATION, IDC_PERCENT}};
    for (int r = 0; r < 3; ++r) {
        sos->addWidget(WizardLabel(this, rows[r][0]), r, 0);
        CSparkStatic* value = WizardLabel(this, rows[r][1]);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(EDIT_WIDTH);
        sos->addWidget(value, r, 1);
        sos->addWidget(WizardLabel(this, rows[r][2]), r, 2);
    }
    auto* settingsButton = WithCtrlId(new QPushButton(this), IDC_SETTINGS);
    // Column 4 lies beyond the stretching column 3, which pushes the button to the right edge of
    // the first row.
    sos->addWidget(settingsButton, 0, 4, 1, 1, Qt::AlignRight);
    sos->setColumnStretch(3, 1);

    auto* back = WithCtrlId(new QPushButton(this), IDC_BACK);
    auto* cancel = WithCtrlId(new QPushButton(this), IDCANCEL_BUTTON);
    auto* next = WithCtrlId(new QPushButton(this), IDC_CONTINUE);
    next->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(next);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WizardLabel(this, IDC_METER, WIZARD_METER_STYLE));
    layout->addLayout(pt);
    layout->addLayout(WizardHeading(this, IDC_GAS_HEADING));
    layout->addLayout(presetRow);
    layout->addWidget(m_grid);
    layout->addLayout(sos);
    layout->addWidget(new CSparkSeparator(this));
    layout->addLayout(buttons);

    // editingFinished comes with Enter and when the field loses the focus, not with each key, so a
    // half-typed number brings up no message.
    for (CSparkColorEdit* edit : {m_pressure, m_ambient, m_temperature})
        connect(edit, &QLineEdit::editingFinished, this, [this] { CalcSos(true); });
    // The modified flag has to be set before UpdateButtons, which derives from it what may be
    // saved.
    connect(m_grid, &CGridGas::compositionEdited, this, [this] {
        m_modified = true;
        UpdateButtons();
        CalcSos(true);
    });
    // Qt emits activated for a choice by the user, not for setCurrentIndex. The preset methods can
    // therefore move the selection without OnPresetChosen loading a composition into the grid.
    connect(m_presets, &QComboBox::activated, this, &CDlgInspectionWizardAgaInput::OnPresetChosen);
    connect(settingsButton, &QPushButton::clicked, this, &CDlgInspectionWizardAgaInput::OnSettings);
    connect(back, &QPushButton::clicked, this, &CDlgInspectionWizardAgaInput::OnBack);
    connect(next, &QPushButton::clicked, this, &CDlgInspectionWizardAgaInput::OnContinue);
    // Cancel goes past StorePage, so the entries on the page are not taken over into the settings.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_timer, &QTimer::timeout, this, &CDlgInspectionWizardAgaInput::OnTimer);
    ForwardAppMessages(parent, this);
    OnInitDialog();
}

// Gives up the registers UpdatePtControls registered for the meter's pressure and temperature.
CDlgInspectionWizardAgaInput::~CDlgInspectionWizardAgaInput() { m_registrations.UnregisterAll(); }

// Fills texts and values in an order that counts: UpdatePtControls provides the definitions and
// the grid gets its composition before CalcSos reads both, and the timer starts once the page is
// complete. The first calculation shows no messages, as the user has entered nothing yet.
bool CDlgInspectionWizardAgaInput::OnInitDialog()
{
    setWindowTitle(WizardCaption(IDS_WIZ_AGA10_VALUES));
    SetCtrlText(this, IDC_METER, m_settings.usm ? m_settings.usm->GetName() : QString());
    SetCtrlText(this, IDC_AMBIENT_LABEL, LoadLangString(IDS_WIZ_AMBIENT_PRESSURE));
    SetCtrlText(this, IDC_GAS_HEADING, LoadLangString(IDS_WIZ_GAS_COMPONENTS));
    SetCtrlText(this, IDC_PRESETS_LABEL, LoadLangString(IDS_WIZ_PRESETS));
    SetCtrlText(this, IDC_CALC_LABEL, LoadLangString(IDS_WIZ_SOS_AGA10_LABEL));
    SetCtrlText(this, IDC_MEASURED_LABEL, LoadLangString(IDS_WIZ_METER_VALUE));
    SetCtrlText(this, IDC_DEVIATION_LABEL, LoadLangString(IDS_REPORT_DEVIATION));
    SetCtrlText(this, IDC_PERCENT, QStringLiteral("%"));
    SetCtrlText(this, IDC_SETTINGS, LoadLangString(IDS_WIZ_AGA10_SETTINGS) + QStringLiteral("..."));
    SetCtrlText(this, IDC_BACK, LoadLangString(IDS_WORKFLOW_BACK));
    SetCtrlText(this, IDCANCEL_BUTTON, LoadLangString(IDS_CANCEL));
    SetCtrlText(this, IDC_CONTINUE,
                LangExclamation(LoadLangString(ExistingLog() ? IDS_WIZ_MAKE_REPORT : IDS_WIZ_RUN_INSPECTION)));
    for (const sPresetButton& b : PRESET_BUTTONS)
        ToolTips().SetToolWindow(Button(b.id), LoadLangString(b.tip));
    // CalcSos and the measured part of OnTimer return early for an existing log, so these nine
    // controls would stay without values.
    if (ExistingLog()) {
        for (int id : {IDC_CALC_LABEL, IDC_CALC, IDC_CALC_UNIT, IDC_MEASURED_LABEL, IDC_MEASURED, IDC_MEASURED_UNIT,
                       IDC_DEVIATION_LABEL, IDC_DEVIATION, IDC_PERCENT})
            FindCtrl(this, id)->hide();
    }
    UpdatePtControls();
    m_grid->SetComposition(&m_settings.gu);
    FillPresets();
    SkinButtons();
    CalcSos(false);
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_timer.start(WIZARD_TIMER_MS);
    CDlgBase::OnInitDialog();
    return true;
}

bool CDlgInspectionWizardAgaInput::FromMeter() const { return m_settings.pt_source == PT_SOURCE_METER; }

bool CDlgInspectionWizardAgaInput::ExistingLog() const { return m_settings.log_mode == LOG_MODE_EXISTING; }

CSparkButton* CDlgInspectionWizardAgaInput::Button(int id) const
{
    // Gives null when the id belongs to no CSparkButton. The callers use the result unchecked and
    // so must pass ids from PRESET_BUTTONS.
    return qobject_cast<CSparkButton*>(FindCtrl(const_cast<CDlgInspectionWizardAgaInput*>(this), id));
}

// Switches the page between values followed from the meter and values typed by hand. It starts
// from nothing each time, dropping registrations and definitions first, so it can be called again
// after the source, the units or the meter's version has changed.
void CDlgInspectionWizardAgaInput::UpdatePtControls()
{
    const QString fromMeter = FromMeter() ? Sprintf(u" (%s)", LoadLangString(IDS_USM)) : QString();
    SetCtrlText(this, IDC_PRESSURE_LABEL, LoadLangString(IDS_REPORT_PRESSURE) + fromMeter);
    SetCtrlText(this, IDC_TEMPERATURE_LABEL, LoadLangString(IDS_REPORT_TEMPERATURE) + fromMeter);
    // Has to come before the new registration below, which would otherwise add to the old one. The
    // two definitions are cleared with it, so that a switch to manual entry leaves no pointer
    // behind.
    m_registrations.UnregisterAll();
    m_druck = m_tempC = nullptr;
    CUSM* meter = const_cast<CUSM*>(m_settings.usm);
    // Ambient pressure is asked for only where a typed pressure is a gauge pressure; in every
    // other case its row is hidden.
    const bool gauge = !FromMeter() && IsGaugePressureUnit(m_settings.pressure_unit);
    for (int id : {IDC_AMBIENT_LABEL, IDC_AMBIENT, IDC_AMBIENT_UNIT})
        FindCtrl(this, id)->setVisible(gauge);
    for (CSparkColorEdit* edit : {m_pressure, m_ambient, m_temperature})
        edit->setReadOnly(FromMeter());
    if (FromMeter()) {
        // Without a meter or its definitions both pointers stay null, which OnTimer and CalcSos
        // check before reading.
        if (meter && meter->GetUsmWerte()) {
            // The set is a local view on m_registrations. OnTimer and CalcSos each make their own
            // over the same registrations, and these last until the next UnregisterAll.
            CMbRegisterSet set(m_registrations, meter->GetMaster());
            m_druck = meter->GetUsmWerte()->FindByMacro(QStringLiteral("Druck"));
            m_tempC = meter->GetUsmWerte()->FindByMacro(QStringLiteral("TempC"));
            for (const Cusewert* def : {m_druck, m_tempC})
                if (def)
                    def->Register(meter, &set);
        }
        // The fields and units stay empty until OnTimer has read both values.
        for (CSparkColorEdit* edit : {m_pressure, m_ambient, m_temperature})
            edit->clear();
        for (int id : {IDC_PRESSURE_UNIT, IDC_AMBIENT_UNIT, IDC_TEMPERATURE_UNIT})
            SetCtrlText(this, id, QString());
        return;
    }
    // Manual entry: the fields start from the stored settings, and StorePage reads them back in
    // the same units.
    m_pressure->SetDouble(m_settings.pressure, PT_FORMAT);
    m_ambient->SetDouble(m_settings.pamb, AMBIENT_FORMAT);
    m_temperature->SetDouble(m_settings.temperature, PT_FORMAT);
    SetCtrlText(this, IDC_PRESSURE_UNIT, GetPressureUnitText(m_settings.pressure_unit));
    SetCtrlText(this, IDC_AMBIENT_UNIT, GetPressureBaseUnitText(m_settings.pressure_unit));
    SetCtrlText(this, IDC_TEMPERATURE_UNIT, GetTemperatureUnitText(m_settings.temperature_unit));
}

// Lists the presets after a blank first item that stands for no preset. Each item carries the
// address of its preset as a number, so the preset list must keep an entry at its address for as
// long as the combo box shows it.
void CDlgInspectionWizardAgaInput::FillPresets()
{
    m_presets->clear();
    m_presets->addItem(QString(), QVariant::fromValue<quintptr>(0));
    const QIcon user = PresetIcon(IDP_USER_PRESET);
    const QIcon builtIn = PresetIcon(IDP_PREDEFINED);
    CAgaPresetList& presets = AgaPresets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        sAgaPreset& preset = presets.at(i);
        m_presets->addItem(preset.user ? user : builtIn, preset.DisplayName(),
                           QVariant::fromValue(reinterpret_cast<quintptr>(&preset)));
    }
    SetComboDropHeight(m_presets, m_presets->count());
    m_presets->setCurrentIndex(0);
    m_modified = false;
    UpdateButtons();
}

sAgaPreset* CDlgInspectionWizardAgaInput::ChosenPreset() const
{
    // The blank item holds 0 and so gives null; with no item selected the data is an invalid
    // variant, which also converts to 0.
    return reinterpret_cast<sAgaPreset*>(m_presets->currentData().value<quintptr>());
}

// To be called after each change of the selection or of m_modified, since the button states depend
// on both.
void CDlgInspectionWizardAgaInput::UpdateButtons()
{
    const sPresetButtons states = PresetButtonStates(ChosenPreset(), m_modified);
    Button(IDC_SAVE_NEW)->setEnabled(states.saveNew);
    Button(IDC_SAVE)->setEnabled(states.save);
    Button(IDC_DELETE)->setEnabled(states.remove);
    Button(IDC_RENAME)->setEnabled(states.rename);
}

// The site file is written after each change to the preset list; without an application core
// nothing is written.
void CDlgInspectionWizardAgaInput::SaveSite()
{
    if (AppCore())
        AppCore()->SaveSiteFile();
}

// Follows the meter: pressure and temperature when they come from it, then the measured speed of
// sound and a new calculation. It passes false to CalcSos, so an invalid entry does not bring up a
// message with every tick.
void CDlgInspectionWizardAgaInput::OnTimer()
{
    CUSM* meter = const_cast<CUSM*>(m_settings.usm);
    if (!meter)
        return;
    if (FromMeter() && m_druck && m_tempC) {
        const CMbRegisterSet set(m_registrations, meter->GetMaster());
        QString pressure, temperature;
        bool pressureRead = false, temperatureRead = false;
        Cusewert::ReadText(m_druck, pressure, meter, &set, &pressureRead);
        Cusewert::ReadText(m_tempC, temperature, meter, &set, &temperatureRead);
        // Both or neither: the fields keep their last pair until pressure and temperature have
        // each been read, so the two shown belong together.
        if (pressureRead && temperatureRead) {
            m_pressure->SetText(pressure);
            SetCtrlText(this, IDC_PRESSURE_UNIT, m_druck->GetUnit(meter, &set));
            m_temperature->SetText(temperature);
            SetCtrlText(this, IDC_TEMPERATURE_UNIT, m_tempC->GetUnit(meter, &set));
        }
    }
    if (ExistingLog())
        return;
    QString measured, unit;
    meter->GetValueText(measured, SLOT_CM);
    meter->GetValueUnit(unit, SLOT_CM);
    SetCtrlText(this, IDC_MEASURED, measured);
    SetCtrlText(this, IDC_CALC_UNIT, unit);
    SetCtrlText(this, IDC_MEASURED_UNIT, unit);
    CalcSos(false);
}

// Writes the page into the given settings and returns whether it could. CalcSos passes a copy,
// OnBack and OnContinue the shared settings. Fields are taken in turn up to the first invalid one,
// which gets the focus; those before it have been written by then. Values followed from the meter
// are not stored, only the gas.
bool CDlgInspectionWizardAgaInput::StorePage(CInspectionSettings& settings, bool showMessages)
{
    // The message box below takes the focus from the field, which emits editingFinished and leads
    // through CalcSos back here; the timer can do the same while the box is open. The flag ends
    // such a nested call, which would otherwise open a second message.
    if (m_storing)
        return false;
    m_storing = true;
    bool stored = true;
    if (!FromMeter()) {
        for (const auto& [edit, value] : {std::pair{m_pressure, &settings.pressure}, std::pair{m_ambient, &settings.pamb},
                                          std::pair{m_temperature, &settings.temperature}}) {
            if (edit->GetDouble(value))
                continue;
            if (showMessages)
                ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_INVALID_VALUE));
            edit->setFocus();
            stored = false;
            break;
        }
    }
    // Both compositions are kept: the one entered, for the user to edit further, and the
    // normalized one, which the calculation uses.
    if (stored) {
        m_grid->Normalize();
        settings.gu = m_grid->Entered();
        settings.gu_normalized = m_grid->Normalized();
    }
    m_storing = false;
    return stored;
}

// Calculates the speed of sound from what the page shows now and displays it with its deviation
// from the meter's. It works on a copy of the settings, so trying out values does not change what
// the wizard holds.
void CDlgInspectionWizardAgaInput::CalcSos(bool showMessages)
{
    if (ExistingLog())
        return;
    CUSM* meter = const_cast<CUSM*>(m_settings.usm);
    CInspectionSettings copy(m_settings);
    // Reset first, so that after any of the early returns below m_calculation does not still carry
    // the result of earlier entries.
    m_calculation = sAga10Input{};
    m_calculation.result = ESosResult::NoComposition;
    if (!meter || !StorePage(copy, showMessages)) {
        SetCtrlText(this, IDC_CALC, QString());
        return;
    }
    // The input keeps a pointer to the composition and is itself kept in m_calculation. The gas
    // must therefore live in a member; the local copy is gone when this method returns.
    m_calculatedGas = copy.gu_normalized;
    sAga10Input input;
    input.method = copy.aga10mod;
    input.source = SOS_SOURCE_PROGRAM;
    input.composition = &m_calculatedGas;
    if (FromMeter()) {
        const CMbRegisterSet set(m_registrations, meter->GetMaster());
        // The order matters: the null checks stop the chain before a missing definition is used. A
        // failed read gives both units -1, and a negative unit ends the calculation below with
        // empty fields.
        const bool read = m_druck && m_tempC && m_druck->ReadDouble(meter, &set, &input.pressure)
                          && m_tempC->ReadDouble(meter, &set, &input.temperature);
        input.pressureUnit = read ? ParsePressureUnitText(Cusewert::GetBaseUnit(m_druck, meter, &set)) : -1;
        input.temperatureUnit = read ? ParseTemperatureUnitText(Cusewert::GetBaseUnit(m_tempC, meter, &set)) : -1;
        input.ambientPressure = 0;
        if (!read || input.pressureUnit < 0 || input.temperatureUnit < 0) {
            SetCtrlText(this, IDC_CALC, QString());
            SetCtrlText(this, IDC_DEVIATION, QString());
            return;
        }
    } else {
        input.pressure = copy.pressure;
        input.ambientPressure = copy.pamb;
        input.pressureUnit = copy.pressure_unit;
        input.temperature = copy.temperature;
        input.temperatureUnit = copy.temperature_unit;
    }
    // The result is asked for in the base unit of the meter's own value, so that the two speeds
    // can be compared without conversion.
    meter->GetValueBaseUnit(input.speedUnitText, SLOT_CM);
    CalcAga10SpeedOfSound(input);
    // Kept before the result is checked, so m_calculation also tells why a calculation failed.
    m_calculation = input;
    if (input.result != ESosResult::Ok) {
        SetCtrlText(this, IDC_CALC, QString());
        SetCtrlText(this, IDC_DEVIATION, QString());
        return;
    }
    SetCtrlText(this, IDC_CALC, Sprintf(SOS_FORMAT, input.speedOfSound));
    const double measured = meter->GetValue(SLOT_CM);
    // Without a measured value the calculated speed still shows and only the deviation stays
    // empty.
    SetCtrlText(this, IDC_DEVIATION,
                HasValue(measured) ? Sprintf(DEVIATION_FORMAT, SosDeviationPercent(input.speedOfSound, measured))
                                   : QString());
}

// The meter arrives as an address that is only compared, not used. The message counts as handled
// for other meters too; with typed values nothing needs to be read again.
bool CDlgInspectionWizardAgaInput::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) != WM_APP_METER_VERSION_CHANGED)
        return CDlgBase::event(e);
    // What was read by the old version's definitions goes with them; typed entries stay.
    if (reinterpret_cast<const CUSM*>(static_cast<CAppEvent*>(e)->wParam()) == m_settings.usm && FromMeter()) {
        UpdatePtControls();
        CalcSos(false);
    }
    return true;
}

// Loads the chosen preset into the grid. The blank item changes neither the composition nor
// m_modified, only the buttons.
void CDlgInspectionWizardAgaInput::OnPresetChosen(int index)
{
    if (auto* preset = reinterpret_cast<sAgaPreset*>(m_presets->itemData(index).value<quintptr>())) {
        m_modified = false;
        // The sum is written into the preset itself before the grid gets it: C6 0.05, C7 0.02 and
        // C8 0.01 give a C6PLUS of 0.08.
        preset->composition[GAS_C6PLUS] =
            preset->composition[GAS_C6] + preset->composition[GAS_C7] + preset->composition[GAS_C8];
        m_grid->SetComposition(&preset->composition);
        CalcSos(true);
    }
    UpdateButtons();
}

// Adds the normalized composition as a user preset under the name asked for. Cancelling the name
// page changes nothing.
void CDlgInspectionWizardAgaInput::OnSaveNew()
{
    CDlgInspectionWizardPresetName name(this, QString());
    if (RunWizardPage(name) != QDialog::Accepted)
        return;
    m_grid->Normalize();
    sAgaPreset preset;
    preset.name = name.GetName();
    preset.user = true;
    preset.composition = m_grid->Normalized();
    sAgaPreset& added = AgaPresets().Append(std::move(preset));
    m_presets->addItem(PresetIcon(IDP_USER_PRESET), added.DisplayName(),
                       QVariant::fromValue(reinterpret_cast<quintptr>(&added)));
    SetComboDropHeight(m_presets, m_presets->count());
    // Selects the new item, the last one, without reloading the grid, whose composition the preset
    // was just made from.
    m_presets->setCurrentIndex(m_presets->count() - 1);
    m_modified = false;
    UpdateButtons();
    SaveSite();
}

void CDlgInspectionWizardAgaInput::OnSave()
{
    sAgaPreset* preset = ChosenPreset();
    // Only the user's own presets may be overwritten; OnDelete and OnRename have the same check.
    if (!preset || !preset->user)
        return;
    m_grid->Normalize();
    preset->composition = m_grid->Normalized();
    m_modified = false;
    UpdateButtons();
    SaveSite();
    ShowMessageBoxFor(this, MB_OK | MB_ICONINFORMATION, LoadLangString(IDS_WIZ_PRESET_SAVED), preset->name);
}

void CDlgInspectionWizardAgaInput::OnDelete()
{
    sAgaPreset* preset = ChosenPreset();
    if (!preset || !preset->user)
        return;
    if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_WIZ_PRESET_DELETE_QUESTION), preset->name)
        != IDYES)
        return;
    const int item = m_presets->currentIndex();
    CAgaPresetList& presets = AgaPresets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (&presets.at(i) == preset) {
            presets.Remove(i);
            break;
        }
    }
    // The item still holds the address of the preset just removed. Going to the blank item first
    // keeps Qt from selecting a neighbour on removal, and UpdateButtons, which follows the address
    // of the current item, may run only after this.
    m_presets->setCurrentIndex(0);
    m_presets->removeItem(item);
    SetComboDropHeight(m_presets, m_presets->count());
    UpdateButtons();
    SaveSite();
}

void CDlgInspectionWizardAgaInput::OnRename()
{
    sAgaPreset* preset = ChosenPreset();
    if (!preset || !preset->user)
        return;
    CDlgInspectionWizardPresetName name(this, preset->name);
    if (RunWizardPage(name) != QDialog::Accepted)
        return;
    preset->name = name.GetName();
    const int item = m_presets->currentIndex();
    // The new item goes in behind the old one and moves up when that is removed: for item 3 it is
    // inserted at 4, ends at 3 and is selected there again. It carries the same preset address, as
    // renaming does not replace the preset.
    m_presets->insertItem(item + 1, PresetIcon(IDP_USER_PRESET), preset->DisplayName(),
                          QVariant::fromValue(reinterpret_cast<quintptr>(preset)));
    m_presets->removeItem(item);
    m_presets->setCurrentIndex(item);
    UpdateButtons();
    SaveSite();
}

// Lets the settings page work on the shared settings and then brings this page in line with them,
// however the other page was closed, since its result is not looked at.
void CDlgInspectionWizardAgaInput::OnSettings()
{
    CDlgInspectionWizardAgaSettings page(this, m_settings);
    RunWizardPage(page);
    UpdatePtControls();
    // The ambient-pressure row comes and goes with the unit.
    FitToContent();
    if (m_settings.c6_split != GAS_SPLIT_NONE)
        m_grid->Entered().SplitHexanePlus(m_settings.c6_split, m_settings.c6_split_c6, m_settings.c6_split_c7);
    m_grid->SetComposition(nullptr);
    // With values from the meter the registers have just been registered anew, so the calculation
    // is left to the next timer tick.
    if (!FromMeter())
        CalcSos(false);
}

void CDlgInspectionWizardAgaInput::OnBack()
{
    // Going back stores the page as well, so an invalid entry keeps it open just as it does for
    // OnContinue.
    if (StorePage(m_settings, true))
        done(PAGE_BACK);
}

void CDlgInspectionWizardAgaInput::OnContinue()
{
    // Only the entries decide here; a speed of sound that could not be calculated does not hold up
    // the wizard.
    if (StorePage(m_settings, true))
        done(PAGE_CONTINUE);
}
