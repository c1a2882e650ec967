// The value table: slot names, kinds and the computed slots' labels and units.
#include "core/meter/values/UsmValueTable.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/values/DerivedValues.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Format.h"
#include "core/util/textids/MeterTextIds.h"

#include <algorithm>
#include <cmath>

namespace {

// The readers below test their slot with this and give a neutral result such as NO_VALUE or an
// empty text, so the -1 of FindByName may be passed on to them.
bool IsSlot(int slot)
{
    return slot >= 0 && slot < USM_SLOT_COUNT;
}

// Text ids of the computed slots' labels.

struct sComputed
{
    unsigned label;
    int path;
    int unitSlot;
    const char16_t* unit;
    // Lets a catalogue value of the slot's name take the place of the computed one.
    bool lookUp;
};

// Init calls this for slots from SLOT_TURBULENZ0 on. The last return takes whatever no test has
// matched, so a computed slot added without a test of its own would be labelled as the swirl
// average.
sComputed ComputedOf(int slot)
{
    if (slot >= SLOT_TURBULENZ0 && slot < SLOT_TURBULENZ0 + USM_PATHS)
        return {IDS_TURBULENCE_PATH, slot - SLOT_TURBULENZ0, -1, u"%", true};
    // Shares its label with SLOT_PERFORMANCE but is never looked up in the catalogue.
    // ComputePathMean relies on this: it pushes this slot without a test and checks the computed
    // flag only for the other.
    if (slot == SLOT_GM)
        return {IDS_PERFORMANCE, 0, -1, u"%", false};
    if (slot == SLOT_PERFORMANCE)
        return {IDS_PERFORMANCE, 0, -1, u"%", true};
    // A level shows the unit of a path velocity, counted from the same start: SLOT_VE0 + 1 refers
    // to SLOT_VK0 + 1.
    if (slot >= SLOT_VE0 && slot < SLOT_VE0 + USM_LEVELS)
        return {IDS_VE_LEVEL, slot - SLOT_VE0, SLOT_VK0 + slot - SLOT_VE0, u"", false};
    if (slot >= SLOT_VRATIO_0 && slot < SLOT_VRATIO_0 + USM_LEVELS)
        return {IDS_LEVEL, slot - SLOT_VRATIO_0, -1, u"[1]", false};
    if (slot == SLOT_VRATIO_12)
        return {IDS_LEVEL_12, 0, -1, u"[1]", false};
    if (slot == SLOT_VRATIO_32)
        return {IDS_LEVEL_32, 0, -1, u"[1]", false};
    if (slot == SLOT_VRATIO_13)
        return {IDS_LEVEL_13, 0, -1, u"[1]", false};
    return {IDS_SWIRL_AVERAGE, 0, -1, u"°", false};
}

// The kind decides how a slot is read: the store registers SLOT_KIND_ONCE only on request and the
// others with each identification. The ranges exclude their upper end, so SLOT_MATRIXVERSION
// itself is already a one-time slot.
int KindOf(int slot)
{
    if (slot == 80 || slot == 81 || (slot >= SLOT_MATRIXVERSION && slot < SLOT_TURBULENZ0))
        return SLOT_KIND_ONCE;
    if (slot >= SLOT_VB_R1 && slot < SLOT_MATRIXVERSION)
        return SLOT_KIND_FIRST_LAST;
    return SLOT_KIND_CYCLIC;
}

// The index is the slot number, and InitRegister looks the definition up by the name found here. A
// name moved to another index would fill that slot with a different value.
std::array<QString, USM_SLOT_COUNT> BuildNames()
{
    std::array<QString, USM_SLOT_COUNT> names;
    // Numbers start at 0: series(2, 6, u"VK%d") fills slots 2 to 7 with VK0 to VK5, which is why
    // the next name stands at 8.
    auto series = [&names](int first, int n, const char16_t* format) {
        for (int i = 0; i < n; ++i)
            names[static_cast<std::size_t>(first + i)] = SprintfC(format, i);
    };
    names[0] = QStringLiteral("VolumenStrom");
    names[1] = QStringLiteral("Vwk");
    series(2, 6, u"VK%d");
    names[8] = QStringLiteral("Cm");
    series(9, 6, u"C%d");
    series(15, 6, u"G%d");
    series(21, 6, u"AgcUp%d");
    series(27, 6, u"AgcDown%d");
    series(33, 6, u"SNRUp%d");
    series(39, 6, u"SNRDown%d");
    series(45, 3, u"Vez%d");
    series(48, 3, u"Vex%d");
    series(51, 3, u"DrallWinkel%d");
    names[54] = QStringLiteral("ProfilFaktor");
    names[55] = QStringLiteral("Symmetrie");
    names[56] = QStringLiteral("VwUg");
    names[57] = QStringLiteral("Vw");
    series(58, 13, u"ErrorTab%d");
    names[71] = QStringLiteral("USE09Status");
    names[72] = QStringLiteral("PfadFreigabe");
    names[73] = QStringLiteral("MesswerkNr");
    series(74, 6, u"W%d");
    names[80] = QStringLiteral("Kv_R1");
    names[81] = QStringLiteral("Kv_R2");
    names[82] = QStringLiteral("VB_R1");
    names[83] = QStringLiteral("VB_R2");
    names[84] = QStringLiteral("VBS_R1");
    names[85] = QStringLiteral("VBS_R2");
    names[86] = QStringLiteral("MatrixVersion");
    names[87] = QStringLiteral("CpuChecksum");
    names[88] = QStringLiteral("EichparChecksum");
    names[89] = QStringLiteral("LinParChecksum");
    names[90] = QStringLiteral("Druck");
    names[91] = QStringLiteral("TempC");
    names[92] = QStringLiteral("AGA10VOS");
    names[93] = QStringLiteral("AGA10Source");
    names[94] = QStringLiteral("AGA10TempSource");
    names[95] = QStringLiteral("AGA10DruckSource");
    names[96] = QStringLiteral("AGA10Temperatur");
    names[97] = QStringLiteral("AGA10Druck");
    series(98, 21, u"AGA10Komp%d");
    series(119, 6, u"Turbulenz%d");
    names[125] = QStringLiteral("Gm");
    names[126] = QStringLiteral("Performance");
    series(127, 3, u"Ve%d");
    series(130, 3, u"VRatio_%d");
    names[133] = QStringLiteral("VRatio_12");
    names[134] = QStringLiteral("VRatio_32");
    names[135] = QStringLiteral("VRatio_13");
    names[136] = QStringLiteral("SwirlAverage");
    return names;
}

// A value as the 16-bit word a status register holds; false when there is none.
bool ToShort(double value, std::int16_t* out)
{
    // Without a value *out is left as it was. Otherwise the low 16 bits are kept, so 65535 arrives
    // as -1 and a caller testing bits should treat the word as unsigned.
    if (!HasValue(value))
        return false;
    *out = static_cast<std::int16_t>(static_cast<std::int64_t>(value));
    return true;
}

} // namespace

