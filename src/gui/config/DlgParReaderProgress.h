#pragma once
// The progress of reading a parameter set: how many registrations of the set have data,
// looked at once a second. Ends with IDOK when all have, IDCANCEL when the user cancels;
// there is no time limit.
#include "gui/ui/dialogs/DlgBase.h"

class CMbId;
class CSparkProgressCtrl;
class QLabel;
class QPushButton;

class CDlgParReaderProgress : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 754;
    static constexpr int IDCANCEL_BUTTON = 2, IDC_PROGRESS = 1055, IDC_PERCENT = 1072;
    static constexpr int READ_PROGRESS_MS = 1000;

    CDlgParReaderProgress(QWidget* owner, CMbId& id);

    bool OnInitDialog() override;
    // One look at the registrations.
    void OnTimer();

    CSparkProgressCtrl* GetBar() const { return m_bar; }
    QString GetPercentText() const;

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    CMbId& m_id;
    CSparkProgressCtrl* m_bar;
    QLabel* m_percent;
    QPushButton* m_cancel;
    int m_timer = 0;
};
