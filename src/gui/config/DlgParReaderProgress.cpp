#include "gui/config/DlgParReaderProgress.h"

#include "core/meter/modbus/MbId.h"
#include "core/meter/usm/MeterSilence.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "gui/ui/controls/ProgressLayout.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>

namespace {

constexpr QSize DIALOG_SIZE_DLU(200, 50);

} // namespace

CDlgParReaderProgress::CDlgParReaderProgress(QWidget* owner, CMbId& id, const CUSM* meter)
    : CDlgBase(IDD, owner)
    , m_id(id)
    , m_meter(meter)
    , m_bar(WithCtrlId(new CSparkProgressCtrl(this), IDC_PROGRESS))
    , m_percent(WithCtrlId(new QLabel(this), IDC_PERCENT))
    , m_silence(new QLabel(this))
    , m_cancel(WithCtrlId(new QPushButton(this), IDCANCEL_BUTTON))
{
    LayOutProgress(this, m_bar, m_percent, m_cancel, m_silence);
    // Room for the note from the start: the window does not grow when the meter falls silent.
    m_silence->setWordWrap(true);
    m_silence->setMinimumHeight(2 * fontMetrics().lineSpacing());
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));
    connect(m_cancel, &QPushButton::clicked, this, &CDlgParReaderProgress::reject);
}

bool CDlgParReaderProgress::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    setWindowTitle(LoadLangString(IDS_PAR_READING));
    m_cancel->setText(LoadLangString(IDS_CANCEL));
    SkinButtons();
    m_bar->setRange(0, m_id.Count());
    m_timer = startTimer(READ_PROGRESS_MS);
    // The first look once the dialog runs: a set read already ends it at once.
    QTimer::singleShot(0, this, &CDlgParReaderProgress::OnTimer);
    return true;
}

void CDlgParReaderProgress::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_timer)
        OnTimer();
    else
        CDlgBase::timerEvent(e);
}

void CDlgParReaderProgress::OnTimer()
{
    // Done once every value is the meter's as it is now, not when each was read once: a
    // value read before a silence, or before the meter was identified anew, is not.
    if (IsReadComplete(m_meter, m_id)) {
        done(IDOK);
        return;
    }
    // What the read has now, not what it had once: while the meter is silent no value is its
    // current one, and a full bar beside "does not answer" would say the read was done.
    const int total = m_id.Count();
    const int n = m_id.CountCurrent();
    m_bar->setValue(n);
    m_percent->setText(SprintfC(u"%.0f%%", total == 0 ? 100.0 : n * 100.0 / total));
    m_silence->setText(IsMeterSilent(m_meter) ? SilentMeterText(LoadLangString(IDS_PAR_READING)) : QString());
}

QString CDlgParReaderProgress::GetPercentText() const
{
    return m_percent->text();
}

QString CDlgParReaderProgress::GetSilenceText() const
{
    return m_silence->text();
}
