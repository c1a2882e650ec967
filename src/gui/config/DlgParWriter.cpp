/*
 * Writes a list of parameter values to a meter one after the other and reports what became of
 * them. The list comes from SetParameters or from a file that PrepareFileMode reads, and DoModal
 * needs one of the two before the window runs. OnOK checks the conditions again and posts a first
 * done message; from then on OnModbusDone notes each answer, advances m_index and has WriteCurrent
 * send the next value, until ShowEnd. m_outcomes runs parallel to m_params, and m_cookie names the
 * one answer that is awaited, so late answers are dropped.
 */
#include "gui/config/DlgParWriter.h"

#include "core/app/AppCore.h"
#include "core/app/OwnFiles.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/ModbusLimits.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/HistoryLines.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Colour.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/util/LangStrings.h"
#include "core/util/Md5.h"
#include "core/util/SaveFile.h"
#include "core/util/TextFile.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "gui/config/DlgParProt.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr QSize DIALOG_SIZE_DLU(260, 80);
constexpr int BLACKLIST_DROP_ITEMS = 10;
// Lines of the list of misses shown without scrolling.
constexpr int MISSES_LINES = 6;

QString NameOf(const CParProtCore::sParWert& parameter, CUSM* meter)
{
    return Sprintf(u"%s (%s)", parameter.def->GetDisplayText(meter), parameter.def->macro);
}

} // namespace

// One line for each kind of miss that occurred; a kind without entries gives no line, so the
// result is empty when nothing was missed.
QStringList sParWriteMisses::Lines() const
{
    QStringList lines;
    if (!notWritten.isEmpty())
        lines << Sprintf(LoadLangString(IDS_PARWRITER_NOT_WRITTEN), notWritten.join(QStringLiteral(", ")));
    if (!uncertain.isEmpty())
        lines << Sprintf(LoadLangString(IDS_PARWRITER_UNCERTAIN), uncertain.join(QStringLiteral(", ")));
    return lines;
}

CDlgParWriter::CDlgParWriter(QWidget* parent, CUSM* meter)
    : CDlgBase(IDD, parent)
    , m_meter(meter)
    , m_target(this)
    , m_bar(WithCtrlId(new CSparkProgressCtrl(this), IDC_PROGRESS))
    , m_status(WithCtrlId(new QLabel(this), IDC_STATUS))
    , m_misses(WithCtrlId(new QPlainTextEdit(this), IDC_MISSES))
    , m_blacklistLabel(WithCtrlId(new QLabel(this), IDC_BLACKLIST_LABEL))
    , m_blacklistCombo(WithCtrlId(new CSparkColorCombo(this), IDC_BLACKLIST))
    , m_ok(WithCtrlId(new QPushButton(this), IDOK_BUTTON))
    , m_cancel(WithCtrlId(new QPushButton(this), IDCANCEL_BUTTON))
{
    m_blacklistCombo->setEditable(false);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_blacklistLabel);
    listRow->addWidget(m_blacklistCombo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listRow);
    layout->addWidget(m_bar);
    layout->addWidget(m_status);
    layout->addWidget(m_misses, 1);
    layout->addLayout(buttons);
    m_status->setWordWrap(true);
    m_misses->setReadOnly(true);
    m_misses->setFixedHeight(m_misses->fontMetrics().lineSpacing() * MISSES_LINES + 2 * m_misses->frameWidth() + 8);
    m_misses->hide();
    m_ok->setDefault(true);
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));
    connect(m_ok, &QPushButton::clicked, this, &CDlgParWriter::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgParWriter::reject);
}

// Prepares the dialog for a list the caller has made. m_preset then keeps DoModal from asking for
// a file and OnOK from checking one or using a blacklist. The meter is set before RememberMeter,
// which reads it.
void CDlgParWriter::SetParameters(CUSM* meter, const CParProtCore::ParList& list, const QString& title, EAct act)
{
    m_params = list;
    m_meter = meter;
    RememberMeter();
    m_title = title;
    m_act = act;
    m_preset = true;
}