const std::array<QString, USM_SLOT_COUNT>& CUsmValueTable::SlotNames()
{
    // Built at the first call and shared by all tables; C++ runs the initialisation once even if
    // several threads arrive together.
    static const std::array<QString, USM_SLOT_COUNT> names = BuildNames();
    return names;
}

CUsmValueTable::CUsmValueTable(CValuesMeter* meter) : m_meter(meter)
{
    // Only the numbers are given here; names, definitions and rings come with Init.
    for (int i = 0; i < USM_SLOT_COUNT; ++i)
        m_slots[static_cast<std::size_t>(i)].slot = i;
}

CUsmValueTable::~CUsmValueTable() = default;

// Sets up all slots again and starts the sample count at 0. Slots below SLOT_TURBULENZ0 are bound
// to registers, those from there on are computed unless the catalogue lookup finds them. A log
// source stays set.
void CUsmValueTable::Init(int historyDepth)
{
    m_depth = historyDepth;
    m_samples = 0;
    const auto& names = SlotNames();
    for (int i = 0; i < USM_SLOT_COUNT; ++i) {
        sUsmValue& value = Slot(i);
        if (i < SLOT_TURBULENZ0) {
            value.InitRegister(i, names[static_cast<std::size_t>(i)], KindOf(i), m_meter, historyDepth);
        } else {
            const sComputed c = ComputedOf(i);
            value.InitComputed(i, names[static_cast<std::size_t>(i)], c.label, c.path, c.unitSlot,
                               QString::fromUtf16(c.unit), m_meter, historyDepth, c.lookUp);
        }
    }
}

