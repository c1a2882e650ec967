#pragma once
// Asks which meters a new plot definition is for: the selected meter, all meters, or
// meters chosen one by one (kept with the site).
#include "gui/ui/dialogs/DlgBase.h"

class QRadioButton;

class CDlgAddPlot : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 719;
    static constexpr int IDC_SELECTED = 1416, IDC_ALL = 1333, IDC_CHOSEN = 1418;
    static constexpr int SCOPES = 3;

    explicit CDlgAddPlot(QWidget* parent);

    bool OnInitDialog() override;
    void OnOK();

    // 0 the selected meter, 1 all meters, 2 chosen meters.
    int GetScope() const { return m_scope; }
    QRadioButton* Radio(int scope) const { return m_radios[scope]; }

private:
    QRadioButton* m_radios[SCOPES];
    int m_scope = 0;
};