int CDlgParWriter::DoModal()
{
    // If no file is chosen or its rows cannot be used, the call ends as Cancel and this window is
    // never shown.
    if (!m_preset && !PrepareFileMode())
        return IDCANCEL;
    // Runs once the list is there, because it sets the bar's range from m_params and the title
    // from the meter and file.
    OnInitDialog();
    if (parentWidget())
        setWindowModality(Qt::WindowModal);
    return RunModal(*this);
}

bool CDlgParWriter::PrepareFileMode()
{
    QWidget* owner = parentWidget();
    const QString filter = FileFilter({IDS_FILTER_CSV, IDS_FILTER_PARAMETER_FILE});
    const std::unique_ptr<CDlgParProt> made =
        MakeQtDialog<CDlgParProt>(owner, true, QStringLiteral("csv"), QString(), OFN_FILEMUSTEXIST, filter, owner,
                                  m_meter);
    if (!made)
        return false;
    CDlgParProt& dialog = *made;
    dialog.setWindowTitle(LoadLangString(IDS_PARWRITER_CHOOSE_FILE));
    const QString folder = AppCore()->GetFileDialogFolder({});
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    const QString path = dialog.GetPathName();
    AppCore()->RememberFileDialogFolder(path, {});
    // The picker's meter replaces the one given to the constructor, and all that follows refers to
    // it.
    m_meter = dialog.GetSelectedMeter();
    if (!m_meter)
        return false;
    // OnOK checks the switch again at Start, but only for lists from a file.
    m_needsOpenSwitch = true;
    if (!m_meter->GetCalibrationSwitch()) {
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", LoadLangString(IDS_PARWRITER_OPEN_SWITCH));
        return false;
    }
    // Digested before the read: a file rewritten during it differs at Start and is refused.
    CMd5 digest;
    m_filePath = path;
    // An empty digest marks a file that could not be digested; FileChangedSinceRead then treats it
    // as changed.
    m_fileDigest = digest.DigestFile(path) ? digest.GetDigest() : QString();
    // Taken before the read, like the digest, so that a change of the meter while the rows are
    // read is noticed at Start too.
    RememberMeter();
    QString errors;
    // A failure without findings ends here. One with findings goes on, so that they can be saved
    // and shown.
    if (!ReadParameterFile(m_meter, path, m_params, false, errors, owner) && errors.isEmpty())
        return false;
    if (!errors.isEmpty()) {
        const QString errorFile = QFileInfo(path).absolutePath() + u'/' + ERROR_FILE_NAME;
        // The findings have to be on disk before the messages below name the file that holds them.
        if (!MayWriteNamedFile(errorFile, owner) || !SaveErrorFile(errorFile, errors))
            return false;
        // Going on without a single good row would end as "done" with nothing written.
        if (m_params.empty()) {
            ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, LoadLangString(IDS_PARWRITER_NO_GOOD_ROWS), path, errorFile);
            return false;
        }
        // The rows that could be read may still be written, but only if the user agrees.
        if (ShowMessageBoxFor(owner, MB_YESNO | MB_ICONWARNING, LoadLangString(IDS_PARWRITER_BAD_ROWS), path, errorFile)
            != IDYES)
            return false;
    } else if (m_params.empty()) {
        ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, LoadLangString(IDS_PARWRITER_NO_ROWS), path);
        return false;
    }
    m_fileName = QFileInfo(path).fileName();
    return true;
}

// The reader's findings are a CSV file of their own: UTF-8 with its mark and CR LF lines.
bool CDlgParWriter::SaveErrorFile(const QString& path, const QString& text)
{
    QString lines = text;
    // Expects bare LF line ends: a CR LF already in the text would get a second CR.
    lines.replace(u'\n', QStringLiteral("\r\n"));
    QString error;
    if (SaveUtf8File(path, lines, &error))
        return true;
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
    return false;
}