double CUsmValueTable::GetValue(int slot, int age) const
{
    if (!IsSlot(slot))
        return NO_VALUE;
    // While a log is replayed the age counts back from the replay position: position 1000 with age
    // 3 asks the log for time 997.
    if (m_logSource)
        return m_logSource->GetValueAtTime(slot, m_logPosition - age);
    return Slot(slot).GetAt(age);
}

bool CUsmValueTable::GetValueShort(int slot, std::int16_t* out, int age) const
{
    return ToShort(GetValue(slot, age), out);
}

void CUsmValueTable::GetValueText(QString& out, int slot, int age) const
{
    if (!IsSlot(slot)) {
        out.clear();
        return;
    }
    if (m_logSource)
        out = m_logSource->GetTextAtTime(slot, m_logPosition - age);
    else
        out = Slot(slot).GetText(age, false);
}

void CUsmValueTable::FormatValue(QString& out, int slot, double value) const
{
    // A register slot without a definition has no format to write the number with; a computed slot
    // needs none.
    if (!IsSlot(slot) || (!Slot(slot).computed && !Slot(slot).definition)) {
        out.clear();
        return;
    }
    out = Slot(slot).Format(value, false);
}

void CUsmValueTable::GetName(QString& out, int slot) const
{
    out = IsSlot(slot) ? Slot(slot).name : QString();
}

const Cusewert* CUsmValueTable::GetDefinition(int slot) const
{
    return IsSlot(slot) ? Slot(slot).definition : nullptr;
}

void CUsmValueTable::GetCoordinate(QString& out, int slot) const
{
    const Cusewert* def = GetDefinition(slot);
    out = def ? def->GetCoordinate() : QString();
}

void CUsmValueTable::GetLabel(QString& out, int slot) const
{
    out = IsSlot(slot) ? Slot(slot).GetLabel() : QString();
}

void CUsmValueTable::GetUnit(QString& out, int slot) const
{
    out = UnitText(slot, &sUsmValue::unit);
}

void CUsmValueTable::GetBaseUnit(QString& out, int slot) const
{
    out = UnitText(slot, &sUsmValue::baseUnit);
}

// The GetOwn methods pass over the log source, so they give the meter's own values also during a
// replay.
double CUsmValueTable::GetOwnValue(int slot, int age) const
{
    return IsSlot(slot) ? Slot(slot).GetAt(age) : NO_VALUE;
}

bool CUsmValueTable::GetOwnValueShort(int slot, std::int16_t* out, int age) const
{
    return ToShort(GetOwnValue(slot, age), out);
}

void CUsmValueTable::GetOwnValueText(QString& out, int slot, int age) const
{
    if (IsSlot(slot))
        out = Slot(slot).GetText(age, false);
    else
        out.clear();
}

void CUsmValueTable::GetOwnUnit(QString& out, int slot) const
{
    out = UnitText(slot, &sUsmValue::unit, true);
}

