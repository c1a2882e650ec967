// One slot of the value table.
#include "core/meter/values/UsmValue.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"

#include <algorithm>

namespace {

const Cusewert* LookUp(CValuesMeter* meter, const QString& name)
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    return catalogue ? catalogue->FindByMacro(meter, name) : nullptr;
}

} // namespace

// Relies on kind being set already. Only the first call with a positive size fixes depth; later
// calls ignore samples.
void sUsmValue::Allocate(int samples)
{
    // A buffer, once there, is emptied but never reallocated or resized. A sampled slot is
    // read only within its count, so its ring is left as it is.
    newest = 0;
    count = 0;
    const bool sampled = kind == SLOT_KIND_CYCLIC;
    if (!history.empty()) {
        // These slots are written by fixed index and not by count, so old numbers have to be
        // wiped.
        if (!sampled)
            std::fill(history.begin(), history.end(), NO_VALUE);
        return;
    }
    if (samples <= 0)
        return;
    history.resize(static_cast<std::size_t>(samples));
    if (!sampled)
        std::fill(history.begin(), history.end(), NO_VALUE);
    depth = samples;
}

// A slot whose name is not found, or whose value is a text, stays out of use and gets no history
// here.
void sUsmValue::InitRegister(int index, const QString& valueName, int valueKind, CValuesMeter* owner, int historyDepth)
{
    slot = index;
    name = valueName;
    kind = valueKind;
    meter = owner;
    computed = false;
    unitSlot = USM_NO_SLOT;
    definition = LookUp(owner, valueName);
    inUse = false;
    if (!definition || definition->GetType(owner) == TYPE_TEXT)
        return;
    inUse = true;
    // A value read once needs a single entry; the minimum still lets a depth of 0 mean no history.
    Allocate(kind == SLOT_KIND_ONCE ? std::min(1, historyDepth) : historyDepth);
}

// Despite the name, a slot whose name the catalogue knows becomes an ordinary one when lookUp is
// set; it is computed only when no definition was found or asked for.
void sUsmValue::InitComputed(int index, const QString& valueName, unsigned label, int path, int unitSlotOrNone,
                             const QString& unitText, CValuesMeter* owner, int historyDepth, bool lookUp)
{
    slot = index;
    name = valueName;
    kind = SLOT_KIND_CYCLIC;
    meter = owner;
    definition = lookUp ? LookUp(owner, valueName) : nullptr;
    computed = definition == nullptr;
    inUse = true;
    Allocate(historyDepth);
    labelText = label;
    pathIndex = path;
    // The unit is either that of another slot or a fixed text; a slot number out of range means
    // the text.
    if (unitSlotOrNone >= 0 && unitSlotOrNone < USM_SLOT_COUNT) {
        unitSlot = unitSlotOrNone;
    } else {
        unitSlot = USM_NO_SLOT;
        unit = unitText;
        baseUnit = unitText;
    }
}

// Advances first, then writes: with a depth of 4 the first sample goes to index 1 and the fourth
// to index 0. From then on each push overwrites the oldest sample.
void sUsmValue::Push(double value)
{
    if (depth <= 0)
        return;
    newest = (newest + 1) % depth;
    count = std::min(count + 1, depth);
    history[static_cast<std::size_t>(newest)] = value;
}

// Undoes Format, which shows a missing value as "-". Text that cannot be read also gives NO_VALUE,
// so a bad answer still takes its place in the ring.
double sUsmValue::Parse(const QString& valueText, bool forFiles) const
{
    if (valueText == u"-")
        return NO_VALUE;
    double value = NO_VALUE;
    if (definition) {
        if (!definition->ParseDouble(meter, valueText, &value, forFiles))
            return NO_VALUE;
        return value;
    }
    return ParseDouble(valueText, value) ? value : NO_VALUE;
}

void sUsmValue::PushText(const QString& valueText, bool forFiles)
{
    Push(Parse(valueText, forFiles));
}

// Age 0 is the newest sample; ages not yet filled give NO_VALUE.
double sUsmValue::GetAt(int age) const
{
    if (!(computed || definition) || !meter || history.empty() || age < 0 || age >= count)
        return NO_VALUE;
    int index = newest - age;
    // One turn is enough, as age is below count and count never exceeds depth here. With a depth
    // of 4 and newest at 1, age 3 gives -2 and so index 2.
    if (index < 0)
        index += depth;
    return history[static_cast<std::size_t>(index)];
}

QString sUsmValue::Format(double value, bool forFiles) const
{
    if (!HasValue(value))
        return QStringLiteral("-");
    if (computed)
        return forFiles ? SprintfC(u"%g", value) : Sprintf(u"%g", value);
    QString out;
    if (definition)
        definition->FormatDouble(out, meter, value, forFiles);
    return out;
}

QString sUsmValue::GetText(int age, bool forFiles) const
{
    // Slots without a history, such as texts, show what was last stored as text.
    if (history.empty())
        return text;
    if (!computed && !definition)
        return {};
    return Format(GetAt(age), forFiles);
}

QString sUsmValue::GetLabel() const
{
    if (computed)
        return Sprintf(LoadLangString(labelText), pathIndex + 1);
    if (definition)
        return definition->GetDisplayText(meter);
    return {};
}

// The text is kept as it came; a number is stored beside it only when the slot has a history and
// is not a text.
void sUsmValue::SetText(const QString& valueText, bool forFiles)
{
    text = valueText;
    if ((definition && definition->GetType(meter) == TYPE_TEXT) || history.empty())
        return;
    history[0] = Parse(valueText, forFiles);
}

void sUsmValue::SetFirstLast(const QString& first, const QString& last, bool forFiles)
{
    firstText = first;
    text = last;
    if (history.empty())
        return;
    // The first value goes to the far end and the last to index 0. With a depth of 1 both share
    // one entry, and the last value wins because it is written second.
    history[static_cast<std::size_t>(depth - 1)] = Parse(first, forFiles);
    history[0] = Parse(last, forFiles);
}

// Averages the samples held in the ring and leaves the result as both number and text. A slot that
// is not cyclic or has no samples only has its text cleared.
void sUsmValue::ComputeMean()
{
    if (!inUse)
        return;
    if (count == 0 || kind != SLOT_KIND_CYCLIC) {
        text.clear();
        return;
    }
    double sum = 0.0;
    int n = 0;
    for (int age = 0; age < count; ++age) {
        const double value = GetAt(age);
        // Gaps count neither in the sum nor in the divisor: 10, a gap and 20 give 15.
        if (HasValue(value)) {
            sum += value;
            ++n;
        }
    }
    // With nothing but gaps n is 0, and the mean becomes NO_VALUE, shown as "-".
    mean = n > 0 ? sum / n : NO_VALUE;
    if (!HasValue(mean))
        text = QStringLiteral("-");
    else if (computed)
        text = Sprintf(u"%.2f", mean);
    else
        text = Format(mean, false);
}
