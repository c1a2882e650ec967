/*
 * Joins the path selector and the chart into one widget and turns title-line clicks into actions
 * on the chart. The chart widget holds the signals and the recording state; the panel asks it
 * afresh for the buttons and the info line and keeps no copy. Its StateChanged refreshes the
 * tooltip and the info line and is passed on to the screen. Recording and curve attributes go
 * through modal dialogs, whose results are applied only after OK.
 */
#include "gui/widgets/rawsignal/RawDataPanel.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/ui/images/PngIds.h"
#include "core/util/Ini.h"
#include "core/util/LangStrings.h"
#include "core/util/UserActs.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"
#include "core/widgets/rawsignal/RawFileNamePattern.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/widgets/ToolTipViewer.h"
#include "gui/widgets/rawsignal/DlgRawAttribs.h"
#include "gui/widgets/rawsignal/DlgRawDataRecord.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"

#include <QFileInfo>

namespace {

constexpr int kMargin = 10;
constexpr int kSelectorLeft = 20;
constexpr COLORREF kBackground = 0xEEEEEE;
const QString kKeyDir = QStringLiteral("RawDataRecordDir");
const QString kKeyPattern = QStringLiteral("RawDataRecordPattern");
const QString kKeyOverwrite = QStringLiteral("RawDataRecordOverwriteExistingFiles");

} // namespace

CRawDataPanel::CRawDataPanel(QWidget* parent)
    : QWidget(parent), m_selector(new CWidgetRawDataSelector(this)), m_chart(new CWidgetPERawData(m_selector, this))
{
    // The chart's signal is the single trigger for everything shown from its state. The tooltip
    // carries the full file name, while the info line has only its last part.
    connect(m_chart, &CWidgetPERawData::StateChanged, this, [this] {
        setToolTip(ToolTipHtml(m_chart->GetFileName()));
        update();
        emit StateChanged();
    });
}

void CRawDataPanel::SetMeter(CUSM* meter)
{
    m_chart->SetMeter(meter);
}

// Collects the state only; which buttons follow from it is decided in RawDataTitleButtons.
std::vector<int> CRawDataPanel::TitleButtons(int userLevel) const
{
    sRawDataButtonState state;
    state.recording = m_chart->IsRecording();
    state.liveData = m_chart->HasLiveData();
    state.fromFile = m_chart->IsFromFile();
    state.zoomed = m_chart->IsZoomed();
    state.userLevel = userLevel;
    return RawDataTitleButtons(state);
}

void CRawDataPanel::OnButton(int iconId)
{
    switch (iconId) {
    case IDP_EDIT: EditAttributes(); break;
    case IDP_SAVE_IMAGE: m_chart->SaveImage(); break;
    case IDP_IMPORT_RAW: m_chart->OnLoadFile(); break;
    case IDP_EXPORT: m_chart->SaveRawDataFile(); break;
    case IDP_END_IMPORT: m_chart->Clear(); break;
    case IDP_SHOW_HEADER:
        // ShowHeaderWindow takes a pass as its argument, so the window can't be opened without
        // MayActOrTell having granted one. Without a pass the click does nothing further here.
        if (std::optional<CActPass<EAct::RawHeader>> pass = MayActOrTell<EAct::RawHeader>(this))
            m_chart->ShowHeaderWindow(std::move(*pass));
        break;
    case IDP_RESET_ZOOM: m_chart->UndoZoom(); break;
    case IDP_RECORD_START:
        // The state is checked again at the click, so a second start opens no second dialog and a
        // stop without a recording doesn't clear the display.
        if (!m_chart->IsRecording())
            StartRecording();
        break;
    case IDP_RECORD_STOP:
        if (m_chart->IsRecording())
            m_chart->StopRecording();
        break;
    default: break;
    }
    update();
}

