#include "gui/inspection/DlgInspectionWizardTransmitterCalibration.h"

#include "core/inspection/InspectionSettings.h"
#include "core/meter/usm/Usm.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "gui/inspection/GridCal.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkStatic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int GRID_WIDTH = 260;

} // namespace

CDlgInspectionWizardTransmitterCalibration::CDlgInspectionWizardTransmitterCalibration(QWidget* parent,
                                                                                       CInspectionSettings& settings)
    : CDlgBase(IDD, parent)
    , m_settings(settings)
    , m_show(WithCtrlId(new CSparkCheckBox(QString(), this), IDC_SHOW))
    , m_gc(WithCtrlId(new CGridCal(this, true), IDC_GC))
    , m_pressure(WithCtrlId(new CGridCal(this, false), IDC_PRESSURE))
    , m_temperature(WithCtrlId(new CGridCal(this, false), IDC_TEMPERATURE))
    , m_refGas(WithCtrlId(new CSparkColorEdit(this), IDC_REFGAS))
{
    for (CGridCal* grid : {m_gc, m_pressure, m_temperature})
        grid->setFixedWidth(GRID_WIDTH);
    auto* grid = new QGridLayout;
    grid->addWidget(WizardLabel(this, IDC_GC_LABEL), 0, 0);
    grid->addWidget(m_gc, 1, 0);
    auto* refGas = new QHBoxLayout;
    refGas->addWidget(WizardLabel(this, IDC_REFGAS_LABEL));
    refGas->addWidget(m_refGas, 1);
    grid->addLayout(refGas, 2, 0);
    grid->addWidget(WizardLabel(this, IDC_PRESSURE_LABEL), 0, 1);
    grid->addWidget(m_pressure, 1, 1, 2, 1, Qt::AlignTop);
    grid->addWidget(WizardLabel(this, IDC_TEMPERATURE_LABEL), 0, 2);
    grid->addWidget(m_temperature, 1, 2, 2, 1, Qt::AlignTop);
    grid->setRowStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WizardLabel(this, IDC_METER, WIZARD_METER_STYLE));
    layout->addWidget(m_show);
    layout->addLayout(grid);
    layout->addLayout(WizardOkCancel(this, [this] { OnOK(); }));
    connect(m_show, &QCheckBox::toggled, this, &CDlgInspectionWizardTransmitterCalibration::ApplyShowState);
    OnInitDialog();
}

bool CDlgInspectionWizardTransmitterCalibration::OnInitDialog()
{
    setWindowTitle(WizardCaption(IDS_WIZ_TRANSMITTER_CALIBRATION));
    SetCtrlText(this, IDC_METER, m_settings.usm ? m_settings.usm->GetName() : QString());
    m_show->setText(LoadLangString(IDS_WIZ_SHOW_CALIBRATION));
    SetCtrlText(this, IDC_GC_LABEL, LoadLangString(IDS_WIZ_GC_CALIBRATION));
    SetCtrlText(this, IDC_REFGAS_LABEL, LoadLangString(IDS_WIZ_REFERENCE_GAS));
    SetCtrlText(this, IDC_PRESSURE_LABEL, LoadLangString(IDS_WIZ_PRESSURE_TRANSMITTER));
    SetCtrlText(this, IDC_TEMPERATURE_LABEL, LoadLangString(IDS_WIZ_TEMPERATURE_TRANSMITTER));
    m_show->setChecked(m_settings.show_calibration);
    m_gc->SetTable(m_settings.gcCal);
    m_pressure->SetTable(m_settings.pCal);
    m_temperature->SetTable(m_settings.tCal);
    m_refGas->SetText(m_settings.refgas);
    ApplyShowState();
    SkinButtons();
    CDlgBase::OnInitDialog();
    return true;
}

void CDlgInspectionWizardTransmitterCalibration::ApplyShowState()
{
    const bool shown = m_show->isChecked();
    for (CGridCal* grid : {m_gc, m_pressure, m_temperature})
        grid->SetCellsEditable(shown);
    m_refGas->setEnabled(shown);
}

void CDlgInspectionWizardTransmitterCalibration::OnOK()
{
    for (CGridCal* grid : {m_gc, m_pressure, m_temperature})
        grid->EndEditing();
    m_gc->GetTable(m_settings.gcCal);
    m_pressure->GetTable(m_settings.pCal);
    m_temperature->GetTable(m_settings.tCal);
    m_settings.refgas = m_refGas->text();
    m_settings.show_calibration = m_show->isChecked();
    accept();
}
