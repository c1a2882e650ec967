#include "gui/inspection/DlgInspectionWizardReadEnd.h"

#include "core/inspection/InspectionSettings.h"
#include "core/meter/usm/MeterSilence.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/controls/SparkStatic.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int PAGE_WIDTH = 360;
constexpr int PROGRESS_HEIGHT = 14;
constexpr int FULL_PERCENT = 100;

} // namespace

CDlgInspectionWizardReadEnd::CDlgInspectionWizardReadEnd(QWidget* parent, CInspectionSettings& settings)
    : CDlgBase(IDD, parent)
    , m_settings(settings)
    , m_progress(WithCtrlId(new CSparkProgressCtrl(this), IDC_PROGRESS))
    , m_text(WizardLabel(this, IDC_TEXT))
{
    m_progress->setFixedHeight(PROGRESS_HEIGHT);
    // The values not read yet may make a long line.
    m_text->setWordWrap(true);
    auto* cancel = WithCtrlId(new QPushButton(this), IDCANCEL_BUTTON);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    setMinimumWidth(PAGE_WIDTH);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_timer, &QTimer::timeout, this, &CDlgInspectionWizardReadEnd::OnTimer);
    OnInitDialog();
}

bool CDlgInspectionWizardReadEnd::OnInitDialog()
{
    setWindowTitle(LoadLangString(IDS_WIZ_RUN_INSPECTION));
    SetCtrlText(this, IDCANCEL_BUTTON, LoadLangString(IDS_CANCEL));
    SkinButtons();
    if (m_settings.org_data == LOG_ORIGIN_LIVE) {
        m_progress->setRange(0, m_settings.log_duration);
        m_start = Clock::NowSecs();
        m_timer.start(WIZARD_TIMER_MS);
        OnTimer();
    } else {
        StartRead();
    }
    CDlgBase::OnInitDialog();
    return true;
}

QString CDlgInspectionWizardReadEnd::Text() const { return m_text->text(); }

void CDlgInspectionWizardReadEnd::OnTimer()
{
    if (m_reading)
        return;
    const std::int64_t elapsed = Clock::NowSecs() - m_start;
    // The log holds the duration's seconds only once the second after them has begun.
    if (elapsed > m_settings.log_duration) {
        m_timer.stop();
        StartRead();
        return;
    }
    m_progress->setValue(static_cast<int>(elapsed));
    // As the store's last sample found the link: what the recording holds of this second.
    const unsigned text = IsMeterSilent(m_settings.usm) ? IDS_WIZ_LOG_RUNNING_SILENT : IDS_WIZ_LOG_RUNNING;
    m_text->setText(Sprintf(LoadLangString(text), static_cast<int>(m_settings.log_duration - elapsed)));
}

QString CDlgInspectionWizardReadEnd::NotReadText() const
{
    const CUsmValueStore* store = m_settings.usm->GetValueStore();
    const COneTimeRead& read = store->OneTimeRead();
    QStringList labels;
    for (const int slot : read.Missing()) {
        QString label;
        store->GetLabel(label, slot);
        labels << label;
    }
    return Sprintf(LoadLangString(IDS_WIZ_NOT_READ_YET), static_cast<int>(labels.size()), read.Total(),
                   labels.join(QStringLiteral(", ")));
}

void CDlgInspectionWizardReadEnd::StartRead()
{
    m_reading = true;
    m_progress->setRange(0, FULL_PERCENT);
    m_progress->setValue(0);
    if (m_settings.usm)
        m_settings.usm->GetValueStore()->ReadStaticValues(m_post.handle());
    m_text->setText(LoadLangString(IDS_WIZ_READ_ADDITIONAL));
}

bool CDlgInspectionWizardReadEnd::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) != WM_APP_RECORD_PROGRESS)
        return CDlgBase::event(e);
    const auto percent = static_cast<const CAppEvent*>(e)->lParam();
    m_progress->setValue(static_cast<int>(std::min<std::intptr_t>(percent, FULL_PERCENT)));
    // The store reports every second, also while the meter is silent: the page says why it
    // does not move, that it waits, and which values it still lacks.
    const QString read = LoadLangString(IDS_WIZ_READ_ADDITIONAL);
    if (IsMeterSilent(m_settings.usm) && percent < FULL_PERCENT)
        m_text->setText(SilentMeterText(read) + QStringLiteral("\r\n") + NotReadText());
    else
        m_text->setText(read);
    if (percent >= FULL_PERCENT)
        done(QDialog::Accepted);
    return true;
}
