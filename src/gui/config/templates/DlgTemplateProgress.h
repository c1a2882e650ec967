#pragma once
// The progress of writing a template report, with Cancel. The report is drawn on the
// user-interface thread: the run tells the dialog after each line, and the dialog lets the
// window's events through a few times a second, so that the window is painted and Cancel
// can be pressed. It shows itself only once a run takes longer than a moment.
#include "gui/ui/dialogs/DlgBase.h"

#include <QElapsedTimer>

class CSparkProgressCtrl;
class QLabel;
class QPushButton;

class CDlgTemplateProgress : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDCANCEL_BUTTON = 2;
    // A run shorter than this shows no dialog.
    static constexpr int SHOW_AFTER_MS = 300;
    // How often the window's events are let through.
    static constexpr int EVENTS_EVERY_MS = 50;

    explicit CDlgTemplateProgress(QWidget* owner);

    bool OnInitDialog() override;
    // The lines done of all; false once the user cancelled. With the last line Cancel stands
    // disabled: the file is saved then.
    bool Step(int done, int all);
    bool WasCancelled() const { return m_cancelled; }

protected:
    void reject() override;

private:
    CSparkProgressCtrl* m_bar;
    QLabel* m_percent;
    QPushButton* m_cancel;
    QElapsedTimer m_running;
    qint64 m_lastEvents = 0;
    bool m_cancelled = false;
};
