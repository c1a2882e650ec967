#pragma once
// Asks which kind of list a new user list is to be: for the selected meter, for all meters,
// for meters chosen one by one (kept with the site), or the parameters an upgrade from one
// catalogue version to another must program.
#include "gui/tables/lists/DlgAddScope.h"

class CMatrixCombo;
class CUSMWerte;

class CDlgAddCustomList : public CDlgAddScope
{
    Q_OBJECT
public:
    static constexpr int IDD = 718;
    static constexpr int IDC_SELECTED = 1416, IDC_ALL = 1333, IDC_CHOSEN = 1418, IDC_UPGRADE = 1419;
    static constexpr int IDC_VERSION1 = 1338, IDC_VERSION2 = 1339;
    static constexpr int IDC_VERSION1_LABEL = 1342, IDC_VERSION2_LABEL = 1343;

    explicit CDlgAddCustomList(QWidget* parent);

    bool OnInitDialog() override;

    CUSMWerte* GetVersion1() const { return m_version1; }
    CUSMWerte* GetVersion2() const { return m_version2; }
    CMatrixCombo* VersionCombo(int which) const { return which == 1 ? m_combo1 : m_combo2; }

protected:
    void OnChosen() override;

private:
    CMatrixCombo* m_combo1;
    CMatrixCombo* m_combo2;
    CUSMWerte* m_version1 = nullptr;
    CUSMWerte* m_version2 = nullptr;
};
