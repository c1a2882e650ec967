#include "gui/config/vectorparam/DlgVectorParam.h"

#include "core/app/AppCore.h"
#include "core/app/MeterRemoval.h"
#include "core/app/OwnFiles.h"
#include "core/config/vectorparam/BodyDataSearch.h"
#include "core/config/vectorparam/VectorFileNames.h"
#include "core/config/vectorparam/VectorParamLibrary.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/WriteGate.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "core/util/CommLog.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/Md5.h"
#include "core/util/PathUtils.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/util/textids/VectorparamTextIds.h"
#include "gui/config/vectorparam/DlgVectorParamSettings.h"
#include "gui/config/vectorparam/GridVectorParam.h"
#include "gui/config/vectorparam/VectorParamWrite.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr QSize VECTOR_PARAM_SIZE_DLU(672, 422);
constexpr int STATUS_TEXT_STYLE = 2;

// The labels and their texts.
struct sControlText
{
    int control;
    unsigned text;
};
constexpr sControlText CONTROL_TEXTS[] = {
    {CDlgVectorParam::IDC_METER_LABEL, IDS_VP_CONNECTED_DEVICE},
    {CDlgVectorParam::IDC_INSPECTOR_LABEL, IDS_VP_INSPECTOR},
    {CDlgVectorParam::IDC_DATE_LABEL, IDS_VP_DATE},
    {CDlgVectorParam::IDC_DEVICE_NUMBER_LABEL, IDS_VP_DEVICE_NUMBER},
    {CDlgVectorParam::IDC_SENSOR_TYPE_LABEL, IDS_VP_SENSOR_TYPE},
    {CDlgVectorParam::IDC_BODY_NUMBER_LABEL, IDS_VP_BODY_NUMBER},
    {CDlgVectorParam::IDC_HIT_COUNT_LABEL, IDS_VP_HIT_COUNT},
    {CDlgVectorParam::IDC_SETTINGS, IDS_MENU_SETTINGS},
    {CDlgVectorParam::IDC_BODY_FILE_LABEL, IDS_VP_BODY_FILE},
    {CDlgVectorParam::IDC_DOCU_FILE_LABEL, IDS_VP_DOCU_FILE},
    {CDlgVectorParam::IDC_PARAM_FILE_LABEL, IDS_VP_PARAM_FILE},
    {CDlgVectorParam::IDC_RELOAD, IDS_VP_RELOAD},
    {CDlgVectorParam::IDC_WRITE, IDS_VP_WRITE},
    {CDlgVectorParam::IDC_CANCEL, IDS_CANCEL},
};

int LanguageIndex()
{
    return std::max(0, AppCore()->GetLanguage());
}

template <typename T>
T* Make(QWidget* parent, int id)
{
    return WithCtrlId(new T(parent), id);
}

} // namespace

CDlgVectorParam::CDlgVectorParam(QWidget* parent, CUSM* meter)
    : CDlgVectorParam(parent, meter, std::make_unique<CVectorParamCalculator>(VectorParamLibrary()))
{
}

CDlgVectorParam::CDlgVectorParam(QWidget* parent, CUSM* meter, std::unique_ptr<CVectorParamCalculator> calculator)
    : CDlgBase(IDD, parent)
    , m_meter(meter)
    , m_calculator(std::move(calculator))
    , m_meterCombo(Make<CUsmCombo>(this, IDC_METER))
    , m_sensorType(Make<CSparkColorCombo>(this, IDC_SENSOR_TYPE))
    , m_statisticalGrid(Make<CGridVectorParam_StatisticalValues>(this, IDC_STATISTICAL_GRID))
    , m_writeGrid(Make<CGridVectorParam_WriteValues>(this, IDC_WRITE_GRID))
    , m_statisticalGroup(Make<QGroupBox>(this, IDC_STATISTICAL_GROUP))
    , m_writeGroup(Make<QGroupBox>(this, IDC_WRITE_GROUP))
    , m_statusPicture(Make<CSparkStatic>(this, IDC_STATUS_PICTURE))
    , m_statusText(Make<QLabel>(this, IDC_STATUS_TEXT))
{
    m_settings.Load();
    m_sensorTypes = m_calculator->GetSensorTypeNames(LanguageIndex());
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowIcon(QApplication::windowIcon());
    BuildLayout();
    resize(GetDialogTemplateSize(this, VECTOR_PARAM_SIZE_DLU));
}