bool CDlgParWriter::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    // The meter it writes to is named before Start is pressed.
    const QString title = m_preset ? LoadLangString(IDS_PARWRITER_TRANSFER)
                                   : Sprintf(u"%s: %s", LoadLangString(IDS_PARWRITER_TITLE), m_fileName);
    setWindowTitle(m_meter ? Sprintf(u"%s - %s", title, m_meter->GetName()) : title);
    // DoModal calls this at each run, so the state of an earlier run is put back here.
    m_writing = false;
    m_stopping = false;
    m_ok->setText(LoadLangString(IDS_PARWRITER_START));
    m_cancel->setText(LoadLangString(IDS_CANCEL));
    m_status->setText(m_meter ? Sprintf(LoadLangString(IDS_PARWRITER_TARGET), m_meter->GetName()) : QString());
    m_misses->clear();
    m_misses->hide();
    if (m_preset) {
        m_blacklistCombo->hide();
        m_blacklistLabel->clear();
    } else {
        m_blacklistCombo->clear();
        // The empty first entry carries no data, which OnOK reads as a null pointer and so as no
        // list chosen.
        m_blacklistCombo->addItem(QString());
        for (const auto& list : GetValueLists())
            m_blacklistCombo->addItem(list->GetTitle(), QVariant::fromValue(reinterpret_cast<quintptr>(list.get())));
        SetComboDropHeight(m_blacklistCombo, BLACKLIST_DROP_ITEMS);
        m_blacklistLabel->setText(LoadLangString(IDS_PARWRITER_BLACKLIST));
    }
    // One step for each parameter, blacklisted ones included.
    m_bar->setRange(0, static_cast<int>(m_params.size()));
    m_bar->setValue(0);
    SkinButtons();
    return true;
}

QString CDlgParWriter::GetStatusText() const
{
    return m_status->text();
}

QString CDlgParWriter::GetMissesText() const
{
    // Asks whether the field itself was hidden, so the text is also returned while the whole
    // dialog is not on screen.
    return m_misses->isHidden() ? QString() : m_misses->toPlainText();
}

// Sorts the outcomes into the two kinds of miss. Written and blacklisted values are none. Before
// Start m_outcomes is empty, and so is the result.
sParWriteMisses CDlgParWriter::GetMisses() const
{
    sParWriteMisses misses;
    for (std::size_t i = 0; i < m_outcomes.size(); ++i) {
        if (m_outcomes[i] == EOutcome::NotWritten)
            misses.notWritten << NameOf(m_params[i], m_meter);
        else if (m_outcomes[i] == EOutcome::Uncertain)
            misses.uncertain << NameOf(m_params[i], m_meter);
    }
    return misses;
}

int CDlgParWriter::GetWrittenCount() const
{
    return static_cast<int>(std::count(m_outcomes.begin(), m_outcomes.end(), EOutcome::Written));
}

