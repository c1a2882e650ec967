/*
 * Reads a meter's parameter set through registrations held in id and passes it to the writer of
 * the wanted export kind. A meter has to be bound before a read. The read registers the set's
 * definitions and then waits until all of them have data, a cancel is seen or the time is up. The
 * writers take the values through the same id, so the registrations must outlast the writing and
 * are released afterwards. Failures reach the user through one warning routine, which picks a
 * message box or the queue.
 */
#include "core/config/parsets/ParProtCore.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/MeterSilence.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/MbRegisterBatch.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/SaveFile.h"
#include "core/util/TextFile.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

// With the interval below, 200 x 100 ms gives a read 20 s at most.
constexpr int POLL_ROUNDS = 200;
constexpr std::chrono::microseconds POLL_INTERVAL = 100ms;
// The wait is cut into slices so that a cancel ends the read at once.
constexpr std::chrono::microseconds POLL_SLICE = 10ms;

// Atomic because a read may run on another thread than the one that sets the timing; the interval
// is kept as a plain count of microseconds.
std::atomic<int> g_pollRounds{POLL_ROUNDS};
std::atomic<std::chrono::microseconds::rep> g_pollInterval{POLL_INTERVAL.count()};

// A null pointer means that the caller offers no cancel, so it counts as not set.
bool IsSet(const std::atomic<std::uint8_t>* cancel)
{
    return cancel && cancel->load() != 0;
}

} // namespace

CParProtCore::CParProtCore()
    : m_separator(AppCore() ? AppCore()->GetCsvSeparator() : QLatin1Char(';'))
{
}

CParProtCore::~CParProtCore() = default;

// The name is copied here so that later warnings need not ask the meter; null unbinds and empties
// it.
void CParProtCore::SetMeter(CUSM* usm)
{
    meter = usm;
    m_meterName = usm ? usm->GetName() : QString();
}

// A wait under way keeps its deadline, since Poll reads both values once at its start.
void CParProtCore::SetPollTiming(int rounds, std::chrono::microseconds interval)
{
    g_pollRounds = rounds;
    g_pollInterval = interval.count();
}

bool CParProtCore::IsInSet(const Cusewert* def, bool parametersOnly) const
{
    // Heading lines of the catalogue carry no registers.
    return def->count > 0 && def->reg != kHeaderOnlyRegister && Cusewert::IsReportable(def, meter, parametersOnly);
}

// Without a meter or a catalogue version the list is empty.
std::vector<const Cusewert*> CParProtCore::Definitions(bool parametersOnly) const
{
    std::vector<const Cusewert*> defs;
    const CUSMWerte* version = meter ? meter->GetUsmWerte() : nullptr;
    if (!version)
        return defs;
    for (const Cusewert* def : *version) {
        if (IsInSet(def, parametersOnly))
            defs.push_back(def);
    }
    return defs;
}

void CParProtCore::RegisterSet(bool parametersOnly)
{
    // In address order: the worker may start its pass with the first registration, and
    // reads upwards, so it meets the later ones in the same pass.
    std::vector<const Cusewert*> defs = Definitions(parametersOnly);
    // Stable, so definitions at the same register stay in catalogue order.
    std::stable_sort(defs.begin(), defs.end(), [this](const Cusewert* a, const Cusewert* b) {
        return a->GetRegister(meter) < b->GetRegister(meter);
    });
    CMbRegisterBatch set(id, meter->GetMaster());
    for (const Cusewert* def : defs)
        def->Register(meter, &set);
    set.Commit();
}

bool CParProtCore::Poll(const std::atomic<std::uint8_t>* cancel)
{
    // Wakes when the worker ends a pass, so that the read ends with the pass that brought
    // its last block; a cancel is seen within a slice.
    CModbusMaster* master = meter->GetMaster();
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    const auto deadline =
        std::chrono::steady_clock::now() + g_pollRounds.load() * std::chrono::microseconds(g_pollInterval.load());
    for (;;) {
        // Taken before the check, so that a pass ending between the check and the wait shows as a
        // changed count.
        const std::uint64_t passes = master->Passes();
        // Asked before the cancel: a set that is already complete counts as read even if a cancel
        // came meanwhile.
        if (IsReadComplete(meter, id))
            return true;
        if (IsSet(cancel))
            return false;
        const auto left = deadline - std::chrono::steady_clock::now();
        // One last look, as data may have arrived since the check above.
        if (left <= left.zero())
            return IsReadComplete(meter, id);
        // With 4 ms left the wait is 4 ms, not the full slice, so the deadline is not overrun by a
        // slice.
        master->WaitForPass(passes, std::min<std::chrono::microseconds>(
                                               POLL_SLICE, std::chrono::duration_cast<std::chrono::microseconds>(left)));
    }
}