CDlgVectorParam::~CDlgVectorParam()
{
    QString aside;
    m_settings.Save({}, &aside);
    // Told on the next tick: the window is gone, and at the program's end nobody waits.
    if (!aside.isEmpty())
        QueueUserMessage(QString(), u"%s", DamagedFileMessage(CVectorParamSettings::GetFilePath(), aside));
    m_id.UnregisterAll();
}

void CDlgVectorParam::BuildLayout()
{
    auto label = [this](int id) { return Make<QLabel>(this, id); };
    auto edit = [this](int id, bool readOnly) {
        auto* e = Make<CSparkColorEdit>(this, id);
        e->setReadOnly(readOnly);
        return e;
    };
    auto button = [this](int id) {
        auto* b = Make<QPushButton>(this, id);
        b->setAutoDefault(false);
        return b;
    };
    m_sensorType->setEditable(false);

    auto* inputs = new QGridLayout;
    inputs->addWidget(label(IDC_METER_LABEL), 0, 0);
    inputs->addWidget(m_meterCombo, 0, 1);
    inputs->addWidget(label(IDC_INSPECTOR_LABEL), 0, 2);
    inputs->addWidget(edit(IDC_INSPECTOR, false), 0, 3);
    inputs->addWidget(label(IDC_DATE_LABEL), 0, 4);
    inputs->addWidget(edit(IDC_DATE, false), 0, 5);
    inputs->addWidget(button(IDC_SETTINGS), 0, 7);
    inputs->addWidget(label(IDC_DEVICE_NUMBER_LABEL), 1, 0);
    inputs->addWidget(edit(IDC_DEVICE_NUMBER, false), 1, 1);
    inputs->addWidget(label(IDC_SENSOR_TYPE_LABEL), 1, 2);
    inputs->addWidget(m_sensorType, 1, 3);
    inputs->addWidget(label(IDC_BODY_NUMBER_LABEL), 1, 4);
    inputs->addWidget(edit(IDC_BODY_NUMBER, false), 1, 5);
    inputs->addWidget(label(IDC_HIT_COUNT_LABEL), 1, 6);
    inputs->addWidget(edit(IDC_HIT_COUNT, true), 1, 7);
    inputs->addWidget(label(IDC_BODY_FILE_LABEL), 2, 0);
    inputs->addWidget(edit(IDC_BODY_FILE, true), 2, 1, 1, 6);
    inputs->addWidget(button(IDC_CHOOSE_BODY_FILE), 2, 7);
    for (int column : {1, 3, 5})
        inputs->setColumnStretch(column, 1);

    auto fileRow = [&](int labelId, int editId) {
        auto* row = new QHBoxLayout;
        row->addWidget(label(labelId));
        row->addWidget(edit(editId, true), 1);
        return row;
    };
    auto* statistical = new QVBoxLayout(m_statisticalGroup);
    statistical->addWidget(m_statisticalGrid, 1);
    statistical->addLayout(fileRow(IDC_DOCU_FILE_LABEL, IDC_DOCU_FILE));
    auto* write = new QVBoxLayout(m_writeGroup);
    write->addWidget(m_writeGrid, 1);
    write->addLayout(fileRow(IDC_PARAM_FILE_LABEL, IDC_PARAM_FILE));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_statusPicture);
    bottom->addWidget(m_statusText, 1);
    for (int id : {IDC_RELOAD, IDC_WRITE, IDC_CANCEL})
        bottom->addWidget(button(id));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addWidget(m_statisticalGroup, 1);
    layout->addWidget(m_writeGroup, 1);
    layout->addLayout(bottom);

    Button(IDC_CHOOSE_BODY_FILE)->setText(QStringLiteral("..."));
    Button(IDC_RELOAD)->setEnabled(false);
    Button(IDC_WRITE)->setEnabled(false);

    connect(m_meterCombo, qOverload<int>(&QComboBox::activated), this, &CDlgVectorParam::OnMeterChanged);
    connect(m_sensorType, qOverload<int>(&QComboBox::currentIndexChanged), this, &CDlgVectorParam::OnInputChanged);
    for (int id : {IDC_INSPECTOR, IDC_DEVICE_NUMBER, IDC_BODY_FILE})
        connect(Edit(id), &QLineEdit::textChanged, this, &CDlgVectorParam::OnInputChanged);
    connect(Edit(IDC_DATE), &QLineEdit::textChanged, this, &CDlgVectorParam::OnDateChanged);
    connect(Edit(IDC_BODY_NUMBER), &QLineEdit::textChanged, this, &CDlgVectorParam::OnBodyNumberChanged);
    connect(Button(IDC_SETTINGS), &QPushButton::clicked, this, &CDlgVectorParam::OnSettings);
    connect(Button(IDC_CHOOSE_BODY_FILE), &QPushButton::clicked, this, &CDlgVectorParam::OnSelectBodyFile);
    connect(Button(IDC_RELOAD), &QPushButton::clicked, this, &CDlgVectorParam::OnReload);
    connect(Button(IDC_WRITE), &QPushButton::clicked, this, &CDlgVectorParam::OnWriteToDevice);
    connect(Button(IDC_CANCEL), &QPushButton::clicked, this, &QWidget::close);
}