// Starts the sequence. Each refusal returns before the write state is touched, so the user can put
// the matter right and press Start again.
void CDlgParWriter::OnOK()
{
    if (m_writing) {
        done(IDOK);
        return;
    }
    // The level as it is now: the user may have logged down since the window opened.
    if (QString why; !ActAllowedNow(m_act, &why, 0)) {
        ShowRefusal(why);
        return;
    }
    // Its definitions are those of the version the meter had then, for the device it reached then.
    if (const QString changed = MeterChangedSinceList(); !changed.isEmpty()) {
        ShowRefusal(changed);
        return;
    }
    // Closed since it was checked, the meter would take the unprotected values and refuse the others.
    if (m_needsOpenSwitch && !m_meter->GetCalibrationSwitch()) {
        ShowRefusal(LoadLangString(IDS_PARWRITER_OPEN_SWITCH));
        return;
    }
    // The list was read when the window opened: another program may have rewritten the file since.
    if (!m_preset && FileChangedSinceRead()) {
        ShowRefusal(Sprintf(LoadLangString(IDS_PARWRITER_FILE_CHANGED), m_filePath));
        return;
    }
    m_started = true;
    m_blacklist.clear();
    if (!m_preset) {
        // The list as it is now: the value lists may change while the dialog is open.
        const auto* chosen = reinterpret_cast<const sValueList*>(m_blacklistCombo->currentData().value<quintptr>());
        // The chosen address is only compared until a current list is found to have it. A list
        // deleted meanwhile is thus never read and counts as none chosen.
        const sValueList* list = nullptr;
        for (const auto& candidate : GetValueLists())
            if (candidate.get() == chosen)
                list = chosen;
        if (!list) {
            // Without a list no value is held back, so the user has to confirm. Any answer but OK
            // returns with m_writing still false, and Start can be pressed again.
            if (ShowMessageBoxFor(this, MB_OKCANCEL | MB_ICONWARNING, u"%s", LoadLangString(IDS_PARWRITER_NO_BLACKLIST))
                != IDOK)
                return;
        } else {
            for (const CListEntry& entry : list->entries)
                if (entry.definition)
                    m_blacklist.insert(entry.definition->macro);
        }
    }
    m_writing = true;
    m_aborted = false;
    m_stopping = false;
    m_completed = false;
    m_refusal.clear();
    // No value is on its way yet; the first done message turns this into 0.
    m_index = -1;
    // Everything counts as not written until an answer says otherwise, so a sequence that ends
    // early lists the rest without further work.
    m_outcomes.assign(m_params.size(), EOutcome::NotWritten);
    // The start takes the form of a good answer with the new cookie, so the first value goes
    // through the same steps in OnModbusDone as the later ones.
    CPostTarget::Post(m_target.handle(), new CAppEvent(WM_APP_MODBUS_DONE, MB_DONE_OK, ++m_cookie));
    // ShowEnd enables only the other button again, so this one stays disabled after the end.
    m_ok->setEnabled(false);
}

void CDlgParWriter::reject()
{
    // While values are being written, Cancel stops the sequence and leaves the window open to show
    // the end; a further click while it is stopping does nothing. Only when the program quits does
    // the window close in the middle of writing.
    if (m_writing && !(AppCore() && AppCore()->IsQuitRequested())) {
        if (!m_stopping)
            StopAfterCurrent();
        return;
    }
    // Whatever completes from now on is not taken for the sequence.
    ++m_cookie;
    if (m_writing) {
        m_writing = false;
        // A quit asks nothing and waits for nothing: the write on its way stays unwritten
        // only when it had not left the queue yet.
        CModbusMaster* master = m_meter->GetMaster();
        // CancelQueued returning 0 means that no request of this window was still waiting, so the
        // current one may have reached the meter. Without a master that cannot be told either, and
        // the value counts as uncertain as well.
        if (m_index >= 0 && m_index < static_cast<int>(m_params.size())
            && (!master || master->CancelQueued(m_target.handle()) == 0)) {
            m_outcomes[static_cast<std::size_t>(m_index)] = EOutcome::Uncertain;
            RecordWrite(NotConfirmedLine(HistoryLine(m_params[static_cast<std::size_t>(m_index)])));
        } else {
            // The write was taken from the queue or none had begun, so there is no new value to
            // note.
            RecordWrite({});
        }
        m_cancel->setText(LoadLangString(IDS_PARWRITER_CLOSE));
    }
    done(IDCANCEL);
}

