#pragma once
// The transmitter-calibration page of the inspection wizard: the gas chromatograph's and
// the pressure and temperature transmitters' calibration tables and the reference gas,
// which the report prints when the check box asks for them. Unchecked, the tables and the
// reference gas are greyed but kept. OK stores everything; Cancel nothing.
#include "gui/ui/dialogs/DlgBase.h"

class CGridCal;
class CInspectionSettings;
class CSparkCheckBox;
class CSparkColorEdit;

class CDlgInspectionWizardTransmitterCalibration : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 724;
    static constexpr int IDC_METER = 1341, IDC_SHOW = 1569, IDC_GC_LABEL = 1508, IDC_GC = 1457,
                         IDC_REFGAS_LABEL = 1509, IDC_REFGAS = 1453, IDC_PRESSURE_LABEL = 1510,
                         IDC_PRESSURE = 1458, IDC_TEMPERATURE_LABEL = 1511, IDC_TEMPERATURE = 1459;

    CDlgInspectionWizardTransmitterCalibration(QWidget* parent, CInspectionSettings& settings);

    bool OnInitDialog() override;
    void OnOK();

    CSparkCheckBox* ShowCheck() const { return m_show; }
    CGridCal* GcGrid() const { return m_gc; }
    CGridCal* PressureGrid() const { return m_pressure; }
    CGridCal* TemperatureGrid() const { return m_temperature; }
    CSparkColorEdit* RefGasEdit() const { return m_refGas; }

private:
    void ApplyShowState();

    CInspectionSettings& m_settings;
    CSparkCheckBox* m_show;
    CGridCal* m_gc;
    CGridCal* m_pressure;
    CGridCal* m_temperature;
    CSparkColorEdit* m_refGas;
};
