#pragma once
// The start page of the inspection wizard: how the log is obtained (a new recording from
// the meter's cache or live, or an existing log file), the report file, the reference,
// and the source of the gas speed of sound, with the meter's speed of sound and, for the
// meter as the source, its own AGA 10 result and status, refreshed every second. Its
// buttons open the limits and calibration pages. Continue checks the entries, stores them
// in the settings and ends the page with 1466.
#include "core/meter/modbus/MbId.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QTimer>

class CInspectionSettings;
class CSparkCheckBox;
class CSparkColorEdit;
class Cusewert;
class QRadioButton;

class CDlgInspectionWizardFiles : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 721;
    static constexpr int IDC_METER = 1341, IDC_LOG_HEADING = 1462, IDC_LOG_NEW = 1520, IDC_LOG_FILE = 1465,
                         IDC_LOG_BROWSE = 1457, IDC_DURATION_LABEL = 1463, IDC_DURATION = 1455, IDC_SECONDS = 1554,
                         IDC_CACHE = 1529, IDC_LIVE = 1528, IDC_LOG_EXISTING = 1521, IDC_EXISTING_FILE = 1467,
                         IDC_EXISTING_BROWSE = 1458, IDC_REPORT_HEADING = 1461, IDC_REPORT_FILE = 1464,
                         IDC_REPORT_BROWSE = 1460, IDC_REF_HEADING = 1468, IDC_REF_NONE = 1530,
                         IDC_REF_DATABASE = 1539, IDC_REF_LOG = 1542, IDC_REF_FILE = 1469, IDC_REF_BROWSE = 1470,
                         IDC_SOS_HEADING = 1531, IDC_SOS_MANUAL = 1526, IDC_MANUAL_VALUE = 1527,
                         IDC_MANUAL_UNIT = 1537, IDC_SOS_AGA10 = 1524, IDC_SOS_METER = 1525, IDC_METER_AGA10 = 1533,
                         IDC_METER_AGA10_UNIT = 1543, IDC_STATUS_LINE = 1538, IDC_MEASURED_LABEL = 1532,
                         IDC_MEASURED = 1535, IDC_MEASURED_UNIT = 1540, IDC_DEVIATION_LABEL = 1534,
                         IDC_DEVIATION = 1536, IDC_SHOW_INPUT = 1570, IDC_ADVANCED_HEADING = 1541, IDC_LIMITS = 4,
                         IDC_CALIBRATION = 1501, IDC_CONTINUE = 1466, IDCANCEL_BUTTON = 2;

    CDlgInspectionWizardFiles(QWidget* parent, CInspectionSettings& settings);
    ~CDlgInspectionWizardFiles() override;

    bool OnInitDialog() override;
    // Enables the controls of the chosen log mode, source and reference, and names the
    // continue button after what follows.
    void UpdateControls();
    // Timer 1: the meter's speed of sound, its own AGA 10 result and status, the deviation.
    void OnTimer();
    void OnContinue();
    void OnLimits();
    void OnCalibration();

    QRadioButton* Radio(int id) const;
    CSparkColorEdit* Edit(int id) const;
    CSparkCheckBox* ShowInputCheck() const { return m_showInput; }

protected:
    // The meter's catalogue version changed: its own result is read by the definitions of
    // the new one, and the meter is a source when that version has one.
    bool event(QEvent* e) override;

private:
    // The meter's AGA 10 result, source and status looked up in its catalogue version now and
    // registered anew; the meter as the source is offered when the version has a result.
    void LookUpMeterResult();
    void OnBrowse(int editId);
    int ChosenSource() const;
    int ChosenRefMode() const;

    CInspectionSettings& m_settings;
    CSparkCheckBox* m_showInput;
    CMbId m_registrations;
    const Cusewert* m_vos = nullptr;
    const Cusewert* m_source = nullptr;
    const Cusewert* m_status = nullptr;
    QTimer m_timer;
};
