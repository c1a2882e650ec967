#include "gui/inspection/DlgInspectionWizardFiles.h"

#include "core/inspection/InspectionSettings.h"
#include "core/inspection/procedure/InspectionProcedure.h"
#include "core/inspection/wizard/StartPageRules.h"
#include "core/inspection/wizard/StartPageValidation.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/PathUtils.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/widgets/flow/FlowBarLayout.h"
#include "gui/inspection/DlgInspectionWizardLimits.h"
#include "gui/inspection/DlgInspectionWizardTransmitterCalibration.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkSeparator.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/widgets/AppMessage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using Page = CDlgInspectionWizardFiles;

constexpr int DURATION_WIDTH = 50;
constexpr int VALUE_WIDTH = 80;
constexpr int PATH_WIDTH = 360;
constexpr int INDENT = 20;
constexpr int BROWSE_WIDTH = 32;
constexpr const char16_t* DEVIATION_FORMAT = u"%.2f";

// The page's entries as the check reads them, by control.
struct sFieldControl
{
    EStartPageField field;
    int control;
};
constexpr sFieldControl FIELD_CONTROLS[] = {
    {EStartPageField::Duration, Page::IDC_DURATION},        {EStartPageField::ManualSos, Page::IDC_MANUAL_VALUE},
    {EStartPageField::ReportPath, Page::IDC_REPORT_FILE},   {EStartPageField::NewLogPath, Page::IDC_LOG_FILE},
    {EStartPageField::RefPath, Page::IDC_REF_FILE},         {EStartPageField::ExistingLogPath, Page::IDC_EXISTING_FILE},
};

QString LogFilter()
{
    return FileFilter({IDS_FILTER_LOG});
}

QString PdfFilter()
{
    return FileFilter({IDS_FILTER_PDF});
}

QRadioButton* GroupRadio(QWidget* parent, int id, QButtonGroup* group)
{
    auto* radio = WithCtrlId(new QRadioButton(parent), id);
    group->addButton(radio);
    return radio;
}

QHBoxLayout* PathRow(QWidget* parent, int editId, int buttonId)
{
    auto* row = new QHBoxLayout;
    auto* edit = WithCtrlId(new CSparkColorEdit(parent), editId);
    edit->setMinimumWidth(PATH_WIDTH);
    row->addWidget(edit, 1);
    auto* browse = WithCtrlId(new QPushButton(QStringLiteral("..."), parent), buttonId);
    browse->setFixedWidth(BROWSE_WIDTH);
    row->addWidget(browse);
    return row;
}

} // namespace

