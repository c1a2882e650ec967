// The meter object: settings, identification, paths and the forwarders to its store.
#include "core/meter/usm/Usm.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/raw/RawReader.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/UsmInterfaces.h"
#include "core/meter/values/DerivedValues.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "core/util/UserLevel.h"

#include <QCoreApplication>
#include <algorithm>
#include <QTimer>

namespace {

// Each pair holds a factor and its reciprocal: ToMetric makes 3.048 m/s of 10 ft/s, and
// ToMeterUnit makes 10 ft/s of that again. Changing one factor alone would shift reference values
// between saving and showing.
constexpr double FT_TO_M = 0.3048;
constexpr double M_TO_FT = 3.280839895013123;
constexpr double ACFH_TO_M3H = 0.0283168466;
constexpr double M3H_TO_ACFH = 35.314666711511585;
// One character per path position, '0' for off: here the first six are on and the last two off.
const QString DEFAULT_PATH_MASK = QStringLiteral("11111100");
// SetPathMask compares this as a whole text: only exactly this mask makes a three-path meter.
const QString THREE_PATH_MASK = QStringLiteral("11100000");

// One prompt for all meters, created at first use. While it is empty, AskSerialNumber falls back
// on DefaultSerialPrompt.
CUSM::SerialPrompt& Prompt()
{
    static CUSM::SerialPrompt prompt;
    return prompt;
}

// Without the application's dialog (the core alone): a yes/no box; closing it refuses.
int DefaultSerialPrompt(CUSM* meter, std::uint32_t read)
{
    const int answer = ShowMessageBox(MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_SERIAL_UNEXPECTED),
                                      meter->GetName(), read, meter->GetSerialNumber());
    return answer == IDYES ? SERIAL_ANSWER_REPLACED : SERIAL_ANSWER_REFUSED;
}

// Runs a question after the current tick, so that a box left open neither re-opens nor
// holds up the other meters' sampling.
void Defer(const std::shared_ptr<bool>& alive, std::function<void()> job)
{
    // The job may hold a bare pointer to the meter. The weak token keeps nothing alive: once its
    // last owner has gone, lock() fails and the job is dropped instead of running on a destroyed
    // meter.
    std::weak_ptr<bool> token = alive;
    QTimer::singleShot(0, QCoreApplication::instance(), [token, job = std::move(job)] {
        if (token.lock())
            job();
    });
}

// Carries only what the connection needs; ignoreSerialNumber and limits stay with the meter. A new
// connection setting has to be added here, in GetSettings and in the comparison of ApplySettings,
// or a change to it is lost or goes unnoticed.
sMbSettings ToMbSettings(const QString& name, const sUsmSettings& s)
{
    sMbSettings mb;
    mb.name = name;
    mb.tcp = s.useTcp;
    mb.ipAddress = s.ipAddress;
    mb.tcpPort = s.tcpPort;
    mb.comPort = s.comPort;
    mb.baudRate = s.baudRate;
    mb.frameFormat = s.frameFormat;
    mb.charTimeout = s.charTimeout;
    mb.unit = s.unit;
    return mb;
}

} // namespace

// A meter handed over in mismatch starts as unconfirmed, so CheckSerialNumber takes the next
// number read without a question. The master is made before the store, whose registrations name
// it.
CUSM::CUSM(const QString& name, std::uint32_t serialNumber, int serialState)
    : m_name(name), m_serialNumber(serialNumber),
      m_serialState(serialState == SERIAL_MISMATCH ? SERIAL_UNCONFIRMED : serialState)
{
    const CMatrixCatalogue* catalogue = MeterCatalogue();
    // The first catalogue version serves until SetMatrixVersion names the meter's own.
    if (catalogue && !catalogue->versions.empty())
        m_version = catalogue->versions.front();
    m_master = std::make_unique<CModbusMaster>(this);
    m_master->SetSettings(ToMbSettings(name, sUsmSettings()));
    m_store = std::make_unique<CUsmValueStore>(this);
    m_refValues = std::make_unique<CRefValues>(this);
    // Goes through the setter so that the mask, the three-path flag and the active positions agree
    // from the start.
    SetPathMask(DEFAULT_PATH_MASK);
}

