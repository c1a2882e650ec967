// The live value store: identification, registrations and the once-a-second sample.
#include "core/meter/values/UsmValueStore.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/DerivedValues.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <utility>

namespace {

// How far the sum of the active paths' weights may lie from 1 before CheckByteOrder takes the
// floats for misordered: 0.995 passes, 1.02 does not.
constexpr double WEIGHT_TOLERANCE = 0.01;

// Serves the log line in Identify. A code outside the list gets a general text, so the caller
// needs no test of its own.
QString DeviceName(int code)
{
    switch (code) {
    case 1002: return QStringLiteral("Pelmax");
    case 1003: return QStringLiteral("Vortaline");
    default: return QStringLiteral("unknown Xov device");
    }
}

// Shows a box after the current tick, so sampling does not wait for the user.
void ShowLater(const QString& text)
{
    // The lambda holds its own copy of the text, because the caller's string may be gone when the
    // event loop runs it. The application object is the context: once it is destroyed, the call is
    // dropped.
    QTimer::singleShot(0, QCoreApplication::instance(), [text] { ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", text); });
}

// One flag for the whole program, shared by the stores of all meters: the first non-finite float
// shows the box, later ones of whatever meter become 0 without one.
bool& InvalidFloatShown()
{
    static bool shown = false;
    return shown;
}

} // namespace

CUsmValueStore::CUsmValueStore(CValuesMeter* meter) : CUsmValueTable(meter)
{
    LoadErrorTables();
}

CUsmValueStore::~CUsmValueStore()
{
    m_registrations.UnregisterAll();
}

// Poll runs the build step at once, so the table is set up and the identification registered when
// this returns. m_firstSample and m_lastSampleTime stay as they are, so after a first sample the
// next Identify takes the path of a later identification.
bool CUsmValueStore::Restart()
{
    m_state = STATE_BUILD;
    m_meterIdentified = false;
    Poll();
    return true;
}

// One step of the state machine: build leads to identify, Identify itself moves on to sampling,
// and a loss leads back to identify. A pass that failed or is not complete still runs Tick, so the
// histories move on by a second even when there is nothing to read.
void CUsmValueStore::Poll()
{
    CModbusMaster* master = m_meter->GetMaster();
    if (m_state == STATE_BUILD) {
        Init(USM_HISTORY_DEPTH);
        m_state = STATE_IDENTIFY;
        RegisterIdentification();
        return;
    }
    if (m_registrations.IsUpdated()) {
        if (master->IsCommError())
            Tick();
        else if (m_state == STATE_IDENTIFY)
            Identify();
        else {
            Tick();
            // Set only after a good pass of the value registers. Identify uses it to tell a first
            // identification, which builds the table anew, from a later one, which keeps the
            // histories.
            m_firstSample = true;
        }
    } else {
        Tick();
    }
    // Only a lost link or a silent meter may mean another device: while the meter answers,
    // a failed pass leaves the registrations, so the values return with the next good pass.
    if (master->IsCommError() && m_state == STATE_SAMPLING && master->GetLosses() != m_losses) {
        m_state = STATE_IDENTIFY;
        m_meterIdentified = false;
        RegisterIdentification();
    }
}

// Each return before the state changes leaves STATE_IDENTIFY in place, so a later Poll makes the
// whole test again. This covers a failed read as well as a device that is not a meter.
void CUsmValueStore::Identify()
{
    CModbusMaster* master = m_meter->GetMaster();
    // The registrations only read while the master takes the device for a meter, so the
    // test can be made again after another device was found.
    master->SetDeviceIsMeter(true);
    std::uint16_t ident[REG_IDENT_COUNT] = {};
    if (!m_registrations.Read(master, REG_IDENT, REG_IDENT_COUNT, ident))
        return;
    // The block starts at register 10, so the letters from register 12 on are ident[2] to
    // ident[4], and the device code of register 16 is ident[6].
    const std::uint16_t* maker = ident + (REG_MAKER - REG_IDENT);
    const int device = ident[REG_DEVICE - REG_IDENT];
    // It takes both the maker's letters and another device code to reject the device; a block
    // without these letters goes on as a meter's.
    if (maker[0] == u'X' && maker[1] == u'o' && maker[2] == u'v' && device != DEVICE_METER) {
        CommLog(m_meter->GetName(), LoadLangString(IDS_NOT_A_METER), DeviceName(device));
        m_notMeter = true;
        m_meterIdentified = false;
        master->SetDeviceIsMeter(false);
        return;
    }
    m_notMeter = false;
    std::uint16_t version = 0;
    if (!m_registrations.Read(master, REG_VERSION, 1, &version))
        return;
    // A later identification samples its own second first, while no value is registered:
    // the values registered now belong to the seconds after it.
    if (m_firstSample)
        Tick();
    qCInfo(lcValues) << m_meter->GetName() << "identified, catalogue version" << version;
    m_meterIdentified = true;
    m_meter->SetMatrixVersion(version);
    m_state = STATE_SAMPLING;
    // Poll compares the master's count with this one: a communication error under an unchanged
    // count does not lead to a new identification.
    m_losses = master->GetLosses();
    // The first time, the table from the build step is replaced and the clock starts at now, so
    // the first sample belongs to the next second. Init has to come before RegisterValues, which
    // goes through the definitions it sets.
    if (!m_firstSample) {
        Init(USM_HISTORY_DEPTH);
        m_lastSampleTime = Clock::NowSecs();
    }
    RegisterValues();
    // The exchange sets the flag and yields its old value, so IdentifiedAgain is first called at
    // the second identification.
    if (std::exchange(m_identified, true))
        m_meter->IdentifiedAgain();
}

// The flags must fall together with the registrations: ReadSlots reads a slot only while its flag
// is set, and ReadStaticValues registers only slots whose flag is clear.
void CUsmValueStore::UnregisterAll()
{
    m_registrations.UnregisterAll();
    for (sUsmValue& value : m_slots)
        value.registered = false;
}

void CUsmValueStore::RegisterIdentification()
{
    UnregisterAll();
    CModbusMaster* master = m_meter->GetMaster();
    m_registrations.Register(master, REG_IDENT, REG_IDENT_COUNT);
    m_registrations.Register(master, REG_VERSION, 1);
}

// Clearing first also drops the identification registers, so from here on the registrations hold
// the values' registers alone.
void CUsmValueStore::RegisterValues()
{
    UnregisterAll();
    CMbRegisterSet set(m_registrations, m_meter->GetMaster());
    // A one-time read that a lost link interrupted goes on: the values it has not read yet
    // are registered again with the others, or it would never be complete.
    for (sUsmValue& value : m_slots) {
        const bool oneTimeWanted = m_oneTime.IsPending() && !m_oneTime.WasRead(value.slot);
        if (value.definition && (value.kind != SLOT_KIND_ONCE || oneTimeWanted)) {
            value.definition->Register(m_meter, &set);
            value.registered = true;
        }
    }
}

// Adds the one-time slots to the values already registered. A slot still registered from an
// interrupted request is not registered twice but is wanted again, since Clear forgets what was
// read. Each later sample reports the progress to the window; 0 means that nobody is told.
void CUsmValueStore::ReadStaticValues(PostHandle window)
{
    m_progressWindow = window;
    m_oneTime.Clear();
    CMbRegisterSet set(m_registrations, m_meter->GetMaster());
    for (sUsmValue& value : m_slots) {
        if (value.kind == SLOT_KIND_ONCE && value.definition) {
            if (!value.registered)
                value.definition->Register(m_meter, &set);
            value.registered = true;
            m_oneTime.Want(value.slot);
        }
    }
}

// Takes one sample for each second since the last: from 100 to 103 it samples 101, 102 and 103. A
// gap of 10 still gives ten samples; at 111 the gap is 11, and only 111 is sampled. A second call
// within the same second does nothing.
void CUsmValueStore::Tick()
{
    const std::int64_t now = Clock::NowSecs();
    if (now <= m_lastSampleTime)
        return;
    // After a stall the gap is skipped: one sample, not a burst of reads.
    if (now - m_lastSampleTime > MAX_CATCH_UP)
        m_lastSampleTime = now - 1;
    while (m_lastSampleTime < now) {
        ++m_lastSampleTime;
        Sample(m_lastSampleTime);
    }
}

// A cyclic slot gets one entry per sample, NO_VALUE if nothing was read, so that the same age
// means the same second in each ring. Computed slots are left to the methods that derive them
// later in Sample.
void CUsmValueStore::ReadSlots(bool fresh)
{
    CMbRegisterSet set(m_registrations, m_meter->GetMaster());
    for (sUsmValue& value : m_slots) {
        if (value.computed)
            continue;
        const Cusewert* def = value.definition;
        bool readOk = false;
        // A one-time value keeps its single sample once it was read, also while its read
        // waits for the others.
        if (value.kind == SLOT_KIND_ONCE && (!value.registered || m_oneTime.WasRead(value.slot)))
            continue;
        const bool reading = value.registered && def && fresh;
        if (!value.history.empty()) {
            double number = NO_VALUE;
            if (reading) {
                readOk = def->ReadDouble(m_meter, &set, &number);
                if (!readOk) {
                    number = NO_VALUE;
                } else if (!std::isfinite(number)) {
                    // The read still counts as successful: 0 goes into the ring, and the units and
                    // the one-time bookkeeping below follow as for a good number.
                    number = 0.0;
                    if (!InvalidFloatShown()) {
                        InvalidFloatShown() = true;
                        ShowLater(Sprintf(LoadLangString(IDS_INVALID_FLOAT), m_meter->GetName(), value.name));
                    }
                }
            }
            value.Push(number);
        } else if (def && def->GetType(m_meter) == TYPE_TEXT && value.registered) {
            bool available = false;
            QString text;
            if (fresh)
                Cusewert::ReadText(def, text, m_meter, &set, &available, false);
            // A text slot has no ring, only its newest text, which is emptied when this second
            // brought none.
            value.text = available ? text : QString();
            readOk = available;
        }
        // The units come with a value read: a lost link keeps the last known ones.
        if (readOk) {
            value.unit = def->GetUnit(m_meter, &set);
            value.baseUnit = Cusewert::GetBaseUnit(def, m_meter, &set);
        }
        // Noted only after a successful read, so a slot that failed stays registered and is tried
        // again with the next sample.
        if (readOk && value.kind == SLOT_KIND_ONCE)
            m_oneTime.NoteRead(value.slot);
    }
}

// Runs after ReadSlots, so the read that completes a request is reported, and its registers are
// given up, within the same sample. At 100 percent the window is forgotten, which makes that
// message its last.
void CUsmValueStore::ReportOneTimeProgress()
{
    if (m_progressWindow) {
        const auto meter = reinterpret_cast<std::uintptr_t>(m_meter);
        const int percent = m_oneTime.Percent();
        CPostTarget::Post(m_progressWindow, new CAppEvent(WM_APP_RECORD_PROGRESS, meter, percent));
        if (percent >= 100)
            m_progressWindow = 0;
    }
    // Total keeps its count after the request has ended, so later samples come in here too; the
    // registered flag keeps them from unregistering a slot twice.
    if (m_oneTime.Total() != 0 && !m_oneTime.IsPending()) {
        // What was asked for and read stays to be looked at; nothing is registered now.
        CMbRegisterSet set(m_registrations, m_meter->GetMaster());
        for (sUsmValue& value : m_slots) {
            if (value.kind == SLOT_KIND_ONCE && value.registered) {
                value.definition->Unregister(m_meter, &set);
                value.registered = false;
            }
        }
    }
}

void CUsmValueStore::DecodeErrors()
{
    // A second whose sample lacks the meter's status word holds no state of the meter (the
    // values of a meter identified anew are not read yet): its errors, the status strip and
    // the errors tab all take the link as failed, never one of them as well.
    const sUsmValue& status = Slot(SLOT_USE09STATUS);
    // A slot without a definition can never deliver a status word, so its absence is not held
    // against the link.
    const bool stateRead = !status.definition || HasValue(status.GetAt(0));
    const bool liveUp = m_meter->IsDataValid() && m_fresh && stateRead;
    // A log source counts as a link, so its words are decoded even while the meter is silent. The
    // call also derives m_liveLinkFailed from this mixed answer, which is why that flag is set
    // again afterwards.
    DecodeErrorWords(liveUp || m_logSource);
    // A replayed log decides the errors shown, never the state of the meter's own link.
    m_liveLinkFailed = !liveUp;
}

void CUsmValueStore::DecodeStatus()
{
    DecodeErrors();
    // Comes from the log while one is replayed. A missing word leaves the meter with the last one
    // it was given.
    const double status = GetValue(SLOT_USE09STATUS, 0);
    if (HasValue(status))
        m_meter->SetStatusWord(static_cast<std::uint16_t>(static_cast<std::int64_t>(status)));
}

void CUsmValueStore::ReplayLog(CUsmValueTable* log, std::int64_t position)
{
    // Must come first, as DecodeStatus reads through GetValue, which follows the log source.
    SetLogSource(log, position);
    DecodeStatus();
}

// Clears everything before it decodes, so an error whose bit is gone does not linger. A failed
// link ends here with nothing active but the link itself.
void CUsmValueStore::DecodeErrorWords(bool linkUp)
{
    m_errorActive.fill(false);
    m_pathErrors.fill(0);
    m_pathWarnings.fill(0);
    m_generalError = m_generalWarning = m_linkFailed = m_errorStatusKnown = false;
    m_liveLinkFailed = !linkUp;
    if (!linkUp) {
        m_linkFailed = true;
        return;
    }
    const int firstWarning = GetFirstWarningCode();
    for (int n = 0; n < ERROR_TAB_REGISTERS; ++n) {
        const double word = GetValue(SLOT_ERRORTAB0 + n, 0);
        if (!HasValue(word))
            continue;
        m_errorStatusKnown = true;
        // Goes through a 64-bit integer because converting a double straight to a type that cannot
        // hold it is undefined; the second cast then keeps the low 16 bits.
        const auto bits = static_cast<std::uint16_t>(static_cast<std::int64_t>(word));
        for (int b = 0; b < 16; ++b) {
            if (!(bits & (1u << b)))
                continue;
            // Register n holds the codes from 16n to 16n + 15: bit 5 of register 2 is code 37.
            const int code = 16 * n + b;
            m_errorActive[static_cast<std::size_t>(code)] = true;
            const int pathCode = GetErrorEntry(code).pathCode;
            const bool warning = code >= firstWarning;
            if (pathCode == ERROR_PATH_NONE) {
                (warning ? m_generalWarning : m_generalError) = true;
            } else {
                auto& words = warning ? m_pathWarnings : m_pathErrors;
                // The low four bits of a path code choose the position and the rest are flags:
                // 0x21 adds 0x20 at position 1. Several codes of one path gather in the same word.
                words[static_cast<std::size_t>((pathCode & 0x0F) % USM_PATH_POSITIONS)] |= pathCode & ~0x0F;
            }
        }
    }
}

// The active paths' weights add up to 1 if the floats are put together in the right order. A
// missing weight, or an active position from USM_PATHS on, which has no weight slot, ends the test
// and leaves the last verdict standing.
void CUsmValueStore::CheckByteOrder()
{
    const int paths = m_meter->IsThreePath() ? USM_THREE_PATHS : USM_PATH_POSITIONS;
    double sum = 0.0;
    bool any = false;
    for (int p = 0; p < paths; ++p) {
        if (!m_meter->IsPathActive(p))
            continue;
        const double weight = p < USM_PATHS ? GetValue(SLOT_W0 + p, 0) : NO_VALUE;
        if (!HasValue(weight))
            return;
        sum += weight;
        any = true;
    }
    if (!any)
        return;
    const QString name = m_meter->GetName();
    if (std::fabs(sum - 1.0) > WEIGHT_TOLERANCE) {
        // The box and the flag belong to the change of verdict; the log line after this block is
        // written at each sample for as long as the sum is off.
        if (m_meter->IsByteOrderOk()) {
            CommLog(name, u"%s", LoadLangString(IDS_BYTE_ORDER_WRONG));
            ShowLater(Sprintf(u"%s\n USM %s\n  ", LoadLangString(IDS_BYTE_ORDER_WRONG), name));
            m_meter->SetByteOrderOk(false);
        }
        CommLog(name, u"%s: wrong byte order in floating point number.\n", name);
    } else if (!m_meter->IsByteOrderOk()) {
        CommLog(name, u"%s", LoadLangString(IDS_BYTE_ORDER_OK));
        m_meter->SetByteOrderOk(true);
    }
}

// The order counts: ReadSlots pushes the second's values, m_samples and m_newestTime then take
// them in, and only after that do the decoding and the derived values read age 0.
void CUsmValueStore::Sample(std::int64_t time)
{
    m_fresh = m_meter->GetMaster()->AnsweredWithin(MB_FRESH_ANSWER_MS);
    const bool valid = m_registrations.IsUpdated() && m_meter->IsDataValid() && m_fresh && m_state == STATE_SAMPLING;
    ReadSlots(m_fresh);
    ReportOneTimeProgress();
    if (m_samples < m_depth)
        ++m_samples;
    m_newestTime = time;
    DecodeStatus();
    m_meter->SetPathMask(Slot(SLOT_PFADFREIGABE).text);
    // The byte-order check and the derived values belong to the meter's own history, also
    // while a recorded log is replayed: the log has its own derived values.
    CUsmValueTable* const replayed = std::exchange(m_logSource, nullptr);
    // Until m_logSource is put back, GetValue reads the meter's own slots. A return added between
    // here and there would end the replay.
    CheckByteOrder();
    const bool windowFull = ComputeTurbulence();
    ComputePathMean();
    ComputeLevels();
    m_logSource = replayed;
    const Cusewert* serialDef = Slot(SLOT_MESSWERKNR).definition;
    if (m_state == STATE_SAMPLING && serialDef) {
        CMbRegisterSet set(m_registrations, m_meter->GetMaster());
        int serial = 0;
        if (serialDef->ReadInt(m_meter, &set, &serial))
            m_meter->CheckSerialNumber(static_cast<std::uint32_t>(serial));
    }
    // When the turbulence comes from the catalogue, ComputeTurbulence returns true at once and
    // valid alone decides.
    if (valid && windowFull)
        m_meter->UpdateRefValues();
}

int CUsmValueStore::DerivedPaths() const
{
    return m_meter->IsThreePath() ? USM_THREE_PATHS : USM_PATHS;
}

// Counts the consecutive seconds in which all path velocities are present and the flow is at or
// above the cut-off. One second that fails sets the count back to 0, so true comes only after
// TURBULENCE_WINDOW good seconds in a row.
bool CUsmValueStore::ComputeTurbulence()
{
    if (!Slot(SLOT_TURBULENZ0).computed)
        return true;
    const int paths = DerivedPaths();
    bool present = true;
    for (int i = 0; i < paths; ++i)
        present = present && HasValue(GetValue(SLOT_VK0 + i, 0));
    const double vw = GetValue(SLOT_VW, 0);
    const double cutOff = GetValue(SLOT_VWUG, 0);
    if (present && HasValue(vw) && HasValue(cutOff) && std::fabs(vw) >= cutOff)
        m_turbulenceWindow = std::min(m_turbulenceWindow + 1, TURBULENCE_WINDOW);
    else
        m_turbulenceWindow = 0;
    const int n = m_turbulenceWindow;
    for (int i = 0; i < paths; ++i) {
        double samples[TURBULENCE_WINDOW];
        for (int age = 0; age < n; ++age)
            samples[age] = GetValue(SLOT_VK0 + i, age);
        // Pushed in each sample, also with n at 0, to keep these rings in step with the sampled
        // ones.
        Slot(SLOT_TURBULENZ0 + i).Push(Turbulence(samples, n));
    }
    return n == TURBULENCE_WINDOW;
}

// The mean needs all paths: 90, 80 and 100 on a three-path meter give 90, but with one of them
// missing the result is NO_VALUE and not a mean of two.
void CUsmValueStore::ComputePathMean()
{
    const int paths = DerivedPaths();
    double gm = NO_VALUE;
    if (m_meter->IsDataValid()) {
        double sum = 0.0;
        int i = 0;
        for (; i < paths; ++i) {
            const double g = GetValue(SLOT_G0 + i, 0);
            if (!HasValue(g))
                break;
            sum += g;
        }
        if (i == paths)
            gm = sum / paths;
    }
    Slot(SLOT_GM).Push(gm);
    sUsmValue& performance = Slot(SLOT_PERFORMANCE);
    if (!performance.computed)
        return;
    // SLOT_GM was pushed just above, so age 0 is the current second. Missing seconds are left out
    // of the divisor as well: 90, missing and 96 average to 93.
    const int k = std::min(PERFORMANCE_AVERAGE, m_samples);
    double sum = 0.0;
    int n = 0;
    for (int age = 0; age < k; ++age) {
        const double value = GetValue(SLOT_GM, age);
        if (HasValue(value)) {
            sum += value;
            ++n;
        }
    }
    performance.Push(n > 0 ? sum / n : NO_VALUE);
}

void CUsmValueStore::ComputeLevels()
{
    Slot(SLOT_SWIRLAVERAGE).Push(SwirlAverage({GetValue(SLOT_DRALLWINKEL0, 0), GetValue(SLOT_DRALLWINKEL0 + 1, 0),
                                               GetValue(SLOT_DRALLWINKEL0 + 2, 0)}));
    std::array<double, USM_PATHS> vk{};
    for (int i = 0; i < USM_PATHS; ++i)
        vk[static_cast<std::size_t>(i)] = GetValue(SLOT_VK0 + i, 0);
    // The leading :: is needed, since the member of the same name hides the free function here.
    const sLevelValues levels = ::ComputeLevels(vk, m_meter->IsThreePath());
    for (int i = 0; i < USM_LEVELS; ++i) {
        Slot(SLOT_VE0 + i).Push(levels.ve[static_cast<std::size_t>(i)]);
        Slot(SLOT_VRATIO_0 + i).Push(levels.ratio[static_cast<std::size_t>(i)]);
    }
    Slot(SLOT_VRATIO_12).Push(levels.ratio12);
    Slot(SLOT_VRATIO_32).Push(levels.ratio32);
    Slot(SLOT_VRATIO_13).Push(levels.ratio13);
}

// A cursor over the active codes: start with *position at 0 and call again until -1 comes back.
// With 3 and 17 active it returns 3 and sets the position to 4, then 17 and 18, then -1. A failed
// link is returned once, in place of any codes. warning and pathCode may be null.
int CUsmValueStore::NextActiveError(int* position, bool* warning, int* pathCode) const
{
    if (m_linkFailed) {
        if (*position >= ERROR_CODE_COUNT)
            return -1;
        *position = ERROR_CODE_COUNT;
        if (warning)
            *warning = false;
        if (pathCode)
            *pathCode = 0;
        return ERROR_LINK_FAILED;
    }
    for (int code = std::max(*position, 0); code < ERROR_CODE_COUNT; ++code) {
        if (!m_errorActive[static_cast<std::size_t>(code)])
            continue;
        if (warning)
            *warning = code >= GetFirstWarningCode();
        if (pathCode)
            *pathCode = GetErrorEntry(code).pathCode;
        *position = code + 1;
        return code;
    }
    *position = ERROR_CODE_COUNT;
    return -1;
}

bool CUsmValueStore::NextActiveErrorText(int* position, QString* text, bool* warning, int* pathCode) const
{
    // At the end of the list the text keeps what it held, so the caller must go by the return
    // value.
    const int code = NextActiveError(position, warning, pathCode);
    if (code < 0)
        return false;
    LookupErrorText(text, code);
    return true;
}

// Path -1 asks for the errors that belong to no path and gets 1 or 0; a real path gets its flag
// word, whose low four bits are clear. Any other number gives 0 for both.
void CUsmValueStore::GetPathStatus(int path, int* errors, int* warnings) const
{
    if (path == -1) {
        *errors = m_generalError ? 1 : 0;
        *warnings = m_generalWarning ? 1 : 0;
    } else if (path >= 0 && path < USM_PATH_POSITIONS) {
        *errors = m_pathErrors[static_cast<std::size_t>(path)];
        *warnings = m_pathWarnings[static_cast<std::size_t>(path)];
    } else {
        *errors = 0;
        *warnings = 0;
    }
}

bool CUsmValueStore::IsErrorActive(int code) const
{
    // The range is tested before the array is indexed. With the link failed all entries are false,
    // so that state has to be asked for with IsLinkFailed.
    return code >= 0 && code < ERROR_CODE_COUNT && m_errorActive[static_cast<std::size_t>(code)];
}