CDlgInspectionWizardFiles::CDlgInspectionWizardFiles(QWidget* parent, CInspectionSettings& settings)
    : CDlgBase(IDD, parent), m_settings(settings), m_showInput(WithCtrlId(new CSparkCheckBox(QString(), this), IDC_SHOW_INPUT))
{
    auto* logMode = new QButtonGroup(this);
    auto* origin = new QButtonGroup(this);
    auto* reference = new QButtonGroup(this);
    auto* source = new QButtonGroup(this);

    auto* log = new QGridLayout;
    log->addWidget(GroupRadio(this, IDC_LOG_NEW, logMode), 0, 0);
    log->addLayout(PathRow(this, IDC_LOG_FILE, IDC_LOG_BROWSE), 0, 1);
    auto* duration = new QHBoxLayout;
    duration->addSpacing(INDENT);
    duration->addWidget(WizardLabel(this, IDC_DURATION_LABEL));
    auto* durationEdit = WithCtrlId(new CSparkColorEdit(this), IDC_DURATION);
    durationEdit->setFixedWidth(DURATION_WIDTH);
    duration->addWidget(durationEdit);
    duration->addWidget(WizardLabel(this, IDC_SECONDS));
    duration->addSpacing(INDENT);
    duration->addWidget(GroupRadio(this, IDC_CACHE, origin));
    duration->addWidget(GroupRadio(this, IDC_LIVE, origin));
    duration->addStretch();
    log->addLayout(duration, 1, 0, 1, 2);
    log->addWidget(GroupRadio(this, IDC_LOG_EXISTING, logMode), 2, 0);
    log->addLayout(PathRow(this, IDC_EXISTING_FILE, IDC_EXISTING_BROWSE), 2, 1);
    log->setColumnStretch(1, 1);

    auto* refRadios = new QHBoxLayout;
    for (int id : {IDC_REF_NONE, IDC_REF_DATABASE, IDC_REF_LOG})
        refRadios->addWidget(GroupRadio(this, id, reference));
    refRadios->addStretch();

    auto* sos = new QGridLayout;
    sos->addWidget(GroupRadio(this, IDC_SOS_MANUAL, source), 0, 0);
    auto* manual = WithCtrlId(new CSparkColorEdit(this), IDC_MANUAL_VALUE);
    manual->setFixedWidth(VALUE_WIDTH);
    sos->addWidget(manual, 0, 1);
    sos->addWidget(WizardLabel(this, IDC_MANUAL_UNIT), 0, 2);
    sos->addWidget(GroupRadio(this, IDC_SOS_AGA10, source), 1, 0);
    sos->addWidget(GroupRadio(this, IDC_SOS_METER, source), 2, 0);
    sos->addWidget(WizardLabel(this, IDC_METER_AGA10), 2, 1, Qt::AlignRight);
    sos->addWidget(WizardLabel(this, IDC_METER_AGA10_UNIT), 2, 2);
    sos->addWidget(WizardLabel(this, IDC_STATUS_LINE), 3, 0, 1, 4);
    sos->addWidget(WizardLabel(this, IDC_MEASURED_LABEL), 4, 0);
    sos->addWidget(WizardLabel(this, IDC_MEASURED), 4, 1, Qt::AlignRight);
    sos->addWidget(WizardLabel(this, IDC_MEASURED_UNIT), 4, 2);
    sos->addWidget(WizardLabel(this, IDC_DEVIATION_LABEL), 5, 0);
    sos->addWidget(WizardLabel(this, IDC_DEVIATION), 5, 1, Qt::AlignRight);
    auto* percent = new CSparkStatic(this);
    percent->setText(QStringLiteral("%"));
    sos->addWidget(percent, 5, 2);
    sos->addWidget(m_showInput, 6, 0, 1, 3);
    sos->setColumnStretch(3, 1);

    auto* advanced = new QHBoxLayout;
    auto* limits = WithCtrlId(new QPushButton(this), IDC_LIMITS);
    auto* calibration = WithCtrlId(new QPushButton(this), IDC_CALIBRATION);
    advanced->addWidget(limits);
    advanced->addWidget(calibration);
    advanced->addStretch();

    auto* cancel = WithCtrlId(new QPushButton(this), IDCANCEL_BUTTON);
    auto* next = WithCtrlId(new QPushButton(this), IDC_CONTINUE);
    next->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(next);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WizardLabel(this, IDC_METER, WIZARD_METER_STYLE));
    layout->addLayout(WizardHeading(this, IDC_LOG_HEADING));
    layout->addLayout(log);
    layout->addLayout(WizardHeading(this, IDC_REPORT_HEADING));
    layout->addLayout(PathRow(this, IDC_REPORT_FILE, IDC_REPORT_BROWSE));
    layout->addLayout(WizardHeading(this, IDC_REF_HEADING));
    layout->addLayout(refRadios);
    layout->addLayout(PathRow(this, IDC_REF_FILE, IDC_REF_BROWSE));
    layout->addLayout(WizardHeading(this, IDC_SOS_HEADING));
    layout->addLayout(sos);
    layout->addLayout(WizardHeading(this, IDC_ADVANCED_HEADING));
    layout->addLayout(advanced);
    layout->addWidget(new CSparkSeparator(this));
    layout->addLayout(buttons);

    for (QButtonGroup* group : {logMode, reference, source})
        connect(group, &QButtonGroup::buttonClicked, this, &CDlgInspectionWizardFiles::UpdateControls);
    for (int id : {IDC_LOG_FILE, IDC_EXISTING_FILE, IDC_REPORT_FILE, IDC_REF_FILE}) {
        const int button = id == IDC_LOG_FILE       ? IDC_LOG_BROWSE
                           : id == IDC_EXISTING_FILE ? IDC_EXISTING_BROWSE
                           : id == IDC_REPORT_FILE   ? IDC_REPORT_BROWSE
                                                     : IDC_REF_BROWSE;
        connect(static_cast<QPushButton*>(FindCtrl(this, button)), &QPushButton::clicked, this,
                [this, id] { OnBrowse(id); });
    }
    connect(limits, &QPushButton::clicked, this, &CDlgInspectionWizardFiles::OnLimits);
    connect(calibration, &QPushButton::clicked, this, &CDlgInspectionWizardFiles::OnCalibration);
    connect(next, &QPushButton::clicked, this, &CDlgInspectionWizardFiles::OnContinue);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_timer, &QTimer::timeout, this, &CDlgInspectionWizardFiles::OnTimer);
    ForwardAppMessages(parent, this);
    OnInitDialog();
}

