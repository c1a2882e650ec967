/*
 * Connects the elements of a page with meter values in both directions. Bind resolves each
 * candidate's macro to a definition, registers it and returns the first page updates; Refresh
 * later turns newly read values into further updates. WritePosted sends a posted form to the meter
 * without the fields left alone. They share m_bindings, whose shown text records what a field was
 * last given. An element number is the candidate's index in the list last given to Bind.
 */
#include "core/config/workflow/WorkflowBindings.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/HeldValue.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/meter/values/ValueWrites.h"
#include "core/util/StringUtils.h"

#include <algorithm>

namespace {

const QString UNKNOWN = QStringLiteral("???");
const QString BINDING_LETTERS = QStringLiteral("KNWEknwe");

sPageUpdate Update(int element, sPageUpdate::EWhat what, const QString& text = {}, int number = 0)
{
    sPageUpdate update;
    update.element = element;
    update.what = what;
    update.text = text;
    update.number = number;
    return update;
}

// Percent escapes are the bytes of UTF-8 text, as the page's form posts it.
QString DecodePostedValue(QStringView value)
{
    // The decoded characters stand for single bytes, so "%C3%BC" arrives as two characters and
    // becomes one "ü". A character above 0xFF cannot be a byte: the text is then returned as it
    // is.
    const QString bytes = UrlDecode(value);
    for (QChar c : bytes) {
        if (c.unicode() > 0xFF)
            return bytes;
    }
    return QString::fromUtf8(bytes.toLatin1());
}

} // namespace

sReadFromUsm ParseReadFromUsm(const QString& attribute, const WorkflowMacroLookup& lookup)
{
    sReadFromUsm result;
    QStringList items;
    if (SplitString(attribute, u':', items) != 2) {
        result.fault = attribute + UNKNOWN;
        return result;
    }
    result.macro = items[0];
    const Cusewert* def = lookup ? lookup(items[0]) : nullptr;
    if (!def) {
        result.fault = items[0] + UNKNOWN;
        return result;
    }
    const QString& letter = items[1];
    if (letter.size() != 1 || !BINDING_LETTERS.contains(letter[0])) {
        result.fault = letter + UNKNOWN;
        return result;
    }
    result.def = def;
    result.letter = letter[0].toUpper();
    // Both cases name the same kind of text: "K" gives letter K and live, "k" gives letter K
    // without live, which Refresh shows once and then leaves.
    result.live = letter[0].isUpper();
    return result;
}

QString BindingText(const Cusewert* def, QChar letter, CUSM* meter, const CRegisterSet* set)
{
    QString text;
    // Coordinate and display text are asked for without the register set and are answered even on
    // a path the meter does not use.
    switch (letter.unicode()) {
    case u'K': return def->GetCoordinate();
    case u'N': return def->GetDisplayText(meter);
    default: break;
    }
    // A path the meter does not use has nothing to show: no number it might send there.
    if (meter->IsCoordinateOnInactivePath(def->coordLetters))
        return {};
    if (letter == u'E')
        return def->GetUnit(meter, set);
    return Cusewert::ReadText(def, text, meter, set);
}

std::vector<sPageUpdate> CWorkflowBindings::Bind(const std::vector<sPageCandidate>& candidates,
                                                 const WorkflowMacroLookup& lookup)
{
    // The elements of an earlier page went with it.
    for (sWorkflowBinding& binding : m_bindings)
        binding.element = -1;
    // Kept for Rebind, which binds the same page again. Bindings from an earlier page stay in the
    // list with element -1: Refresh goes on evaluating them but sends no update, until Release
    // clears them.
    m_candidates = candidates;
    std::vector<sPageUpdate> updates;
    CMbRegisterSet set(m_registrations, m_meter->GetMaster());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const sPageCandidate& candidate = candidates[i];
        const int element = static_cast<int>(i);
        sWorkflowBinding binding;
        binding.kind = candidate.kind;
        binding.element = element;
        if (candidate.kind == BIND_DISPLAY) {
            const sReadFromUsm parsed = ParseReadFromUsm(candidate.text, lookup);
            if (!parsed.def) {
                updates.push_back(Update(element, sPageUpdate::TEXT, parsed.fault));
                continue;
            }
            updates.push_back(Update(element, sPageUpdate::TEXT, UNKNOWN));
            binding.def = parsed.def;
            binding.macro = parsed.macro;
            binding.letter = parsed.letter;
            binding.live = parsed.live;
        } else {
            binding.def = lookup ? lookup(candidate.text) : nullptr;
            binding.macro = candidate.text;
            if (!binding.def)
                continue;
            if (candidate.kind == BIND_SELECT) {
                // Only an enumeration offers texts to choose from.
                if (binding.def->GetType(m_meter) != TYPE_MENUE)
                    continue;
                sPageUpdate options = Update(element, sPageUpdate::OPTIONS);
                options.options = binding.def->GetEnumTexts(m_meter);
                updates.push_back(options);
            }
        }
        binding.def->Register(m_meter, &set);
        m_bindings.push_back(binding);
    }
    const std::vector<sPageUpdate> access = InputAccess();
    updates.insert(updates.end(), access.begin(), access.end());
    return updates;
}