// The member pointer chooses between unit and baseUnit, so both follow the same steps. The log's
// answer is used only if it names a unit; an empty one or the question marks fall back to this
// table.
QString CUsmValueTable::UnitText(int slot, QString sUsmValue::*unit, bool own) const
{
    if (!IsSlot(slot))
        return QStringLiteral("???");
    // A replayed log shows its own units: the live link may be down, or its units changed.
    if (m_logSource && !own) {
        const QString logged = m_logSource->UnitText(slot, unit);
        if (!logged.isEmpty() && logged != QLatin1String("???"))
            return logged;
    }
    // A computed value shows the unit of the slot it is computed from.
    const sUsmValue& value = Slot(slot);
    if (value.computed)
        return value.unitSlot < USM_SLOT_COUNT ? Slot(value.unitSlot).*unit : value.*unit;
    return value.definition ? value.*unit : QStringLiteral("???");
}

// Compares the whole name with case, one slot after another, and returns -1 if none matches.
int CUsmValueTable::FindByName(const QString& name)
{
    const auto& names = SlotNames();
    for (int i = 0; i < USM_SLOT_COUNT; ++i) {
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

bool CUsmValueTable::IsCyclicSlot(int slot) const
{
    return IsSlot(slot) && Slot(slot).inUse && Slot(slot).kind == SLOT_KIND_CYCLIC;
}

// A missing value counts as below, so an unknown flow is treated like no flow. The sign is ignored
// and the comparison is strict: a velocity equal to the cut-off is not below it, which agrees with
// the test in ComputeTurbulence.
bool CUsmValueTable::IsBelowCutOff() const
{
    const double cutOff = GetValue(SLOT_VWUG, 0);
    const double velocity = GetValue(SLOT_VW, 0);
    if (!HasValue(cutOff) || !HasValue(velocity))
        return true;
    return cutOff > std::fabs(velocity);
}

void CUsmValueTable::SetLogSource(CUsmValueTable* log, std::int64_t position)
{
    // A null log or one without history ends the replay, and the table reads its own slots again.
    // Only the pointer is kept, so the log must live until another source or none is set.
    m_logSource = log && log->HasHistory() ? log : nullptr;
    m_logPosition = position;
}

double CUsmValueTable::GetValueAtTime(int slot, std::int64_t time) const
{
    if (!IsSlot(slot))
        return NO_VALUE;
    // Before the oldest sample held the oldest value counts, after the newest the newest.
    const std::int64_t oldestAge = std::max(Slot(slot).count - 1, 0);
    // With the newest sample at 500 and ten held, time 495 gives age 5, 480 is limited to age 9
    // and 510 to age 0. An empty slot is asked for age 0.
    return Slot(slot).GetAt(static_cast<int>(std::clamp<std::int64_t>(m_newestTime - time, 0, oldestAge)));
}

QString CUsmValueTable::GetTextAtTime(int slot, std::int64_t time) const
{
    if (!IsSlot(slot))
        return {};
    const sUsmValue& value = Slot(slot);
    // A slot without a ring holds a single text, which therefore stands for any time.
    if (value.history.empty())
        return value.text;
    return value.Format(GetValueAtTime(slot, time), false);
}

std::size_t CUsmValueTable::HistoryBytes() const
{
    std::size_t bytes = 0;
    // Counts the memory reserved and not the samples held, so a ring that is still filling already
    // counts in full.
    for (const sUsmValue& value : m_slots)
        bytes += value.history.capacity() * sizeof(double);
    return bytes;
}

int CUsmValueTable::CheckAgc(int path, bool up, QString* text, int direction) const
{
    // A three-path meter has no second group to compare with: its AGC is not checked.
    if (!m_meter || m_meter->IsThreePath()) {
        if (text)
            text->clear();
        return AGC_OK;
    }
    double agc[USM_PATHS];
    const int first = up ? SLOT_AGCUP0 : SLOT_AGCDOWN0;
    // All paths are collected, not just the one asked about, because the check compares paths with
    // each other. A missing reading goes in as NO_VALUE.
    for (int i = 0; i < USM_PATHS; ++i)
        agc[i] = GetValue(first + i, 0);
    return CheckAgcValues(path, up, agc, m_meter->GetLimits(), text, direction);
}