bool CParProtCore::WaitWithProgress(QObject*)
{
    return Poll(nullptr);
}

bool CParProtCore::ReadFromMeter(bool parametersOnly, const std::atomic<std::uint8_t>* cancel, QObject* parent)
{
    if (!meter)
        return false;
    RegisterSet(parametersOnly);
    // With a parent the cancel byte is not looked at.
    const bool done = parent ? WaitWithProgress(parent) : Poll(cancel);
    if (!done)
        id.UnregisterAll();
    return done;
}

bool CParProtCore::ReadAndExport(CUSM* usm, int kind, const QString& fileName, bool parametersOnly,
                                 const std::atomic<std::uint8_t>* cancel, QObject* parent)
{
    if (usm != meter)
        SetMeter(usm);
    if (!ReadFromMeter(parametersOnly, cancel, parent)) {
        // A read that timed out unattended is the only one the user has not seen end.
        if (unattended && !parent && !IsSet(cancel))
            QueueUserMessage(m_meterName, u"%s", LoadLangString(IDS_PAR_READ_FAILED));
        return false;
    }
    bool ok = false;
    switch (kind) {
    case PAR_EXPORT_HTML: ok = WriteHtml(fileName, parametersOnly); break;
    case PAR_EXPORT_PDF: ok = WritePdf(fileName, parametersOnly); break;
    case PAR_EXPORT_PARFILE: ok = WriteParameterFile(fileName, parametersOnly); break;
    default: break;
    }
    // Released only now because the writers read through id, and whether or not the writer
    // succeeded.
    id.UnregisterAll();
    return ok;
}

bool CParProtCore::AddParameter(ParList& list, CUSM* usm, const QString& macro, const QString& text, QString* refusal)
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    const Cusewert* def = catalogue ? catalogue->FindByMacro(usm, macro) : nullptr;
    if (!def)
        return false;
    sParWert entry;
    QString why;
    // The conversion comes before the append, so a refused text leaves the list as it was.
    entry.regs = TypedRegisters(def, usm, text, false, &why);
    if (!entry.regs) {
        if (refusal)
            *refusal = Sprintf(u"%s (%s): %s %s – %s", def->GetDisplayText(usm), def->macro, LoadLangString(IDS_NEW_VALUE),
                               text, why);
        return false;
    }
    entry.def = def;
    entry.value = text;
    list.push_back(entry);
    return true;
}

bool CParProtCore::Save(const QString& fileName, const QString& text) const
{
    QString error;
    if (SaveUtf8File(fileName, text, &error))
        return true;
    Warn(SaveFailedMessage(fileName, error));
    return false;
}

bool CParProtCore::CheckLink(const QString& fileName) const
{
    if (meter && meter->IsDataValid())
        return true;
    Warn(Sprintf(LoadLangString(IDS_PAR_LINK_LOST), m_meterName, LoadLangString(IDS_LINK_ERROR), fileName));
    return false;
}

void CParProtCore::Warn(const QString& text) const
{
    // The text goes in as an argument, never as the format: a file name such as "50%s.csv" would
    // otherwise be taken for a placeholder.
    if (unattended)
        QueueUserMessage(m_meterName, u"%s", text);
    else
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", text);
}

// Only the part after the last dot counts: "set.csv.pdf" is a PDF, and a name without an extension
// gives HTML.
int ParReportKindOf(const QString& fileName)
{
    // "X.CSV" is as much a CSV file as "x.csv".
    const QString extension = QFileInfo(fileName).suffix();
    if (extension.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return PAR_EXPORT_PARFILE;
    if (extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return PAR_EXPORT_PDF;
    return PAR_EXPORT_HTML;
}