CUSM::~CUSM()
{
    *m_alive = false;
    // The reader queues on the master: its thread ends first.
    m_rawReader.reset();
    if (m_master)
        m_master->Stop();
    // The store's registrations name the master: they go first.
    m_store.reset();
    m_master.reset();
}

// Ends the sampling but keeps the object usable: the master and the raw reader remain, the store
// goes. From then on the forwarders below give their answers for a missing store.
void CUSM::Stop()
{
    if (m_master)
        m_master->Stop();
    m_store.reset();
    if (m_rawReader)
        m_rawReader->Stop();
}

// Made on the first call, the same object on later ones. The meter owns it, so the pointer must
// not outlive the meter.
CRawReader* CUSM::CreateRawReader()
{
    if (!m_rawReader)
        m_rawReader = std::make_unique<CRawReader>(this);
    return m_rawReader.get();
}

void CUSM::SetSerialNumberPrompt(SerialPrompt prompt)
{
    Prompt() = std::move(prompt);
}

// Takes over new settings and reconnects only where the connection differs and restart is set. The
// name comes from m_name, so a rename must have set that before the call.
void CUSM::ApplySettings(const sUsmSettings& settings, bool restart)
{
    const sMbSettings old = m_master->Settings();
    sMbSettings next = ToMbSettings(m_name, settings);
    // Serial and TCP fields count alike, whichever is in use: a new TCP port on a meter at a COM
    // port also makes a difference and reconnects.
    const bool differs = old.comPort != next.comPort || old.baudRate != next.baudRate
                         || old.frameFormat != next.frameFormat || old.unit != next.unit
                         || old.charTimeout != next.charTimeout || old.ipAddress != next.ipAddress
                         || old.tcpPort != next.tcpPort || old.tcp != next.tcp;
    // The name only labels the master's log lines: a new name needs no new connection.
    if (differs || old.name != next.name)
        m_master->SetSettings(next);
    if (differs && restart)
        m_master->ApplyConnection();
    // These two never reach the master, so changing them alone leaves the connection as it is.
    m_ignoreSerial = settings.ignoreSerialNumber;
    m_limits = settings.limits;
}

// The way back from ToMbSettings, with the meter's own two settings added. Only the fields named
// here are written; others in the caller's structure keep their content.
void CUSM::GetSettings(sUsmSettings& settings) const
{
    const sMbSettings mb = m_master->Settings();
    settings.comPort = mb.comPort;
    settings.baudRate = mb.baudRate;
    settings.frameFormat = mb.frameFormat;
    settings.unit = mb.unit;
    settings.charTimeout = mb.charTimeout;
    settings.ipAddress = mb.ipAddress;
    settings.tcpPort = mb.tcpPort;
    settings.useTcp = mb.tcp;
    settings.ignoreSerialNumber = m_ignoreSerial;
    settings.limits = m_limits;
}

sUsmSettings CUSM::GetSettings() const
{
    sUsmSettings settings;
    GetSettings(settings);
    return settings;
}

