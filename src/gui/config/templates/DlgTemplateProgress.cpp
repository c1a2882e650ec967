#include "gui/config/templates/DlgTemplateProgress.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/TemplatesTextIds.h"
#include "gui/ui/controls/ProgressLayout.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize PROGRESS_SIZE_DLU(200, 50);

} // namespace

CDlgTemplateProgress::CDlgTemplateProgress(QWidget* owner)
    : CDlgBase(0, owner)
    , m_bar(new CSparkProgressCtrl(this))
    , m_percent(new QLabel(this))
    , m_cancel(WithCtrlId(new QPushButton(this), IDCANCEL_BUTTON))
{
    LayOutProgress(this, m_bar, m_percent, m_cancel);
    resize(GetDialogTemplateSize(this, PROGRESS_SIZE_DLU));
    // Only the owner's window waits for the report (the others go on).
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgTemplateProgress::reject);
    m_running.start();
}

bool CDlgTemplateProgress::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    setWindowTitle(LoadLangString(IDS_TEMPLATE_WRITING));
    m_cancel->setText(LoadLangString(IDS_CANCEL));
    SkinButtons();
    return true;
}

void CDlgTemplateProgress::reject()
{
    // The report is being saved: nothing stops that any more.
    if (!m_cancel->isEnabled())
        return;
    m_cancelled = true;
    CDlgBase::reject();
}

bool CDlgTemplateProgress::Step(int done, int all)
{
    const qint64 now = m_running.elapsed();
    // After the last line a press of Cancel until now still counts; then the file is saved,
    // which lets no events through, and Cancel stands disabled meanwhile: a press during the
    // save would be taken only once the file was written.
    const bool last = done >= all;
    if (m_cancelled || (!last && now - m_lastEvents < EVENTS_EVERY_MS))
        return !m_cancelled;
    m_lastEvents = now;
    if (!isVisible() && now >= SHOW_AFTER_MS)
        show();
    m_bar->setRange(0, all);
    m_bar->setValue(done);
    m_percent->setText(SprintfC(u"%.0f%%", all == 0 ? 100.0 : done * 100.0 / all));
    QCoreApplication::processEvents();
    if (last && !m_cancelled) {
        m_cancel->setEnabled(false);
        QCoreApplication::processEvents();
    }
    return !m_cancelled;
}