CDlgInspectionWizardFiles::~CDlgInspectionWizardFiles() { m_registrations.UnregisterAll(); }

QRadioButton* CDlgInspectionWizardFiles::Radio(int id) const
{
    return qobject_cast<QRadioButton*>(FindCtrl(const_cast<CDlgInspectionWizardFiles*>(this), id));
}

CSparkColorEdit* CDlgInspectionWizardFiles::Edit(int id) const
{
    return qobject_cast<CSparkColorEdit*>(FindCtrl(const_cast<CDlgInspectionWizardFiles*>(this), id));
}

bool CDlgInspectionWizardFiles::OnInitDialog()
{
    setWindowTitle(LoadLangString(IDS_WIZ_RUN_INSPECTION));
    CUSM* meter = const_cast<CUSM*>(m_settings.usm);
    const struct
    {
        int id;
        unsigned text;
    } texts[] = {
        {IDC_LOG_HEADING, IDS_WIZ_LOG_FILE},         {IDC_LOG_NEW, IDS_WIZ_LOG_NEW},
        {IDC_DURATION_LABEL, IDS_WIZ_LOG_DURATION},  {IDC_SECONDS, IDS_RECORD_SECONDS},
        {IDC_CACHE, IDS_WIZ_CACHE},                  {IDC_LIVE, IDS_WIZ_LIVE},
        {IDC_LOG_EXISTING, IDS_WIZ_LOG_EXISTING},    {IDC_REPORT_HEADING, IDS_WIZ_REPORT_FILE},
        {IDC_REF_HEADING, IDS_REPORT_REFERENCE},     {IDC_REF_NONE, IDS_REPORT_REF_NONE},
        {IDC_REF_DATABASE, IDS_WIZ_REF_DATABASE},    {IDC_REF_LOG, IDS_WIZ_REF_LOG},
        {IDC_SOS_HEADING, IDS_REPORT_AGA10_SOURCE},  {IDC_SOS_MANUAL, IDS_WIZ_SOS_MANUAL},
        {IDC_SOS_AGA10, IDS_WIZ_SOS_AGA10},          {IDC_SOS_METER, IDS_WIZ_SOS_METER},
        {IDC_MEASURED_LABEL, IDS_WIZ_METER_VALUE},   {IDC_DEVIATION_LABEL, IDS_REPORT_DEVIATION},
        {IDC_SHOW_INPUT, IDS_WIZ_SHOW_AGA_INPUT},    {IDC_ADVANCED_HEADING, IDS_WIZ_ADVANCED},
        {IDCANCEL_BUTTON, IDS_CANCEL},
    };
    for (const auto& t : texts)
        SetCtrlText(this, t.id, LoadLangString(t.text));
    SetCtrlText(this, IDC_METER, meter ? meter->GetName() : QString());
    SetCtrlText(this, IDC_LIMITS, LoadLangString(IDS_PAGE_LIMITS) + QStringLiteral("..."));
    SetCtrlText(this, IDC_CALIBRATION, LoadLangString(IDS_WIZ_TRANSMITTER_CALIBRATION) + QStringLiteral("..."));

    if (meter && meter->IsSerialIgnored()) {
        Radio(IDC_REF_DATABASE)->setEnabled(false);
        if (m_settings.ref_mode == REF_MODE_DATABASE)
            m_settings.ref_mode = REF_MODE_NONE;
    }
    LookUpMeterResult();
    if (!m_vos && m_settings.aga10_sos_source == SOS_SOURCE_METER)
        m_settings.aga10_sos_source = SOS_SOURCE_MANUAL;

    Radio(m_settings.log_mode == LOG_MODE_EXISTING ? IDC_LOG_EXISTING : IDC_LOG_NEW)->setChecked(true);
    Radio(m_settings.org_data == LOG_ORIGIN_LIVE ? IDC_LIVE : IDC_CACHE)->setChecked(true);
    Radio(m_settings.ref_mode == REF_MODE_LOG_FILE  ? IDC_REF_LOG
          : m_settings.ref_mode == REF_MODE_DATABASE ? IDC_REF_DATABASE
                                                     : IDC_REF_NONE)
        ->setChecked(true);
    Radio(m_settings.aga10_sos_source == SOS_SOURCE_MANUAL  ? IDC_SOS_MANUAL
          : m_settings.aga10_sos_source == SOS_SOURCE_METER ? IDC_SOS_METER
                                                            : IDC_SOS_AGA10)
        ->setChecked(true);
    Edit(IDC_LOG_FILE)->SetText(m_settings.log_file);
    Edit(IDC_DURATION)->SetInt(m_settings.log_duration);
    Edit(IDC_EXISTING_FILE)->SetText(m_settings.log_file_existing);
    Edit(IDC_REPORT_FILE)->SetText(m_settings.pdf_file);
    Edit(IDC_REF_FILE)->SetText(m_settings.ref_file);
    Edit(IDC_MANUAL_VALUE)->SetDouble(m_settings.aga10_sos_manual);
    m_showInput->setChecked(m_settings.show_aga_input);

    for (int id : {IDC_METER_AGA10, IDC_MEASURED, IDC_DEVIATION, IDC_STATUS_LINE, IDC_MANUAL_UNIT,
                   IDC_METER_AGA10_UNIT, IDC_MEASURED_UNIT})
        SetCtrlText(this, id, QString());
    UpdateControls();
    SkinButtons();
    m_timer.start(WIZARD_TIMER_MS);
    CDlgBase::OnInitDialog();
    // The status line is red, unlike the labels the base darkens.
    auto* status = static_cast<CSparkStatic*>(FindCtrl(this, IDC_STATUS_LINE));
    QPalette red = status->palette();
    red.setColor(QPalette::WindowText, ToQColor(CLR_ALARM));
    status->setPalette(red);
    return true;
}