void CDlgParWriter::StopAfterCurrent()
{
    m_stopping = true;
    CModbusMaster* master = m_meter->GetMaster();
    // On its way means that a value was begun and nothing of it was left in the queue to cancel.
    // Before the first value m_index is -1, and the stop takes effect at once.
    const bool onItsWay = m_index >= 0 && master && master->CancelQueued(m_target.handle()) == 0;
    if (!onItsWay) {
        // Nothing left the queue: the end can be told now.
        RecordWrite({});
        // A start message or an answer still in the event queue no longer matches and is ignored
        // by OnModbusDone.
        ++m_cookie;
        m_writing = false;
        // Set before ShowEnd, which chooses between the aborted and the done text by it.
        m_aborted = true;
        ShowEnd();
        return;
    }
    // The meter may take the value whatever is clicked now: its answer decides what the end
    // says of it, and a time-out bounds the wait.
    const CParProtCore::sParWert& parameter = m_params[static_cast<std::size_t>(m_index)];
    // Disabled until the answer arrives; ShowEnd enables it again.
    m_cancel->setEnabled(false);
    m_status->setText(Sprintf(LoadLangString(IDS_PARWRITER_STOPPING), parameter.def->GetDisplayText(m_meter)));
}

bool CDlgParWriter::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) != WM_APP_MODBUS_DONE)
        return CDlgBase::event(e);
    // Both the start posted by OnOK and the answers to the writes arrive here, with the result in
    // wParam and the cookie in lParam.
    const auto* app = static_cast<const CAppEvent*>(e);
    OnModbusDone(static_cast<int>(app->wParam()), static_cast<int>(app->lParam()));
    return true;
}

bool CDlgParWriter::IsBlacklisted(const CParProtCore::sParWert& parameter) const
{
    return parameter.def && m_blacklist.contains(parameter.def->macro);
}

// Sends the value at m_index and leaves the rest to the answer. On a refusal it has already ended
// the sequence and shown the end, so the caller has to return in either case.
bool CDlgParWriter::WriteCurrent()
{
    const CParProtCore::sParWert& parameter = m_params[static_cast<std::size_t>(m_index)];
    // Each attempt, a retry included, takes a new cookie, so the answer to an earlier attempt is
    // not taken for this one.
    const sUserWrite write{.meter = m_meter,
                           .registers = *parameter.regs,
                           .history = HistoryLine(parameter),
                           .window = m_target.handle(),
                           .cookie = ++m_cookie};
    // Checked for each value, since the meter, its link or the user's level may change between two
    // answers. A changed meter settles the matter, and MayWrite is then not asked; otherwise
    // MayWrite or SendUserWrite can give the reason.
    m_refusal = MeterChangedSinceList();
    std::optional<CWritePass> pass = m_refusal.isEmpty() ? MayWrite(m_act, &m_refusal) : std::nullopt;
    if (!pass || !SendUserWrite(std::move(*pass), write, m_sent, &m_refusal)) {
        // Nothing went out: the sequence ends before this value, and its end says why.
        m_refusal = Sprintf(u"%s – %s", NameOf(parameter, m_meter), m_refusal);
        m_writing = false;
        m_aborted = true;
        ShowEnd();
        return false;
    }
    // Shown only after the send was accepted, so that a refusal's text from ShowEnd is not
    // overwritten.
    m_status->setText(parameter.def->GetDisplayText(m_meter));
    return true;
}

QString CDlgParWriter::HistoryLine(const CParProtCore::sParWert& parameter) const
{
    return Sprintf(u"%s (%s) %s %s: %s", parameter.def->GetDisplayText(m_meter), parameter.def->macro, HistoryTitle(),
                   LoadLangString(IDS_NEW_VALUE), HistoryValueText(parameter.def, m_meter, parameter.value));
}

// Passes on the last send, kept in m_sent, with the line for the history. The line is empty where
// there is no new value to note.
void CDlgParWriter::RecordWrite(const QString& line)
{
    RecordAnswer(m_sent, m_meter->GetName(), line);
}