std::vector<sPageUpdate> CWorkflowBindings::Refresh()
{
    std::vector<sPageUpdate> updates;
    if (m_bindings.empty() || !m_registrations.IsUpdated())
        return updates;
    const CMbRegisterSet set(m_registrations, m_meter->GetMaster());
    for (sWorkflowBinding& binding : m_bindings) {
        const bool field = binding.kind != BIND_DISPLAY;
        if (!field && !binding.live && binding.done)
            continue;
        const QString text = BindingText(binding.def, binding.letter, m_meter, &set);
        if (text != UNKNOWN)
            binding.done = true;
        if (binding.element < 0)
            continue;
        // A field is given the meter's value again only where it changed: the page keeps
        // what the user typed or chose, and shows the meter's value in a field left alone.
        if (field && (text == UNKNOWN || (!binding.shown.isNull() && text == binding.shown)))
            continue;
        // shown stays null until a first value arrives. Qt treats null and empty strings as equal,
        // so without the isNull test above an empty first value would pass for one already shown.
        if (field)
            binding.shown = text;
        switch (binding.kind) {
        case BIND_INPUT: updates.push_back(Update(binding.element, sPageUpdate::VALUE, text)); break;
        case BIND_SELECT:
            updates.push_back(
                Update(binding.element, sPageUpdate::SELECTED, {}, binding.def->FindEnumValue(m_meter, text)));
            break;
        default: updates.push_back(Update(binding.element, sPageUpdate::TEXT, text)); break;
        }
    }
    return updates;
}

std::vector<sPageUpdate> CWorkflowBindings::InputAccess() const
{
    std::vector<sPageUpdate> updates;
    for (const sWorkflowBinding& binding : m_bindings) {
        if (binding.kind == BIND_DISPLAY || binding.element < 0)
            continue;
        updates.push_back(
            Update(binding.element, sPageUpdate::DISABLED, {}, Cusewert::IsWritable(binding.def, m_meter) ? 0 : 1));
    }
    return updates;
}

std::vector<sPageUpdate> CWorkflowBindings::Rebind(const WorkflowMacroLookup& lookup)
{
    std::vector<int> fields;
    for (const sWorkflowBinding& binding : m_bindings)
        if (binding.kind != BIND_DISPLAY && binding.element >= 0)
            fields.push_back(binding.element);
    // Taken out before Release, which clears m_candidates; Bind then stores the list again.
    const std::vector<sPageCandidate> page = std::move(m_candidates);
    Release();
    std::vector<sPageUpdate> updates = Bind(page, lookup);
    for (int element : fields) {
        const bool bound = std::any_of(m_bindings.begin(), m_bindings.end(),
                                       [element](const sWorkflowBinding& binding) { return binding.element == element; });
        // InputAccess reports only bound fields, so one that lost its binding has to be disabled
        // here, or it would keep its old state.
        if (!bound)
            updates.push_back(Update(element, sPageUpdate::DISABLED, {}, 1));
    }
    return updates;
}

void CWorkflowBindings::Release()
{
    m_registrations.UnregisterAll();
    m_bindings.clear();
    m_candidates.clear();
}

// Splits before decoding, so an escaped "&" or "=" stays part of its value: "A=1%262&B" gives the
// one pair A and "1&2". An item without exactly two parts, here "B", is dropped, and names are
// taken undecoded.
std::vector<std::pair<QString, QString>> ParsePostData(const QString& data)
{
    std::vector<std::pair<QString, QString>> pairs;
    QStringList items;
    SplitString(data, u'&', items);
    for (const QString& item : items) {
        QStringList parts;
        if (SplitString(item, u'=', parts) == 2)
            pairs.emplace_back(parts[0], DecodePostedValue(parts[1]));
    }
    return pairs;
}

// Returns how many writes were accepted. A value goes out only if its name resolves to a writable
// definition and it differs both from what the page was given and from what the meter holds.
int CWorkflowBindings::WritePosted(const QString& data, const WorkflowMacroLookup& lookup, QObject* owner,
                                   std::function<void()> answered)
{
    // The page's fields of a macro: one posted as the page was given it was left alone.
    const auto untouched = [this](const QString& macro, const QString& value) {
        // With "50" shown, a posted "50" is left out even if the meter has moved to 55 without a
        // Refresh since, so an old page does not overwrite the newer value.
        return std::any_of(m_bindings.begin(), m_bindings.end(), [&](const sWorkflowBinding& binding) {
            return binding.kind != BIND_DISPLAY && binding.element >= 0 && binding.macro == macro
                && !binding.shown.isNull() && binding.shown == value;
        });
    };
    int written = 0;
    CValueWrites* writes = CValueWrites::Begin(owner);
    for (const auto& [name, value] : ParsePostData(data)) {
        const Cusewert* def = lookup ? lookup(name) : nullptr;
        // The page may hold anything a script or an author put there: the level decides,
        // as it does in the values grid.
        if (!def || !Cusewert::IsWritable(def, m_meter) || untouched(name, value)
            || MeterHoldsText(def, m_meter, value, m_registrations))
            continue;
        if (!writes->Write(def, m_meter, value, &m_registrations, true, false))
            continue;
        // Clearing shown below also makes the next Refresh with a known value send it to the
        // field, even if it equals the old one.
        ++written;
        // The meter's value is unknown until read back: a post of the page's old text is a
        // change again.
        for (sWorkflowBinding& binding : m_bindings)
            if (binding.macro == name && binding.kind != BIND_DISPLAY)
                binding.shown = QString();
    }
    // The loop above only continues and never returns, so the batch opened by Begin is ended and
    // answered handed on even when nothing was written.
    writes->End(std::move(answered));
    return written;
}