void CDlgInspectionWizardFiles::LookUpMeterResult()
{
    m_registrations.UnregisterAll();
    m_vos = m_source = m_status = nullptr;
    CUSM* meter = const_cast<CUSM*>(m_settings.usm);
    if (meter && meter->GetUsmWerte()) {
        const CUSMWerte* version = meter->GetUsmWerte();
        m_vos = version->FindByMacro(QStringLiteral("AGA10VOS"));
        m_source = version->FindByMacro(QStringLiteral("AGA10Source"));
        m_status = version->FindByMacro(QStringLiteral("AGA10Status"));
        CMbRegisterSet set(m_registrations, meter->GetMaster());
        for (const Cusewert* def : {m_vos, m_source, m_status})
            if (def)
                def->Register(meter, &set);
    }
    for (int id : {IDC_SOS_METER, IDC_METER_AGA10, IDC_METER_AGA10_UNIT})
        FindCtrl(this, id)->setEnabled(m_vos != nullptr);
}

bool CDlgInspectionWizardFiles::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) != WM_APP_METER_VERSION_CHANGED)
        return CDlgBase::event(e);
    if (reinterpret_cast<const CUSM*>(static_cast<CAppEvent*>(e)->wParam()) == m_settings.usm) {
        LookUpMeterResult();
        // A version without the result leaves the meter's choice to a typed speed of sound.
        if (!m_vos && Radio(IDC_SOS_METER)->isChecked())
            Radio(IDC_SOS_MANUAL)->setChecked(true);
        UpdateControls();
        OnTimer();
    }
    return true;
}

