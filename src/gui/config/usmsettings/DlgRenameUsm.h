#pragma once
// Asks for a new name of a meter, or of a row of the meter settings not created yet, and
// refuses names that are empty, unusable in a file name or another meter's.
#include "gui/ui/dialogs/DlgBase.h"

class CSparkColorEdit;
class CUSM;

class CDlgRenameUsm : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 762;
    static constexpr int IDC_NAME = 1573, IDC_LABEL = 1599;

    // meter: null for a new row; oldName: the row's text.
    CDlgRenameUsm(QWidget* parent, CUSM* meter, const QString& oldName);

    CSparkColorEdit* NameEdit() const { return m_name; }
    // After OK: the checked name.
    QString GetNewName() const { return m_newName; }

    void accept() override;

private:
    CUSM* m_meter;
    QString m_oldName;
    QString m_newName;
    CSparkColorEdit* m_name;
};
