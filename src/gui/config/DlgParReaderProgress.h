#pragma once
// The progress of reading a parameter set: how many registrations of the set have data,
// looked at once a second. Ends with IDOK when every one holds the meter's current value
// (IsReadComplete), IDCANCEL when the user cancels; there is no time limit: while the meter
// does not answer, the window says so and that the read goes on when it does.
#include "gui/ui/dialogs/DlgBase.h"

class CMbId;
class CUSM;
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

    CDlgParReaderProgress(QWidget* owner, CMbId& id, const CUSM* meter);

    bool OnInitDialog() override;
    // One look at the registrations.
    void OnTimer();

    CSparkProgressCtrl* GetBar() const { return m_bar; }
    QString GetPercentText() const;
    // Empty while the meter answers.
    QString GetSilenceText() const;

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    CMbId& m_id;
    const CUSM* m_meter;
    CSparkProgressCtrl* m_bar;
    QLabel* m_percent;
    QLabel* m_silence;
    QPushButton* m_cancel;
    int m_timer = 0;
};