int CDlgInspectionWizardFiles::ChosenSource() const
{
    if (Radio(IDC_SOS_MANUAL)->isChecked())
        return SOS_SOURCE_MANUAL;
    return Radio(IDC_SOS_AGA10)->isChecked() ? SOS_SOURCE_PROGRAM : SOS_SOURCE_METER;
}

int CDlgInspectionWizardFiles::ChosenRefMode() const
{
    if (Radio(IDC_REF_LOG)->isChecked())
        return REF_MODE_LOG_FILE;
    return Radio(IDC_REF_DATABASE)->isChecked() ? REF_MODE_DATABASE : REF_MODE_NONE;
}

void CDlgInspectionWizardFiles::UpdateControls()
{
    const bool newLog = Radio(IDC_LOG_NEW)->isChecked();
    for (int id : {IDC_LOG_FILE, IDC_DURATION, IDC_CACHE, IDC_LIVE, IDC_LOG_BROWSE})
        FindCtrl(this, id)->setEnabled(newLog);
    for (int id : {IDC_EXISTING_FILE, IDC_EXISTING_BROWSE})
        FindCtrl(this, id)->setEnabled(!newLog);
    const int source = ChosenSource();
    Edit(IDC_MANUAL_VALUE)->setEnabled(source == SOS_SOURCE_MANUAL);
    m_showInput->setEnabled(source != SOS_SOURCE_MANUAL);
    SetCtrlText(this, IDC_CONTINUE, StartPageContinueCaption(source, newLog ? LOG_MODE_NEW : LOG_MODE_EXISTING));
    Edit(IDC_REF_FILE)->setEnabled(Radio(IDC_REF_LOG)->isChecked());
}

void CDlgInspectionWizardFiles::OnTimer()
{
    CUSM* meter = const_cast<CUSM*>(m_settings.usm);
    if (!meter)
        return;
    QString measured, unit;
    meter->GetValueText(measured, SLOT_CM);
    meter->GetValueUnit(unit, SLOT_CM);
    const double m = meter->GetValue(SLOT_CM);
    QString aga10, statusLine, deviation;
    const CMbRegisterSet set(m_registrations, meter->GetMaster());
    if (m_vos && Radio(IDC_SOS_METER)->isChecked()) {
        int source = -1;
        if (m_source && m_source->ReadInt(meter, &set, &source) && source == 0) {
            QString value;
            Cusewert::ReadText(m_source, value, meter, &set);
            statusLine = Sprintf(u"%s(%s): %s", m_source->GetDisplayText(meter), m_source->GetCoordinate(), value);
        } else {
            bool read = false;
            Cusewert::ReadText(m_vos, aga10, meter, &set, &read);
            double v = 0;
            if (HasValue(m) && m_vos->ReadDouble(meter, &set, &v))
                deviation = Sprintf(DEVIATION_FORMAT, SosDeviationPercent(m, v));
            int status = 0;
            if (m_status && m_status->ReadInt(meter, &set, &status) && status != 0) {
                QString formatted;
                Cusewert::ReadText(m_status, formatted, meter, &set);
                statusLine = Sprintf(u"%s(%s): %s", m_status->GetDisplayText(meter), m_status->GetCoordinate(),
                                     Aga10StatusBitsText(static_cast<unsigned>(status), formatted));
            }
        }
    } else if (Radio(IDC_SOS_MANUAL)->isChecked() && HasValue(m)) {
        double v = 0;
        if (ParseDouble(Edit(IDC_MANUAL_VALUE)->text(), v))
            deviation = Sprintf(DEVIATION_FORMAT, SosDeviationPercent(m, v));
    }
    SetCtrlText(this, IDC_MEASURED, measured);
    SetCtrlText(this, IDC_METER_AGA10, aga10);
    SetCtrlText(this, IDC_STATUS_LINE, statusLine);
    SetCtrlText(this, IDC_DEVIATION, deviation);
    for (int id : {IDC_MANUAL_UNIT, IDC_METER_AGA10_UNIT, IDC_MEASURED_UNIT})
        SetCtrlText(this, id, unit);
}

