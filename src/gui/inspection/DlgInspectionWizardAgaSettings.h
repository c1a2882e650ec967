#pragma once
// The gas settings page of the inspection wizard: where pressure and temperature come
// from and their units, the normalisation of the composition, how a C6+ value is split,
// and the heat-capacity method of the speed of sound. OK writes the settings.
#include "gui/ui/dialogs/DlgBase.h"

#include <array>

class CInspectionSettings;
class CSparkColorEdit;
class CSparkStatic;
class QComboBox;
class QRadioButton;

class CDlgInspectionWizardAgaSettings : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 723;
    static constexpr int IDC_METER = 1341, IDC_PT_GROUP = 1568, IDC_PT_METER = 1566, IDC_PT_TYPED = 1567,
                         IDC_PRESSURE_UNIT_LABEL = 1225, IDC_PRESSURE_UNIT = 1452, IDC_TEMPERATURE_UNIT_LABEL = 1226,
                         IDC_TEMPERATURE_UNIT = 1455, IDC_GAS_GROUP = 1477, IDC_NORMALIZATION_LABEL = 1479,
                         IDC_NORMALIZATION = 1459, IDC_SPLIT_FIXED_LABEL = 1499, IDC_CUSTOM_C6 = 1500,
                         IDC_CUSTOM_C7 = 1456, IDC_CUSTOM_C8 = 1498, IDC_METHOD_LABEL = 1234, IDC_METHOD = 1508;
    // The radios of split modes 0 to 4.
    static constexpr std::array<int, 5> IDC_SPLIT = {1482, 1481, 1488, 1489, 1490};

    CDlgInspectionWizardAgaSettings(QWidget* parent, CInspectionSettings& settings);

    bool OnInitDialog() override;
    void OnOK();

    QRadioButton* SplitRadio(int mode) const { return m_split[static_cast<std::size_t>(mode)]; }
    QRadioButton* FromMeterRadio() const { return m_fromMeter; }
    QRadioButton* TypedRadio() const { return m_typed; }
    QComboBox* PressureUnit() const { return m_pressureUnit; }
    QComboBox* TemperatureUnit() const { return m_temperatureUnit; }
    QComboBox* Normalization() const { return m_normalization; }
    QComboBox* Method() const { return m_method; }
    CSparkColorEdit* CustomC6() const { return m_customC6; }
    CSparkColorEdit* CustomC7() const { return m_customC7; }
    QString CustomC8Text() const;

private:
    void UpdateUnitCombos();
    // A custom share was typed: mode 4 is chosen and the C8 share follows.
    void OnCustomShareEdited();

    CInspectionSettings& m_settings;
    QRadioButton* m_fromMeter;
    QRadioButton* m_typed;
    QComboBox* m_pressureUnit;
    QComboBox* m_temperatureUnit;
    QComboBox* m_normalization;
    QComboBox* m_method;
    std::array<QRadioButton*, 5> m_split{};
    CSparkColorEdit* m_customC6;
    CSparkColorEdit* m_customC7;
    CSparkStatic* m_customC8;
};
