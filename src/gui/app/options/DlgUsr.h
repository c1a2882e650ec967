/*
 * Declares a page whose controls are public members, so that other code can reach their states
 * directly, while filling and layout stay private.
 */
#pragma once
// The page of the options dialog with the options' controls, filled from the application.
#include "gui/ui/dialogs/DlgChild.h"

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgUsr : public CDlgChild
{
    Q_OBJECT
public:
    static constexpr int IDD = 104;
    // Ids attached to the controls with SetCtrlId in the constructor; each value is used once
    // within the page.
    enum : int {
        IDC_START_SCREEN = 1001,
        IDC_LANGUAGE = 1003,
        IDC_USERDATA_DIR = 1007,
        IDC_BROWSE = 1009,
        IDC_TOOLTIPS = 1014,
        IDC_ADVANCED_MODE = 1015,
        IDC_MODBUS_COLUMN = 1016,
        IDC_CSV_SEPARATOR = 1061,
        IDC_CSV_DECIMAL_POINT = 1062,
        IDC_REMEMBER_FOLDER = 1329,
        IDC_MACRO_FILTER = 1407,
        IDC_DDE_SERVER = 1412,
        IDC_ALWAYS_THIS_SITE = 1415,
        IDC_LOW_RESOLUTION = 1710,
        IDC_LOG_EXPORT_FILTER = 1713,
    };

    explicit CDlgUsr(QWidget* parent = nullptr);

    // These are set in the constructor's initialiser list and owned by the page as their Qt
    // parent, so they must not be deleted separately.
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QComboBox* m_startScreen;
    QComboBox* m_language;
    QComboBox* m_csvSeparator;
    QComboBox* m_csvDecimalPoint;
    QCheckBox* m_remember;
    QCheckBox* m_tooltips;
    QCheckBox* m_modbusColumn;
    QCheckBox* m_advancedMode;
    QCheckBox* m_macroFilter;
    QCheckBox* m_dde;
    QCheckBox* m_alwaysThisSite;
    QCheckBox* m_lowResolution;
    QCheckBox* m_logExportFilter;

    void SetTexts();
    void OnBrowseFolder();

protected:
    bool event(QEvent* e) override;

private:
    void Fill();
    QLabel* AddRow(unsigned textId, QWidget* control, QWidget* second = nullptr);

    // Every row's label with its text id, in row order, from which SetTexts reloads the wording.
    std::vector<std::pair<QLabel*, unsigned>> m_labels;
};
