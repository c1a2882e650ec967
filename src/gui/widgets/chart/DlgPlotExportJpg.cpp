/*
 * Asks for the pixel size of a chart image: two number fields start from a preset, and OnOK hands
 * them to TakeExportSize, whose answer decides whether the dialog closes. The constructor builds
 * the controls and then runs OnInitDialog itself, so the fields are filled before the dialog is
 * shown. The size ends up in m_size, which the caller reads through GetSize afterwards.
 */
#include "gui/widgets/chart/DlgPlotExportJpg.h"

#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/widgets/WindowUtils.h"
#include "gui/widgets/chart/ChartExport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// In dialog units; GetDialogTemplateSize turns them into the size that resize takes.
constexpr QSize EXPORT_JPG_SIZE_DLU(184, 65);

} // namespace

// m_size starts as the preset, so GetSize has a value even when OK was never pressed.
CDlgPlotExportJpg::CDlgPlotExportJpg(QWidget* parent, unsigned captionId, QSize preset)
    : CDlgBase(IDD, parent), m_captionId(captionId), m_preset(preset), m_size(preset),
      m_width(new CSparkColorEdit(this)), m_height(new CSparkColorEdit(this))
{
    SetCtrlId(m_width, IDC_WIDTH);
    SetCtrlId(m_height, IDC_HEIGHT);
    auto* pixel = new QLabel(LoadLangString(IDS_PIXEL), this);
    SetCtrlId(pixel, IDC_PIXEL);
    auto* ok = new QPushButton(LoadLangString(IDS_CHART_EXPORT), this);
    auto* cancel = new QPushButton(LoadLangString(IDS_CANCEL), this);
    SetCtrlId(ok, IDOK);
    SetCtrlId(cancel, IDCANCEL);
    ok->setDefault(true);

    auto* fields = new QHBoxLayout;
    fields->addWidget(m_width);
    fields->addWidget(new QLabel(QStringLiteral("x"), this));
    fields->addWidget(m_height);
    fields->addWidget(pixel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(GetDialogTemplateSize(this, EXPORT_JPG_SIZE_DLU));

    connect(ok, &QPushButton::clicked, this, &CDlgPlotExportJpg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgPlotExportJpg::reject);
    // Comes last because it writes into the edits created above.
    OnInitDialog();
}

bool CDlgPlotExportJpg::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    SkinButtons();
    setWindowTitle(LoadLangString(m_captionId));
    m_width->SetInt(m_preset.width());
    m_height->SetInt(m_preset.height());
    return true;
}

void CDlgPlotExportJpg::OnOK()
{
    // On false the dialog stays open with the entries as they are, so the user can correct them.
    if (TakeExportSize(this, m_width, m_height, m_preset, &m_size))
        accept();
}