bool CDlgVectorParam::Create()
{
    OnInitDialog();
    return true;
}

bool CDlgVectorParam::OnInitDialog()
{
    if (m_initialised)
        return true;
    CDlgBase::OnInitDialog();
    m_statisticalGrid->SetupGrid();
    m_writeGrid->SetupGrid();
    m_meterCombo->FillAndSelect(m_meter);
    OnLanguageChanged();
    m_meter = m_meterCombo->GetSelectedUsm();
    m_statusText->setFont(GetStyleFont(STATUS_TEXT_STYLE));
    // A write not done names its parameters: the line may need more than one.
    m_statusText->setWordWrap(true);
    SetStatus(-1, {});
    SkinButtons();
    m_initialised = true;
    return true;
}

QLineEdit* CDlgVectorParam::Edit(int id) const
{
    return qobject_cast<QLineEdit*>(FindCtrl(const_cast<CDlgVectorParam*>(this), id));
}

QPushButton* CDlgVectorParam::Button(int id) const
{
    return qobject_cast<QPushButton*>(FindCtrl(const_cast<CDlgVectorParam*>(this), id));
}

QString CDlgVectorParam::GetStatusText() const
{
    return m_statusText->text();
}

void CDlgVectorParam::OnLanguageChanged()
{
    setWindowTitle(LoadLangString(IDS_VP_CAPTION));
    for (const sControlText& entry : CONTROL_TEXTS) {
        QWidget* control = FindCtrl(this, entry.control);
        if (auto* l = qobject_cast<QLabel*>(control))
            l->setText(LoadLangString(entry.text));
        else if (auto* b = qobject_cast<QPushButton*>(control))
            b->setText(LoadLangString(entry.text));
    }
    m_statisticalGroup->setTitle(LoadLangString(IDS_VP_STATISTICAL_VALUES));
    m_writeGroup->setTitle(LoadLangString(IDS_VP_WRITE_VALUES));
}

