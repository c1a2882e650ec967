#pragma once
// The limits page of the inspection wizard: the warning and alarm limits of the report's
// evaluation and the targets of profile factor and symmetry. OK stores the values in the
// settings' order as each one reads; at the first that does not, the page says so and
// stays open, and the values before it stay stored even when the page is cancelled.
#include "gui/ui/dialogs/DlgBase.h"

class CInspectionSettings;
class CSparkColorEdit;

class CDlgInspectionWizardLimits : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 725;
    static constexpr int IDC_METER = 1341, IDC_WARNING_HEAD = 1436, IDC_ALARM_HEAD = 1440, IDC_TARGET_HEAD = 1442;

    CDlgInspectionWizardLimits(QWidget* parent, CInspectionSettings& settings);

    bool OnInitDialog() override;
    void OnOK();

    // The edit of a control id (the warning, alarm and target edits of the rows).
    CSparkColorEdit* Edit(int id) const;

private:
    CInspectionSettings& m_settings;
};
