#pragma once
// The settings of the vector parametrisation: base directory and search depth of the body
// data search, documentation and parameter directories. Works on a copy of the caller's
// settings; OK copies it back.
#include "core/config/vectorparam/VectorParamSettings.h"
#include "gui/ui/dialogs/DlgBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class CDlgVectorParamSettings : public CDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 767,
        IDC_BASE_DIR = 1635, IDC_BASE_DIR_LABEL = 1638, IDC_DEPTH = 1640, IDC_DEPTH_LABEL = 1641,
        IDC_CHOOSE_BASE_DIR = 1643, IDC_CHOOSE_DOCU_DIR = 1644, IDC_CHOOSE_PARAM_DIR = 1645,
        IDC_DOCU_DIR_LABEL = 1646, IDC_PARAM_DIR_LABEL = 1647, IDC_DOCU_DIR = 1648, IDC_PARAM_DIR = 1649,
        IDC_OK = 1, IDC_CANCEL = 2
    };
    // The depths the list offers.
    static constexpr int MAX_DEPTH = 5;

    CDlgVectorParamSettings();
    // Attaches the caller's settings and takes a working copy; before the dialog runs.
    void SetSettings(CVectorParamSettings* settings);

    bool OnInitDialog() override;
    void OnChooseBaseDir();
    void OnChooseDocuDir();
    void OnChooseParamDir();
    void accept() override;

    QLineEdit* Edit(int id) const;
    QComboBox* GetDepthCombo() const { return m_depth; }
    const CVectorParamSettings& GetWorkingCopy() const { return m_work; }

protected:
    bool event(QEvent* e) override;

private:
    void SetTexts();
    // The folder chooser from the member's folder; the edit shows the chosen or the
    // starting folder. True when one was chosen.
    bool ChooseFolder(QString& folder, int editId);

    CVectorParamSettings* m_settings = nullptr;
    CVectorParamSettings m_work;
    QComboBox* m_depth;
};