void CDlgInspectionWizardFiles::OnBrowse(int editId)
{
    CSparkColorEdit* edit = Edit(editId);
    QString folder = m_settings.log_dir;
    unsigned title = IDS_LOG_FILE_CHOOSE;
    QString extension = QStringLiteral("csv");
    QString filter = LogFilter();
    bool open = true;
    unsigned flags = OFN_HIDEREADONLY;
    switch (editId) {
    case IDC_LOG_FILE:
        open = false;
        flags |= OFN_OVERWRITEPROMPT;
        break;
    case IDC_REPORT_FILE:
        open = false;
        flags |= OFN_OVERWRITEPROMPT;
        folder = m_settings.pdf_dir;
        title = IDS_WIZ_CHOOSE_PDF;
        extension = QStringLiteral("pdf");
        filter = PdfFilter();
        break;
    case IDC_REF_FILE:
        title = IDS_WIZ_CHOOSE_REFERENCE;
        if (!m_settings.ref_file.isEmpty())
            folder = GetFolderOfPath(m_settings.ref_file);
        break;
    default:
        break;
    }
    if (open)
        flags |= OFN_FILEMUSTEXIST;
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, open, extension, QString(), flags, filter, this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    dialog.setWindowTitle(LoadLangString(title));
    dialog.setDirectory(folder);
    if (!edit->text().isEmpty())
        dialog.selectFile(edit->text());
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    if (editId == IDC_REPORT_FILE && !CheckFileNotOpen(path))
        return;
    edit->SetText(path);
}

void CDlgInspectionWizardFiles::OnContinue()
{
    sStartPageEntries entries;
    entries.duration = Edit(IDC_DURATION)->text();
    entries.newLog = Radio(IDC_LOG_NEW)->isChecked();
    entries.cacheOrigin = Radio(IDC_CACHE)->isChecked();
    entries.sosSource = ChosenSource();
    entries.manualSos = Edit(IDC_MANUAL_VALUE)->text();
    entries.showAgaInput = m_showInput->isChecked();
    entries.reportPath = Edit(IDC_REPORT_FILE)->text();
    entries.newLogPath = Edit(IDC_LOG_FILE)->text();
    entries.refMode = ChosenRefMode();
    entries.refPath = Edit(IDC_REF_FILE)->text();
    entries.existingLogPath = Edit(IDC_EXISTING_FILE)->text();
    const int samples = m_settings.usm ? m_settings.usm->GetSampleCount() : 0;
    const sStartPageCheck check = ValidateStartPage(entries, samples, m_settings);
    if (check.Ok()) {
        done(PAGE_CONTINUE);
        return;
    }
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", check.message);
    for (const sFieldControl& f : FIELD_CONTROLS) {
        if (f.field == check.field)
            Edit(f.control)->setFocus();
    }
}

void CDlgInspectionWizardFiles::OnLimits()
{
    CDlgInspectionWizardLimits page(this, m_settings);
    RunWizardPage(page);
}

void CDlgInspectionWizardFiles::OnCalibration()
{
    CDlgInspectionWizardTransmitterCalibration page(this, m_settings);
    RunWizardPage(page);
}
