#pragma once
// Asks for the name of a gas preset: a new one (no initial name) or a new name for a
// preset. OK ends the page only with a name; an empty one keeps it open.
#include "gui/ui/dialogs/DlgBase.h"

class CSparkColorEdit;

class CDlgInspectionWizardPresetName : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 755;
    static constexpr int IDC_LABEL = 1574, IDC_NAME = 1573;

    CDlgInspectionWizardPresetName(QWidget* parent, const QString& initialName);

    bool OnInitDialog() override;
    void OnOK();

    QString GetName() const { return m_name; }
    CSparkColorEdit* NameEdit() const { return m_edit; }

private:
    QString m_name;
    CSparkColorEdit* m_edit;
};