// Notes what the list is tied to: the version's definitions, the link and, only if confirmed, the
// serial number. An unconfirmed number leaves m_serial empty, and MeterChangedSinceList then does
// not compare it.
void CDlgParWriter::RememberMeter()
{
    m_version = m_meter ? m_meter->GetUsmWerte() : nullptr;
    m_link = m_meter ? m_meter->GetSettings() : sUsmSettings();
    m_serial.reset();
    if (m_meter && m_meter->GetSerialState() == SERIAL_CONFIRMED)
        m_serial = m_meter->GetSerialNumber();
}

// Returns the reason to refuse, or an empty text while the meter is still the one that
// RememberMeter noted. The version is checked first and has a message of its own.
QString CDlgParWriter::MeterChangedSinceList() const
{
    if (!m_meter)
        return {};
    if (m_meter->GetUsmWerte() != m_version)
        return LoadLangString(IDS_PARWRITER_VERSION_CHANGED);
    // Another main window may have set the meter's link meanwhile: a device of the same
    // version there would take values read for this one.
    const bool anotherDevice = !m_meter->GetSettings().ReachesSameDevice(m_link);
    // A number that was confirmed then has to be confirmed now and equal; one that is no longer
    // confirmed counts as a change.
    const bool anotherNumber = m_serial
                               && (m_meter->GetSerialState() != SERIAL_CONFIRMED
                                   || m_meter->GetSerialNumber() != *m_serial);
    return anotherDevice || anotherNumber ? LoadLangString(IDS_PARWRITER_METER_CHANGED) : QString();
}

// In doubt the file counts as changed: without a digest from the first read, or if it cannot be
// digested now, Start is refused.
bool CDlgParWriter::FileChangedSinceRead() const
{
    CMd5 now;
    return m_fileDigest.isEmpty() || !now.DigestFile(m_filePath) || now.GetDigest() != m_fileDigest;
}

void CDlgParWriter::ShowRefusal(const QString& why)
{
    m_status->setText(why);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, ToQColor(CLR_ALARM));
    m_status->setPalette(palette);
}

QString CDlgParWriter::HistoryTitle() const
{
    return m_preset ? m_title : Sprintf(u"%s (%s)", LoadLangString(IDS_PARWRITER_TITLE), m_fileName);
}

// Asks whether to abort, retry or ignore, and adds a cause where one is known. The sent flag
// matters only for results without a text of their own: a request that never went out is then
// reported as a lost link.
int CDlgParWriter::AskAfterFailure(const CParProtCore::sParWert& parameter, int result, bool sent)
{
    QString text = Sprintf(LoadLangString(IDS_PARWRITER_MODBUS_ERROR), parameter.def->GetDisplayText(m_meter));
    if (result == MB_DONE_INVALID_DATA)
        text += u'\n' + LoadLangString(IDS_ILLEGAL_VALUE);
    else if (result == MB_DONE_NO_REPLY)
        text += u'\n' + LoadLangString(IDS_PARWRITER_NO_REPLY);
    else if (!sent)
        text += u'\n' + LoadLangString(IDS_PARWRITER_LINK_LOST);
    return ShowMessageBoxFor(this, MB_ABORTRETRYIGNORE | MB_ICONWARNING, u"%s", text);
}