void CUSM::SetMatrixVersion(int version)
{
    // Ends repeated calls early, so that the warning and the message to the frames come once per
    // change, not with each identification.
    if (version == m_versionNumber)
        return;
    m_versionNumber = version;
    CMatrixCatalogue* catalogue = MeterCatalogue();
    m_version = catalogue ? catalogue->FindVersion(version, true) : nullptr;
    // The catalogue may offer another version in place of a missing one. m_versionNumber still
    // keeps the meter's number, so the same number does not warn again. The text is built now, and
    // the deferred job needs nothing else.
    if (m_version && m_version->versionNumber != version) {
        const QString text = Sprintf(LoadLangString(IDS_VERSION_MISSING), m_name, MakeVersionFileName(version),
                                     UsmHost() ? UsmHost()->GetProgramDir() : QString(),
                                     MakeVersionFileName(m_version->versionNumber));
        Defer(m_alive, [text] { ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", text); });
    }
    if (UsmHost())
        UsmHost()->SendMessageToAllFrames(WM_APP_METER_VERSION_CHANGED, reinterpret_cast<std::uintptr_t>(this), 0);
}

void CUSM::IdentifiedAgain()
{
    if (UsmHost())
        UsmHost()->MeterIdentifiedAgain(this);
}

// Decides what a serial number read from the meter means. While numbers are ignored or none is
// confirmed, it is simply taken. Otherwise, with 4711 confirmed, reading 4712 asks the user; once
// refused, further reads of 4712 change nothing and ask nothing, and reading 4711 again ends the
// mismatch with a message.
void CUSM::CheckSerialNumber(std::uint32_t read)
{
    const std::uint32_t oldNumber = m_serialNumber;
    const int oldState = m_serialState;
    if (m_ignoreSerial || m_serialState == SERIAL_UNCONFIRMED) {
        m_serialNumber = read;
        m_serialState = SERIAL_CONFIRMED;
    } else if (read == m_serialNumber) {
        if (m_serialState == SERIAL_MISMATCH) {
            m_serialState = SERIAL_CONFIRMED;
            const QString text = Sprintf(u"%s %s:\n%s", LoadLangString(IDS_USM), m_name,
                                         LoadLangString(IDS_SERIAL_OK_AGAIN));
            Defer(m_alive, [text] { ShowMessageBox(MB_OK | MB_ICONINFORMATION, u"%s", text); });
        }
    } else if (m_serialState == SERIAL_CONFIRMED) {
        AskSerialNumber(read);
    }
    // A question only queued above has changed nothing yet, so this saves nothing for it;
    // AnswerSerialNumber saves after the answer.
    SaveAfterSerialChange(oldNumber, m_serialState != oldState);
}

void CUSM::AskSerialNumber(std::uint32_t read)
{
    // One question at a time; until it is answered the samples go on.
    if (m_serialQuestionOpen)
        return;
    // Set before the job is queued: samples that arrive before the box opens would otherwise each
    // queue another question.
    m_serialQuestionOpen = true;
    Defer(m_alive, [this, read] {
        const SerialPrompt& prompt = Prompt();
        const int answer = prompt ? prompt(this, read) : DefaultSerialPrompt(this, read);
        AnswerSerialNumber(read, answer);
    });
}

void CUSM::AnswerSerialNumber(std::uint32_t read, int answer)
{
    // Cleared before the early return below, or an answer that came too late would block all later
    // questions.
    m_serialQuestionOpen = false;
    // The state may have moved on while the question was open.
    if (m_serialState != SERIAL_CONFIRMED || read == m_serialNumber)
        return;
    const std::uint32_t oldNumber = m_serialNumber;
    if (answer == SERIAL_ANSWER_REPLACED) {
        // The replaced unit's snapshots go while the file still carries its number.
        m_refValues->ClearAll();
        m_serialNumber = read;
    } else {
        // The expected number stays, so that the old unit is recognised when it answers again.
        // Until then CanUseRefValues refuses the reference values.
        m_serialState = SERIAL_MISMATCH;
    }
    // A replacement needs no state flag: the changed number alone brings about the save.
    SaveAfterSerialChange(oldNumber, answer != SERIAL_ANSWER_REPLACED);
}

// A changed state only goes into the site file; a changed number also goes to the meter's files.
// By then m_serialNumber is the new one, so the old one has to be handed on.
void CUSM::SaveAfterSerialChange(std::uint32_t oldNumber, bool stateChanged)
{
    const bool numberChanged = m_serialNumber != oldNumber;
    if ((numberChanged || stateChanged) && UsmHost())
        UsmHost()->SaveSiteFile();
    if (numberChanged) {
        m_refValues->SerialNumberChanged(oldNumber);
        MeterNumberChanged(MeterFilesOf(*this), oldNumber);
    }
}

// An empty mask leaves the current one in force, and an unchanged one sends no message to the
// frames.
void CUSM::SetPathMask(const QString& mask)
{
    if (mask.isEmpty() || mask == m_pathMask)
        return;
    m_pathMask = mask;
    m_threePath = mask == THREE_PATH_MASK;
    // Positions beyond the end of the mask are off, and any character but '0' is on. "1110" thus
    // switches on the same positions as "11100000" but does not set the three-path flag.
    for (int i = 0; i < USM_PATH_POSITIONS; ++i)
        m_pathActive[static_cast<std::size_t>(i)] = i < mask.size() && mask[i] != u'0';
    if (UsmHost())
        UsmHost()->SendMessageToAllFrames(WM_APP_METER_PATHS_CHANGED, reinterpret_cast<std::uintptr_t>(this), 0);
}

std::uint32_t CUSM::GetVersionBit() const
{
    return m_version ? m_version->versionBit : 0;
}

// Position of the version's single bit: 0x8 gives 3. No version, or a value with several bits set,
// gives -1.
int CUSM::GetVersionBitIndex() const
{
    const std::uint32_t bit = GetVersionBit();
    for (int i = 0; i < 32; ++i) {
        if (bit == (1u << i))
            return i;
    }
    return -1;
}

// True only for a coordinate known to belong to a path that is switched off. Experts get false for
// every coordinate, and so does a coordinate without a path or with one outside the meter's range.
bool CUSM::IsCoordinateOnInactivePath(const QString& letters) const
{
    if (UsmHost() && UsmHost()->GetUserLevel() >= USER_LEVEL_EXPERT)
        return false;
    if (!m_version)
        return false;
    const int path = m_version->GetMenuPath(letters);
    if (path < 0 || path >= (m_threePath ? USM_THREE_PATHS : USM_PATH_POSITIONS))
        return false;
    return !m_pathActive[static_cast<std::size_t>(path)];
}

// Unlike IsCoordinateOnInactivePath, this disregards the user level, and a path outside the range
// counts as not active.
bool CUSM::IsPathActive(int path) const
{
    if (path < 0 || path >= USM_PATH_POSITIONS || (m_threePath && path >= USM_THREE_PATHS))
        return false;
    return m_pathActive[static_cast<std::size_t>(path)];
}

// On a three-path meter, refuses a text that names a path the meter does not have; other meters
// accept every text.
bool CUSM::IsPathTextValid(const QString& text) const
{
    if (!m_threePath)
        return true;
    // The word comes from the current language, so the text has to be in that language too. Only
    // the one digit directly behind the word is looked at, and each occurrence is checked.
    const QString word = LoadLangString(IDS_PATH);
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype next = at + word.size();
        if (next < text.size() && text[next].isDigit() && text[next].digitValue() > USM_THREE_PATHS)
            return false;
    }
    return true;
}

void CUSM::UpdateRefValues()
{
    if (m_refValues)
        m_refValues->Update();
}

// The first reason that applies is the one reported. CRefValues::Update asks here before it takes
// a snapshot, which keeps a replayed log or another unit's values out of the database. A reason
// passed in is also written on success, then as an empty text.
bool CUSM::CanUseRefValues(QString* reason) const
{
    QString why;
    if (m_ignoreSerial)
        why = LoadLangString(IDS_REF_DISABLED);
    else if (m_serialState == SERIAL_MISMATCH)
        why = LoadLangString(IDS_REF_BAD_SERIAL);
    else if (m_store && m_store->GetLogSource())
        why = LoadLangString(IDS_REF_LOG_PLAYER);
    else if (!m_refValues->IsMetersFile())
        why = Sprintf(LoadLangString(IDS_REF_OTHER_METER), m_refValues->GetFileSerialNumber().value_or(0));
    if (reason)
        *reason = why;
    return why.isEmpty();
}

// Without a store, as after Stop(), the answer is NO_VALUE; callers test it with HasValue before
// calculating.
double CUSM::GetValue(int slot, int age) const
{
    return m_store ? m_store->GetValue(slot, age) : NO_VALUE;
}

bool CUSM::GetValueShort(int slot, std::int16_t* out, int age) const
{
    return m_store && m_store->GetValueShort(slot, out, age);
}

void CUSM::GetValueText(QString& out, int slot, int age) const
{
    if (m_store)
        m_store->GetValueText(out, slot, age);
    else
        out = QStringLiteral("-");
}

void CUSM::FormatValue(QString& out, int slot, double value) const
{
    if (m_store)
        m_store->FormatValue(out, slot, value);
    else
        out.clear();
}

// The names come from the fixed table and not from the store, so they are available after Stop()
// too.
void CUSM::GetValueName(QString& out, int slot) const
{
    out = slot >= 0 && slot < USM_SLOT_COUNT ? CUsmValueTable::SlotNames()[static_cast<std::size_t>(slot)] : QString();
}

const Cusewert* CUSM::GetValueDefinition(int slot) const
{
    return m_store ? m_store->GetDefinition(slot) : nullptr;
}

void CUSM::GetValueLabel(QString& out, int slot) const
{
    if (m_store)
        m_store->GetLabel(out, slot);
    else
        out.clear();
}

void CUSM::GetValueUnit(QString& out, int slot) const
{
    if (m_store)
        m_store->GetUnit(out, slot);
    else
        out = QStringLiteral("???");
}

void CUSM::GetValueBaseUnit(QString& out, int slot) const
{
    if (m_store)
        m_store->GetBaseUnit(out, slot);
    else
        out = QStringLiteral("???");
}

void CUSM::GetValueCoordinate(QString& out, int slot) const
{
    if (m_store)
        m_store->GetCoordinate(out, slot);
    else
        out.clear();
}

int CUSM::GetSampleCount() const
{
    return m_store ? m_store->GetSampleCount() : 0;
}

void CUSM::SetLogSource(CUsmValueTable* log, std::int64_t position)
{
    if (m_store)
        m_store->ReplayLog(log, position);
}

// Without a store the flow counts as below the cut-off, whereas the other yes/no queries answer
// false then.
bool CUSM::IsBelowCutOff() const
{
    return !m_store || m_store->IsBelowCutOff();
}

int CUSM::NextActiveError(int* position, bool* warning, int* pathCode) const
{
    return m_store ? m_store->NextActiveError(position, warning, pathCode) : -1;
}

bool CUSM::NextActiveErrorText(int* position, QString* text, bool* warning, int* pathCode) const
{
    return m_store && m_store->NextActiveErrorText(position, text, warning, pathCode);
}

// Both pointers must be valid: without a store they are written untested.
void CUSM::GetPathStatus(int path, int* errors, int* warnings) const
{
    if (m_store) {
        m_store->GetPathStatus(path, errors, warnings);
    } else {
        *errors = 0;
        *warnings = 0;
    }
}

bool CUSM::IsErrorStatusKnown() const
{
    return m_store && m_store->IsErrorStatusKnown();
}

bool CUSM::IsErrorActive(int code) const
{
    return m_store && m_store->IsErrorActive(code);
}

int CUSM::CheckAgc(int path, bool up, QString* text, int direction) const
{
    return m_store ? m_store->CheckAgc(path, up, text, direction) : AGC_MISSING;
}

// Checks both directions of every path and returns the highest severity: 0, 1, 0, 2 gives 2. The
// texts found are gathered one per line. A missing value ends the check at once, and its text
// replaces those gathered so far, since the result would be incomplete.
int CUSM::GetAgcStatus(QString* text, int direction) const
{
    if (text)
        text->clear();
    int worst = 0;
    const int paths = m_threePath ? USM_THREE_PATHS : USM_PATHS;
    for (int path = 0; path < paths; ++path) {
        for (bool up : {true, false}) {
            QString found;
            const int severity = CheckAgc(path, up, &found, direction);
            if (severity == AGC_MISSING) {
                if (text)
                    *text = found;
                return AGC_MISSING;
            }
            if (!found.isEmpty() && text) {
                if (!text->isEmpty())
                    *text += u'\n';
                *text += found;
            }
            worst = std::max(worst, severity);
        }
    }
    return worst;
}

bool CUSM::GetCalibrationSwitch() const
{
    // The meter's own status word: a replayed log says what a meter's switch was once.
    const double status = m_store ? m_store->GetOwnValue(SLOT_USE09STATUS, 0) : NO_VALUE;
    // The switch is bit 15: a status of 32769 (0x8001) has it set, 32767 does not. HasValue has to
    // come first, because NO_VALUE does not fit into the integer and converting it would be
    // undefined.
    return HasValue(status) && (static_cast<std::int64_t>(status) & 0x8000) != 0;
}

// Searches only the matrix version now in force, so the same coordinate may give another
// definition, or none, after SetMatrixVersion.
const Cusewert* CUSM::FindByCoordinate(const QString& letters, int number) const
{
    if (!m_version)
        return nullptr;
    for (const Cusewert* def : *m_version) {
        if (def->coordLetters == letters && def->coordNumber == number)
            return def;
    }
    return nullptr;
}

// An answering link is not enough: until the meter is identified, the values may not be its own.
bool CUSM::IsDataValid() const
{
    return m_master && !m_master->IsCommError() && m_store && m_store->IsMeterIdentified();
}

QString CUSM::BaseUnit(int slot) const
{
    QString unit;
    GetValueBaseUnit(unit, slot);
    return unit;
}

// CRefValues::Update stores this form, so the reference file stays metric whatever unit the meter
// works in.
double CUSM::GetValueMetric(int slot) const
{
    return ToMetric(slot, GetValue(slot, 0));
}

double CUSM::ToMetric(int slot, double value) const
{
    // NO_VALUE passes unscaled: multiplied by a factor it would no longer be the agreed mark.
    if (!HasValue(value))
        return value;
    const QString unit = BaseUnit(slot);
    if (unit == u"ft/s")
        return value * FT_TO_M;
    if (unit == u"acfh")
        return value * ACFH_TO_M3H;
    return value;
}

// Reverses ToMetric for the same slot: 3.048 m/s becomes 10 ft/s again. Both go by the base unit
// and leave units they do not list unchanged.
double CUSM::ToMeterUnit(int slot, double value) const
{
    if (!HasValue(value))
        return value;
    const QString unit = BaseUnit(slot);
    if (unit == u"ft/s")
        return value * M_TO_FT;
    if (unit == u"acfh")
        return value * M3H_TO_ACFH;
    return value;
}

// Has to rename exactly the units ToMetric converts: WriteRefValuesFile puts these names above the
// converted numbers.
void CUSM::GetMetricUnit(QString& out, int slot) const
{
    out = BaseUnit(slot);
    if (out == u"ft/s")
        out = QStringLiteral("m/s");
    else if (out == u"acfh")
        out = QStringLiteral("m3/h");
}

// Converts a value given in unit to the slot's base unit: 3 m/s becomes about 9.84 where the meter
// works in ft/s. Equal units and pairs not listed leave the value as it is.
double CUSM::ConvertUnit(int slot, double value, const QString& unit) const
{
    if (!HasValue(value))
        return value;
    // A log stores units as its recording's language wrote them: Russian in Cyrillic.
    const QString base = BaseUnit(slot);
    if ((unit == u"m/s" || unit == u"м/с") && base == u"ft/s")
        return value * M_TO_FT;
    if ((unit == u"ft/s" || unit == u"фут/с") && base == u"m/s")
        return value * FT_TO_M;
    if ((unit == u"m3/h" || unit == u"м3/ч") && base == u"acfh")
        return value * M3H_TO_ACFH;
    if ((unit == u"acfh" || unit == u"фут3/ч") && base == u"m3/h")
        return value * ACFH_TO_M3H;
    return value;
}

// Position in the host's list at the time of the call. A null meter gives 0, which is also the
// index of the first meter; no host or a meter not in the list gives -1.
int GetUsmIndex(const CUSM* meter)
{
    if (!meter)
        return 0;
    const CUsmHost* host = UsmHost();
    if (!host)
        return -1;
    const auto& meters = host->GetMeters();
    for (std::size_t i = 0; i < meters.size(); ++i) {
        if (meters[i] == meter)
            return static_cast<int>(i);
    }
    return -1;
}