bool CDlgVectorParam::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_LANGUAGE_CHANGED:
        // The broadcast goes on to the grids, which set their headings.
        OnLanguageChanged();
        return true;
    case WM_APP_VECTORPARAM_EDITED:
        OnValuesEdited();
        SetAppMessageResult(e, 0);
        return true;
    case WM_APP_METER_LIST_CHANGED:
        OnMeterListChanged(MeterRemovalOf(static_cast<CAppEvent*>(e)->lParam()));
        return true;
    case WM_APP_METER_VERSION_CHANGED:
        // Another catalogue version may define the values to write apart, or not at all.
        if (m_meter && reinterpret_cast<CUSM*>(static_cast<CAppEvent*>(e)->wParam()) == m_meter)
            FollowMeterDefinitions();
        return true;
    default:
        return CDlgBase::event(e);
    }
}

void CDlgVectorParam::showEvent(QShowEvent* e)
{
    CDlgBase::showEvent(e);
    if (!e->spontaneous())
        OnShown();
}

void CDlgVectorParam::closeEvent(QCloseEvent* e)
{
    m_writeGrid->EndEditing();
    m_statisticalGrid->EndEditing();
    CDlgBase::closeEvent(e);
}

void CDlgVectorParam::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Never a write by a key meant for an edit field.
        e->accept();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        CDlgBase::keyPressEvent(e);
    }
}

void CDlgVectorParam::OnShown()
{
    SearchBodyDataFile(false);
    Edit(IDC_DATE)->setText(GetTodayText(LanguageIndex(), Clock::Now().date()));
    {
        const QSignalBlocker blocker(m_sensorType);
        m_sensorType->clear();
        m_sensorType->addItems(m_sensorTypes);
        m_sensorType->setCurrentIndex(m_sensorTypes.isEmpty() ? -1 : 0);
    }
    OnInputChanged();
    m_statisticalGrid->SizeColumns();
    m_writeGrid->SizeColumns();
    Edit(IDC_INSPECTOR)->setFocus();
    // After the window is on the screen, so that the box stands in front of it.
    QMetaObject::invokeMethod(this, &CDlgVectorParam::TellRefusal, Qt::QueuedConnection);
}

void CDlgVectorParam::TellRefusal()
{
    if (m_refusalTold || m_calculator->GetRefusal().isEmpty())
        return;
    m_refusalTold = true;
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", m_calculator->GetRefusal());
}

void CDlgVectorParam::OnMeterChanged()
{
    const bool hadNone = !m_meter;
    m_meter = m_meterCombo->GetSelectedUsm();
    // A window whose meter left the site fills its grids again for the meter chosen.
    if (hadNone && m_meter) {
        SetStatus(-1, {});
        CalculateOrEmpty();
    } else if (m_meter) {
        // The write goes to the meter chosen now: its version's definitions judge the values.
        FollowMeterDefinitions();
    }
}

void CDlgVectorParam::OnMeterListChanged(sMeterRemoval* removal)
{
    m_meterCombo->FillAndKeep();
    if (!LetsGoOf(m_meter, removal))
        return;
    // A meter that left the site is let go of before it is deleted. Another meter in its
    // place would take values checked against this one: the window writes to none until
    // the user chooses one.
    m_id.UnregisterAll();
    const QString gone = m_meter->GetName();
    m_meter = nullptr;
    m_meterCombo->setCurrentIndex(-1);
    EmptyGrids();
    SetStatus(IDP_RED_CROSS, Sprintf(LoadLangString(IDS_METER_GONE_CHOOSE), gone));
    if (removal)
        removal->unbound << windowTitle();
}

void CDlgVectorParam::FollowMeterDefinitions()
{
    m_writeGrid->ShowDefinitions(m_meter);
    ValidateWriteValues(m_meter, ShownWriteRows(), *m_writeGrid);
    UpdateWriteButton();
}

bool CDlgVectorParam::AreInputsComplete() const
{
    for (int id : {IDC_INSPECTOR, IDC_DATE, IDC_BODY_NUMBER, IDC_DEVICE_NUMBER, IDC_BODY_FILE}) {
        if (Edit(id)->text().isEmpty())
            return false;
    }
    return true;
}

void CDlgVectorParam::OnInputChanged()
{
    CalculateOrEmpty();
    Button(IDC_CANCEL)->setText(LoadLangString(IDS_CANCEL));
}