// Settles the value at m_index, then looks for the next one to send. With three values of which
// the second is blacklisted, m_index goes from -1 to 0, after the first answer past 1 to 2, and
// after the second answer to 3, which ends the sequence.
void CDlgParWriter::OnModbusDone(int result, int cookie)
{
    if (cookie != m_cookie)
        return;
    if (m_writing && m_index != -1) {
        const CParProtCore::sParWert& parameter = m_params[static_cast<std::size_t>(m_index)];
        EOutcome& outcome = m_outcomes[static_cast<std::size_t>(m_index)];
        if (result != MB_DONE_OK) {
            const bool sent = m_sent.request && m_sent.request->sent;
            // Once a write may have reached the meter, a later failure does not undo that.
            if (result == MB_DONE_NO_REPLY) {
                // No reply does not prove that nothing was written: the meter may have taken the
                // value and only its answer been lost.
                outcome = EOutcome::Uncertain;
                RecordWrite(NotConfirmedLine(HistoryLine(parameter)));
            } else {
                RecordWrite({});
            }
            // After Cancel nothing is asked: the sequence ends with this value.
            const int answer = m_stopping ? IDABORT : AskAfterFailure(parameter, result, sent);
            // A retry keeps m_index and the outcome so far. A value marked uncertain stays so if
            // the retry fails in another way, and becomes written only by a good answer.
            if (answer == IDRETRY) {
                WriteCurrent();
                return;
            }
            if (answer == IDIGNORE) {
                // Ignoring leaves the outcome as not written or uncertain, so the value appears
                // among the misses at the end.
                ++m_index;
            } else {
                m_writing = false;
                m_aborted = true;
            }
        } else {
            outcome = EOutcome::Written;
            RecordWrite(HistoryLine(parameter));
            ++m_index;
            // A stop that comes during the last value is no abort: nothing is left to write, and
            // the loop below ends the sequence as done.
            if (m_stopping && m_index < static_cast<int>(m_params.size())) {
                m_writing = false;
                m_aborted = true;
            }
        }
    }
    // This was the start message and not an answer, so there is no outcome to note.
    if (m_writing && m_index == -1)
        m_index = 0;
    // Passes over blacklisted values without sending anything, until a value is sent or the list
    // ends. An abort from above also leaves through here.
    for (;;) {
        if (m_index >= static_cast<int>(m_params.size()))
            m_writing = false;
        m_bar->setValue(std::min(m_index, static_cast<int>(m_params.size())));
        if (!m_writing) {
            ShowEnd();
            return;
        }
        if (!IsBlacklisted(m_params[static_cast<std::size_t>(m_index)])) {
            WriteCurrent();
            return;
        }
        m_outcomes[static_cast<std::size_t>(m_index)] = EOutcome::Blacklisted;
        ++m_index;
    }
}

// Shows the end, whether the list was finished, stopped, aborted or refused. With misses the bar
// is set back: of 10 values with 2 not written and 1 uncertain it stands at 7, where blacklisted
// values count as settled.
void CDlgParWriter::ShowEnd()
{
    const sParWriteMisses misses = GetMisses();
    // Complete means neither aborted nor anything missing; values left out by the blacklist do not
    // prevent it.
    m_completed = !m_aborted && misses.IsEmpty();
    m_stopping = false;
    m_cancel->setText(LoadLangString(IDS_PARWRITER_CLOSE));
    m_cancel->setEnabled(true);
    const QString end = LoadLangString(m_aborted ? IDS_PARWRITER_ABORTED : IDS_PARWRITER_DONE);
    if (misses.IsEmpty()) {
        m_status->setText(end);
        return;
    }
    // The bar shows what the meter holds for certain, never full when anything is missing.
    m_bar->setValue(static_cast<int>(m_params.size()) - static_cast<int>(misses.notWritten.size())
                    - static_cast<int>(misses.uncertain.size()));
    // The second number appears only when there are uncertain values, which need a text of their
    // own because the meter may hold them.
    m_status->setText(misses.uncertain.isEmpty()
                          ? Sprintf(LoadLangString(IDS_PARWRITER_ENDED_MISSING), end, misses.notWritten.size())
                          : Sprintf(LoadLangString(IDS_PARWRITER_ENDED_UNCERTAIN), end, misses.notWritten.size(),
                                    misses.uncertain.size()));
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, ToQColor(CLR_ALARM));
    m_status->setPalette(palette);
    // A value the gate kept back names why before the list.
    QStringList lines = misses.Lines();
    if (!m_refusal.isEmpty())
        lines.prepend(m_refusal);
    m_misses->setPlainText(lines.join(u'\n'));
    m_misses->show();
    // Makes room for the list that has just appeared. The window only grows in height, so a larger
    // size set by the user stays.
    resize(width(), std::max(height(), sizeHint().height()));
}
