#pragma once
// The read-end page of the inspection wizard: for a live log it waits until the log's
// duration has passed (the recording ends after its last second), then it has the meter
// read its one-time values and shows their progress; it ends with IDOK once they are read.
// While the meter is silent the page says so: the seconds recorded then have no data, and
// the read goes on when it answers again; meanwhile it names the values not read yet.
// A log from the meter's cache starts the read at once. Time is the program's clock.
#include "core/platform/PostTarget.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QTimer>
#include <cstdint>

class CInspectionSettings;
class CSparkProgressCtrl;
class CSparkStatic;

class CDlgInspectionWizardReadEnd : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 753;
    static constexpr int IDC_PROGRESS = 1055, IDC_TEXT = 1072, IDCANCEL_BUTTON = 2;

    CDlgInspectionWizardReadEnd(QWidget* parent, CInspectionSettings& settings);

    bool OnInitDialog() override;
    // Timer 1 of a live recording.
    void OnTimer();

    CSparkProgressCtrl* Progress() const { return m_progress; }
    QString Text() const;
    bool IsReading() const { return m_reading; }

protected:
    bool event(QEvent* e) override;

private:
    void StartRead();
    // The one-time values the read still lacks, by their labels.
    QString NotReadText() const;

    CInspectionSettings& m_settings;
    CSparkProgressCtrl* m_progress;
    CSparkStatic* m_text;
    std::int64_t m_start = 0;
    bool m_reading = false;
    QTimer m_timer;
    CPostTarget m_post{this};
};