void CDlgVectorParam::OnDateChanged()
{
    CalculateOrEmpty();
}

void CDlgVectorParam::CalculateOrEmpty()
{
    if (m_meter && AreInputsComplete())
        OnReload();
    else
        EmptyGrids();
}

void CDlgVectorParam::EmptyGrids()
{
    m_statisticalGrid->Clear();
    m_writeGrid->Clear();
    UpdateWriteButton();
}

void CDlgVectorParam::OnBodyNumberChanged()
{
    SearchBodyDataFile(true);
}

void CDlgVectorParam::SearchBodyDataFile(bool take)
{
    if (take)
        EmptyGrids();
    const sBodyDataSearch search = FindBodyDataFile(m_settings.baseDir, m_settings.depth, Edit(IDC_BODY_NUMBER)->text());
    if (search.count > 0)
        m_settings.lastBodyDataDir = search.bestFolder;
    Edit(IDC_HIT_COUNT)->setText(QString::number(search.count));
    if (take)
        SetBodyDataFile(search.file);
}

void CDlgVectorParam::SetBodyDataFile(const QString& path)
{
    // The names first: the file's own notification calculates, and writing needs them.
    DeriveFileNames(path);
    QLineEdit* file = Edit(IDC_BODY_FILE);
    const bool same = file->text() == path;
    file->setText(path);
    // An unchanged path sends no notification.
    if (same)
        OnInputChanged();
}

void CDlgVectorParam::DeriveFileNames(const QString& file)
{
    const QDate today = Clock::Now().date();
    Edit(IDC_PARAM_FILE)->setText(MakeParamFileName(file, m_settings.baseDir, m_settings.paramDir, today).Path());
    Edit(IDC_DOCU_FILE)->setText(MakeDocuFileName(file, m_settings.baseDir, m_settings.docuDir, today).Path());
}

void CDlgVectorParam::OnSettings()
{
    CDlgVectorParamSettings dialog;
    dialog.SetSettings(&m_settings);
    dialog.setParent(this, dialog.windowFlags());
    dialog.setWindowModality(Qt::WindowModal);
    if (RunModal(dialog) == QDialog::Accepted)
        SearchBodyDataFile(true);
}

void CDlgVectorParam::OnSelectBodyFile()
{
    const QString number = Edit(IDC_BODY_NUMBER)->text();
    // The body number's files first, when there is a number.
    const QString filter = number.isEmpty() ? FileFilter({IDS_FILTER_BODY_DATA})
                                            : Sprintf(LoadLangString(IDS_FILTER_BODY_DATA_OF_NUMBER), BodyDataPattern(number))
                                                  + FileFilter({IDS_FILTER_BODY_DATA});
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, true, QString(), Edit(IDC_BODY_FILE)->text(), OFN_FILEMUSTEXIST, filter,
                                       this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    dialog.setWindowTitle(LoadLangString(IDS_VP_CHOOSE_BODY_FILE));
    if (!m_settings.lastBodyDataDir.isEmpty())
        dialog.setDirectory(m_settings.lastBodyDataDir);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    if (path.isEmpty())
        return;
    m_settings.lastBodyDataDir = GetFolderOfPath(path);
    SetBodyDataFile(path);
}

sVectorParamInputs CDlgVectorParam::Inputs() const
{
    sVectorParamInputs inputs;
    inputs.language = LanguageIndex();
    inputs.deviceNumber = Edit(IDC_DEVICE_NUMBER)->text();
    inputs.sensorType = m_sensorType->currentText();
    inputs.bodyNumber = Edit(IDC_BODY_NUMBER)->text();
    inputs.bodyFile = Edit(IDC_BODY_FILE)->text();
    return inputs;
}

