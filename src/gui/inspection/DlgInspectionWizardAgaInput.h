#pragma once
// The gas-input page of the inspection wizard, shown while the program calculates the
// speed of sound: pressure, ambient pressure and temperature (typed, or read live from the
// meter), the gas composition with its normalised values, the gas presets with buttons to
// save, delete and rename the user's own (each action writes the site file at once), and
// the calculated speed of sound against the meter's, recalculated every second. The page
// stores its entries into the settings on back and continue only.
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/meter/modbus/MbId.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QTimer>

class CGridGas;
class CInspectionSettings;
class CSparkButton;
class CSparkColorEdit;
class CSparkStatic;
class Cusewert;
class QComboBox;
struct sAgaPreset;

class CDlgInspectionWizardAgaInput : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 722;
    static constexpr int IDC_METER = 1341, IDC_PRESSURE_LABEL = 1474, IDC_PRESSURE = 1471, IDC_PRESSURE_UNIT = 1225,
                         IDC_AMBIENT_LABEL = 1475, IDC_AMBIENT = 1473, IDC_AMBIENT_UNIT = 1480,
                         IDC_TEMPERATURE_LABEL = 1476, IDC_TEMPERATURE = 1454, IDC_TEMPERATURE_UNIT = 1226,
                         IDC_GAS_HEADING = 1477, IDC_PRESETS_LABEL = 1478, IDC_PRESETS = 1458, IDC_SAVE_NEW = 1002,
                         IDC_SAVE = 1094, IDC_DELETE = 1006, IDC_RENAME = 5, IDC_GRID = 1472, IDC_CALC_LABEL = 1533,
                         IDC_CALC = 1538, IDC_CALC_UNIT = 1542, IDC_MEASURED_LABEL = 1532, IDC_MEASURED = 1535,
                         IDC_MEASURED_UNIT = 1540, IDC_DEVIATION_LABEL = 1534, IDC_DEVIATION = 1536,
                         IDC_PERCENT = 1546, IDC_SETTINGS = 1545, IDC_BACK = 3, IDC_CONTINUE = 1466,
                         IDCANCEL_BUTTON = 2;

    CDlgInspectionWizardAgaInput(QWidget* parent, CInspectionSettings& settings);
    ~CDlgInspectionWizardAgaInput() override;

    bool OnInitDialog() override;
    // Timer 1: the meter's pressure and temperature when they are read from it, the meter's
    // speed of sound, and a silent recalculation.
    void OnTimer();
    // Calculates the speed of sound from a copy of the settings with the page's entries and
    // shows it with its deviation from the meter's; messages tell about unreadable entries.
    void CalcSos(bool showMessages);
    void OnBack();
    void OnContinue();
    void OnSettings();
    void OnSaveNew();
    void OnSave();
    void OnDelete();
    void OnRename();
    // The preset of a combo item was chosen (index 0: none).
    void OnPresetChosen(int index);

    CGridGas* Grid() const { return m_grid; }
    QComboBox* Presets() const { return m_presets; }
    CSparkButton* Button(int id) const;
    bool IsModified() const { return m_modified; }
    // The last calculated speed of sound; its result says whether there is one.
    const sAga10Input& LastCalculation() const { return m_calculation; }

protected:
    // The meter's catalogue version changed: its pressure and temperature are read by the
    // definitions of the new one.
    bool event(QEvent* e) override;

private:
    // The entries into a settings object: pressure, ambient pressure and temperature when
    // typed, the normalised gas. False at the first unreadable number, or at once while a
    // store runs (a message box's focus change must not start a second one).
    bool StorePage(CInspectionSettings& settings, bool showMessages);
    // The labels and units of pressure and temperature by their source; read from the meter,
    // their definitions are looked up in its catalogue version now and registered anew.
    void UpdatePtControls();
    void UpdateButtons();
    void FillPresets();
    sAgaPreset* ChosenPreset() const;
    void SaveSite();
    bool FromMeter() const;
    bool ExistingLog() const;

    CInspectionSettings& m_settings;
    CGridGas* m_grid;
    QComboBox* m_presets;
    CSparkColorEdit* m_pressure;
    CSparkColorEdit* m_ambient;
    CSparkColorEdit* m_temperature;
    bool m_modified = false;
    bool m_storing = false;
    sAga10Input m_calculation;
    sGasComposition m_calculatedGas; // what m_calculation points at
    CMbId m_registrations;
    const Cusewert* m_druck = nullptr;
    const Cusewert* m_tempC = nullptr;
    QTimer m_timer;
};
