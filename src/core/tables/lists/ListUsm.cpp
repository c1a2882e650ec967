/*
 * Translates between an entry's meter and its text, both the form kept in files and the short form
 * for display. Reading tries the two fixed words first and takes anything else as a position in
 * the site's meter list; writing makes the same choices in reverse. A stored position therefore
 * leads back to the same meter only while the order of that list is unchanged.
 */
#include "core/tables/lists/ListUsm.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"

#include <cstdint>
#include <limits>

namespace {

const QString SELECTED_TEXT = QStringLiteral("SELECTED_USM");
const QString ALL_TEXT = QStringLiteral("ALL_USM");

// A position as "%u" reads it, taken as a signed 32-bit number; false when no digits
// follow or the number is too long.
bool ReadPosition(const QString& text, std::int32_t& position)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // The limit is checked after each digit, so value is at most 4294967295 before the next step
    // and value * 10 + 9 cannot overflow 64 bits.
    std::uint64_t value = 0;
    const qsizetype first = i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i].unicode() - u'0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    if (i == first)
        return false;
    // The cast wraps as a 32-bit number does: "-1" and "4294967295" both give -1, which
    // ReadListUsm refuses, while "3abc" gives 3.
    position = static_cast<std::int32_t>(static_cast<std::uint32_t>(negative ? 0u - value : value));
    return true;
}

} // namespace

bool ReadListUsm(const QString& text, int& which, CUSM*& meter)
{
    // Cleared first, so the caller gets a null meter with either fixed word and with every
    // failure.
    meter = nullptr;
    if (text == SELECTED_TEXT) {
        which = SELECTED_USM;
        return true;
    }
    if (text == ALL_TEXT) {
        which = ALL_USM;
        return true;
    }
    // Stands in for the meter list while there is no application core; every position is then out
    // of range.
    static const std::vector<CUSM*> none;
    const std::vector<CUSM*>& meters = AppCore() ? AppCore()->GetMeters() : none;
    std::int32_t position = -1;
    if (!ReadPosition(text, position) || position < 0 || static_cast<std::size_t>(position) >= meters.size())
        return false;
    meter = meters[static_cast<std::size_t>(position)];
    which = FIXED_USM;
    return meter != nullptr;
}

QString ListUsmFileText(int which, const CUSM* meter)
{
    if (which == SELECTED_USM)
        return SELECTED_TEXT;
    if (which == ALL_USM)
        return ALL_TEXT;
    return QString::number(GetUsmIndex(meter));
}

QString ListUsmShortText(int which, const CUSM* meter)
{
    if (which == SELECTED_USM)
        return QStringLiteral("sel");
    if (which == ALL_USM)
        return QStringLiteral("all");
    return meter ? meter->GetName() : QString();
}
