#pragma once
// The vector parametrisation: the user enters inspector, date, device number, sensor type
// and body number; the window finds the body's data file below the base directory, has the
// plug-in calculate the statistical values and the values to write, shows them in two grids
// where values may be edited and recalculated, writes the values into the meter and leaves
// a parameter file and a documentation file. A modeless tool window on the desktop that
// deletes itself when closed; its settings are read when it is made (the folders again, as
// the file holds them, when the files are written) and saved when it goes.
// When its meter leaves the site the window keeps what was typed, empties its grids and
// writes to no meter, and says so, until the user chooses one.
#include "core/config/vectorparam/VectorParamCalculator.h"
#include "core/config/vectorparam/VectorParamSettings.h"
#include "core/meter/modbus/MbId.h"
#include "core/util/NewFile.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <memory>

class CGridVectorParam;
class CGridVectorParam_StatisticalValues;
class CGridVectorParam_WriteValues;
class CSparkStatic;
class CUSM;
class CUsmCombo;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct sMeterRemoval;

class CDlgVectorParam : public CDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 763,
        IDC_METER = 1002, IDC_BODY_NUMBER = 1610, IDC_BODY_NUMBER_LABEL = 1611, IDC_BODY_FILE = 1612,
        IDC_BODY_FILE_LABEL = 1613, IDC_WRITE_GROUP = 1614, IDC_STATISTICAL_GROUP = 1615, IDC_INSPECTOR_LABEL = 1616,
        IDC_INSPECTOR = 1617, IDC_PARAM_FILE_LABEL = 1618, IDC_DOCU_FILE_LABEL = 1619, IDC_PARAM_FILE = 1620,
        IDC_DOCU_FILE = 1621, IDC_DEVICE_NUMBER_LABEL = 1623, IDC_DEVICE_NUMBER = 1624, IDC_DATE_LABEL = 1625,
        IDC_DATE = 1626, IDC_STATISTICAL_GRID = 1627, IDC_WRITE_GRID = 1628, IDC_METER_LABEL = 1629,
        IDC_WRITE = 1630, IDC_CHOOSE_BODY_FILE = 1631, IDC_STATUS_PICTURE = 1633, IDC_STATUS_TEXT = 1634,
        IDC_HIT_COUNT = 1635, IDC_HIT_COUNT_LABEL = 1636, IDC_RELOAD = 1637, IDC_SETTINGS = 1642,
        IDC_SENSOR_TYPE = 1644, IDC_SENSOR_TYPE_LABEL = 1645, IDC_CANCEL = 2
    };


    // The plug-in object comes from the program's plug-in library.
    CDlgVectorParam(QWidget* parent, CUSM* meter);
    // With a calculator of the caller's (tests).
    CDlgVectorParam(QWidget* parent, CUSM* meter, std::unique_ptr<CVectorParamCalculator> calculator);
    ~CDlgVectorParam() override;

    // Fills the window; true (it can always be shown).
    bool Create();
    bool OnInitDialog() override;

    // Inspector, date, body number, device number and body data file are all given.
    bool AreInputsComplete() const;
    // A parameter file name, rows to write, and no row of either grid with the cross.
    bool CanWrite() const;

    // The handlers of the controls.
    void OnMeterChanged();
    void OnInputChanged();
    void OnDateChanged();
    void OnBodyNumberChanged();
    void OnSettings();
    void OnSelectBodyFile();
    void OnReload();
    void OnValuesEdited();
    void OnWriteToDevice();

    CUSM* GetMeter() const { return m_meter; }
    const CVectorParamSettings& GetSettings() const { return m_settings; }
    const QStringList& GetSensorTypes() const { return m_sensorTypes; }
    CGridVectorParam_StatisticalValues* GetStatisticalGrid() const { return m_statisticalGrid; }
    CGridVectorParam_WriteValues* GetWriteGrid() const { return m_writeGrid; }
    QLineEdit* Edit(int id) const;
    QComboBox* GetSensorTypeCombo() const { return m_sensorType; }
    QPushButton* Button(int id) const;
    CSparkStatic* GetStatusPicture() const { return m_statusPicture; }
    // The status picture's PNG id, -1 when none is shown.
    int GetStatusPng() const { return m_statusPng; }
    QString GetStatusText() const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildLayout();
    void OnLanguageChanged();
    void OnMeterListChanged(sMeterRemoval* removal);
    // The write grid shown and its values checked by the definitions of the meter's
    // catalogue version now.
    void FollowMeterDefinitions();
    void OnShown();
    // The body data search; take sets the file found (and the file names).
    void SearchBodyDataFile(bool take);
    void SetBodyDataFile(const QString& path);
    // The documentation and parameter file names of a body data file.
    void DeriveFileNames(const QString& file);
    void EmptyGrids();
    void CalculateOrEmpty();
    sVectorParamInputs Inputs() const;
    // The rows the write grid shows: the edited ones after an edit, else the calculated.
    const CVectorRows& ShownWriteRows() const;
    void UpdateWriteButton();
    // The body data file no longer holds what the values were calculated from.
    bool BodyFileChangedSinceCalculation() const;
    void SetStatus(int png, const QString& text);
    void Fail(unsigned textId);
    void WriteFiles();
    bool CreateNewFile(int editId, const CNewFileName& name, CNewFile& file);
    // Shows once why the plug-in was refused, when it was.
    void TellRefusal();

    CUSM* m_meter;
    std::unique_ptr<CVectorParamCalculator> m_calculator;
    QStringList m_sensorTypes;
    // As the plug-in last calculated them from the file, and as the grids show them after
    // an edit.
    CVectorRows m_statistical, m_write, m_editedStatistical, m_editedWrite;
    QString m_bodyDigest; // of the body data file as the last calculation found it
    CMbId m_id;
    CVectorParamSettings m_settings;
    bool m_initialised = false;
    bool m_refusalTold = false;
    int m_statusPng = -1;

    CUsmCombo* m_meterCombo;
    QComboBox* m_sensorType;
    CGridVectorParam_StatisticalValues* m_statisticalGrid;
    CGridVectorParam_WriteValues* m_writeGrid;
    QGroupBox* m_statisticalGroup;
    QGroupBox* m_writeGroup;
    CSparkStatic* m_statusPicture;
    QLabel* m_statusText;
};