void CDlgVectorParam::OnReload()
{
    if (!m_meter) {
        EmptyGrids();
        return;
    }
    Button(IDC_RELOAD)->setEnabled(false);
    m_statisticalGrid->Clear();
    m_writeGrid->Clear();
    // Digested before the plug-in reads it: a file rewritten meanwhile differs at the write.
    CMd5 digest;
    m_bodyDigest = digest.DigestFile(Edit(IDC_BODY_FILE)->text()) ? digest.GetDigest() : QString();
    m_calculator->Calculate(Inputs(), m_statistical, m_write);
    m_editedStatistical = CVectorRows();
    m_editedWrite = CVectorRows();
    m_statisticalGrid->SetRows(m_statistical);
    m_writeGrid->SetRows(m_meter, m_write);
    UpdateWriteButton();
    TellRefusal();
}

void CDlgVectorParam::OnValuesEdited()
{
    if (ValidateWriteValues(m_meter, ShownWriteRows(), *m_writeGrid)) {
        CVectorRows statistical = RowsFromGrid(*m_statisticalGrid);
        CVectorRows write = RowsFromGrid(*m_writeGrid);
        m_calculator->Recalculate(Inputs(), statistical, write);
        const bool statisticalDiffers = FlagModifiedRows(m_statistical, statistical);
        const bool writeDiffers = FlagModifiedRows(m_write, write);
        if (statisticalDiffers || writeDiffers)
            Button(IDC_RELOAD)->setEnabled(true);
        m_editedStatistical = std::move(statistical);
        m_editedWrite = std::move(write);
        m_statisticalGrid->SetRows(m_editedStatistical);
        m_writeGrid->SetRows(m_meter, m_editedWrite);
    }
    UpdateWriteButton();
    SetStatus(-1, {});
}

const CVectorRows& CDlgVectorParam::ShownWriteRows() const
{
    return m_editedWrite.Count() > 0 ? m_editedWrite : m_write;
}

bool CDlgVectorParam::CanWrite() const
{
    bool anyToWrite = false;
    for (int row = m_writeGrid->GetFixedRowCount(); row < m_writeGrid->GetRowCount() && !anyToWrite; ++row)
        anyToWrite = m_writeGrid->GetDefinition(row) != nullptr;
    return m_meter && anyToWrite && !Edit(IDC_PARAM_FILE)->text().isEmpty() && !m_statisticalGrid->HasErrorRow()
           && !m_writeGrid->HasErrorRow();
}

bool CDlgVectorParam::BodyFileChangedSinceCalculation() const
{
    CMd5 now;
    return m_bodyDigest.isEmpty() || !now.DigestFile(Edit(IDC_BODY_FILE)->text()) || now.GetDigest() != m_bodyDigest;
}

void CDlgVectorParam::UpdateWriteButton()
{
    Button(IDC_WRITE)->setEnabled(CanWrite());
    update();
}

void CDlgVectorParam::SetStatus(int png, const QString& text)
{
    m_statusPng = png;
    m_statusPicture->SetPng(png, true);
    m_statusPicture->setVisible(png != -1);
    m_statusText->setText(text);
}

void CDlgVectorParam::Fail(unsigned textId)
{
    SetStatus(IDP_RED_CROSS, LoadLangString(textId));
}