void CRawDataPanel::StartRecording()
{
    // Without an application core or settings the dialog starts with defaults, so the panel also
    // works alone.
    CIni* ini = AppCore() ? AppCore()->GetIni() : nullptr;
    QString folder = ini ? ini->GetString(SETTINGS_SECTION, kKeyDir, QString()) : QString();
    // No stored folder, as on a first use, means the user data folder.
    if (folder.isEmpty() && AppCore())
        folder = AppCore()->GetUserDataDir();
    const QString pattern = ini ? ini->GetString(SETTINGS_SECTION, kKeyPattern, QString::fromUtf16(RAW_DEFAULT_PATTERN))
                                : QString::fromUtf16(RAW_DEFAULT_PATTERN);
    const bool overwrite = ini ? ini->GetInt(SETTINGS_SECTION, kKeyOverwrite, 1) != 0 : true;
    CUSM* meter = m_chart->GetMeter();
    CDlgRawDataRecord dialog(meter ? meter->GetName() : QString(), this);
    dialog.SetValues(folder, pattern, overwrite);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // The choices are stored once OK is given and before the recording starts, so they are offered
    // again even if the recording ends at once.
    if (ini) {
        ini->WriteString(SETTINGS_SECTION, kKeyDir, dialog.GetFolder());
        ini->WriteString(SETTINGS_SECTION, kKeyPattern, dialog.GetPattern());
        ini->WriteInt(SETTINGS_SECTION, kKeyOverwrite, dialog.GetOverwrite() ? 1 : 0);
    }
    m_chart->StartRecording(dialog.GetFolder(), dialog.GetPattern(), dialog.GetOverwrite());
}

void CRawDataPanel::EditAttributes()
{
    CDlgRawAttribs dialog(m_chart->Signals(), this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // The attributes go into the signal set first; curves on the chart take their style when they
    // are plotted, so ReplotAll is needed to show them.
    dialog.Apply(m_chart->Signals());
    m_chart->ReplotAll();
}

QString CRawDataPanel::InfoText() const
{
    // A running recording comes first: its file count is shown even if a file name is set.
    if (m_chart->IsRecording())
        return Sprintf(u"%s: %d", LoadLangString(IDS_RAW_FILES_SAVED), m_chart->GetRecordedFiles());
    if (m_chart->GetFileName().isEmpty())
        return {};
    return Sprintf(u"%s: %s   %s: %s", LoadLangString(IDS_RAW_IMPORTED_FROM), QFileInfo(m_chart->GetFileName()).fileName(),
                   LoadLangString(IDS_USM), m_chart->GetFileComment());
}

void CRawDataPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A screen that stands the two on itself places them; a hidden panel still gets its
    // size late (a picture of the window lays out every waiting child) and must not move them.
    if (m_selector->parentWidget() == this)
        m_selector->setGeometry(kSelectorLeft, kMargin, PANE_WIDTH - kMargin - kSelectorLeft, height() - 2 * kMargin);
    // A panel of 800 by 600 gives the chart 800 - 240 - 10 = 550 by 600 - 30 - 10 = 560, placed at
    // 240, 30. The lower limit of 0 keeps a panel narrower or lower than its fixed parts from
    // giving negative sizes.
    if (m_chart->parentWidget() == this)
        m_chart->setGeometry(PANE_WIDTH, INFO_HEIGHT, std::max(width() - PANE_WIDTH - kMargin, 0),
                             std::max(height() - INFO_HEIGHT - kMargin, 0));
}

void CRawDataPanel::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    // The background is filled even without a text, which wipes a line shown before.
    dc.FillSolidRect(rect(), kBackground);
    const QString info = InfoText();
    if (info.isEmpty())
        return;
    dc.SelectStyle(0);
    // DT_NOPREFIX shows an ampersand in a file or meter name as it is, instead of underlining the
    // next letter.
    DrawText(dc, QRect(PANE_WIDTH, 0, width() - PANE_WIDTH, INFO_HEIGHT), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
             info);
}
