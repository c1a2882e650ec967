#pragma once
// The advanced page of the meter settings: whether a changed measuring-unit serial number
// is ignored, and the reset of the meter's reference database, which takes effect at once.
#include "gui/config/usmsettings/UsmSettingsChildDialog.h"

class CSparkButton;
class CSparkCheckBox;

class CDlgUsmSettingsAdvanced : public CUsmSettingsChildDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 757;
    static constexpr int IDC_IGNORE_SERIAL = 1371, IDC_IGNORE_LABEL = 1372, IDC_RESET_REF_DB = 1583;

    explicit CDlgUsmSettingsAdvanced(QWidget* parent);

    void ShowSettings(const sUsmSettings& record, CUSM* meter) override;
    // No question: the box is taken as it is.
    int ValidateToRecord(sUsmSettings& record, bool ask) override;

    CSparkCheckBox* IgnoreBox() const { return m_ignore; }
    CSparkButton* ResetButton() const { return m_reset; }
    void OnResetReferenceDb();

private:
    CSparkCheckBox* m_ignore;
    CSparkButton* m_reset;
    CUSM* m_meter = nullptr;
};