void CDlgVectorParam::OnWriteToDevice()
{
    m_writeGrid->EndEditing();
    // The level as it is now: the user may have logged down since the window opened.
    if (QString why; !MayAct<EAct::VectorParametrisation>(&why)) {
        SetStatus(IDP_RED_CROSS, why);
        return;
    }
    const CVectorRows& shown = ShownWriteRows();
    if (!m_meter || !ValidateWriteValues(m_meter, shown, *m_writeGrid)) {
        Fail(IDS_VP_NOT_WRITTEN);
        UpdateWriteButton();
        return;
    }
    // The values were calculated from the file as it was then: another program may have
    // rewritten it since.
    if (BodyFileChangedSinceCalculation()) {
        SetStatus(IDP_RED_CROSS, Sprintf(LoadLangString(IDS_VP_BODY_FILE_CHANGED), Edit(IDC_BODY_FILE)->text()));
        Button(IDC_RELOAD)->setEnabled(true);
        return;
    }
    if (!m_meter->GetCalibrationSwitch()) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", LoadLangString(IDS_PARWRITER_OPEN_SWITCH));
        Fail(IDS_VP_NOT_WRITTEN);
        return;
    }
    if (!CheckMeterBeforeWrite(m_meter, shown, *m_writeGrid, this, m_id)) {
        Fail(IDS_VP_NOT_WRITTEN);
        UpdateWriteButton();
        return;
    }
    const CVectorRows edited = RowsFromGrid(*m_writeGrid);
    sParWriteMisses misses;
    switch (WriteVectorParameters(m_meter, m_write, edited, this, misses)) {
    case VP_WRITE_NOT_STARTED:
        Fail(IDS_VP_NOT_WRITTEN);
        Button(IDC_CANCEL)->setText(LoadLangString(IDS_CANCEL));
        UpdateWriteButton();
        return;
    case VP_WRITE_INCOMPLETE:
        // No file is written: each would list values the meter does not hold.
        SetStatus(IDP_RED_CROSS, LoadLangString(IDS_VP_PARTLY_WRITTEN) + misses.Lines().join(u'\n') + u'\n'
                                     + LoadLangString(IDS_VP_NO_FILES));
        Button(IDC_CANCEL)->setText(LoadLangString(IDS_CANCEL));
        UpdateWriteButton();
        return;
    case VP_WRITE_DONE:
        SetStatus(IDP_GREEN_TICK, LoadLangString(IDS_VP_WRITTEN));
        Button(IDC_CANCEL)->setText(LoadLangString(IDS_PARWRITER_CLOSE));
        WriteFiles();
        return;
    }
}

// The file is made under the first name of its series that is free now: never over a file
// of the day, also not one another program made after the name was shown. The field shows
// the name taken. False when it could not be made.
bool CDlgVectorParam::CreateNewFile(int editId, const CNewFileName& name, CNewFile& file)
{
    if (!MayWriteNamedFile(name.Path(), this))
        return false;
    CreateFolderForFile(name.Path());
    QString error;
    if (!file.Create(name.Path(), name, &error)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(name.Path(), error));
        SetStatus(IDP_RED_CROSS, Sprintf(LoadLangString(IDS_VP_CANNOT_CREATE), name.Path()));
        return false;
    }
    Edit(editId)->setText(file.Path());
    return true;
}

void CDlgVectorParam::WriteFiles()
{
    const QString body = Edit(IDC_BODY_FILE)->text();
    const QDate today = Clock::Now().date();
    const std::vector<sVectorWriteItem> items = WrittenItems(m_write, *m_writeGrid);
    // The folders as the settings file holds them now: another window or program may have set
    // them since this window read it.
    m_settings.Follow();
    CNewFile param;
    if (CreateNewFile(IDC_PARAM_FILE, MakeParamFileName(body, m_settings.baseDir, m_settings.paramDir, today), param)) {
        if (WriteParameterLog(m_meter, param.Path(), items))
            param.Keep();
        else
            SetStatus(IDP_RED_CROSS, Sprintf(LoadLangString(IDS_VP_CANNOT_CREATE), param.Path()));
    }
    sVectorDocuHeader header;
    header.inspector = Edit(IDC_INSPECTOR)->text();
    header.date = Edit(IDC_DATE)->text();
    header.deviceNumber = Edit(IDC_DEVICE_NUMBER)->text();
    header.sensorType = m_sensorType->currentText();
    header.bodyNumber = Edit(IDC_BODY_NUMBER)->text();
    header.bodyFile = Edit(IDC_BODY_FILE)->text();
    CNewFile docu;
    if (!CreateNewFile(IDC_DOCU_FILE, MakeDocuFileName(body, m_settings.baseDir, m_settings.docuDir, today), docu))
        return;
    if (WriteDocumentationFile(m_meter, docu.Path(), m_statistical, m_write, items, header))
        docu.Keep();
    else
        SetStatus(IDP_RED_CROSS, Sprintf(LoadLangString(IDS_VP_CANNOT_CREATE), docu.Path()));
}
