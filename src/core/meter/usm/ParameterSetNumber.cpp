#include "core/meter/usm/ParameterSetNumber.h"

#include "core/meter/values/UsmValueTable.h"
#include "core/meter/values/ValueSlots.h"

#include <QString>
#include <QStringList>

namespace {

// Every form of the file holds the value in a row's third field and the macro in its fifth.
constexpr qsizetype VALUE_FIELD = 2;
constexpr qsizetype MACRO_FIELD = 4;

} // namespace

std::optional<std::uint32_t> ParameterSetNumber(const QByteArray& bytes)
{
    const QString& macro = CUsmValueTable::SlotNames()[SLOT_MESSWERKNR];
    // The header is the first line that holds a ';' or a TAB (the tag and version lines hold
    // none), and its first one separates the fields of every row.
    QChar separator;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (separator.isNull()) {
            for (const QChar c : text) {
                if (c == u';' || c == u'\t') {
                    separator = c;
                    break;
                }
            }
            continue;
        }
        const QStringList fields = text.split(separator);
        if (fields.size() <= MACRO_FIELD || fields[MACRO_FIELD].trimmed() != macro)
            continue;
        bool ok = false;
        const std::uint32_t number = fields[VALUE_FIELD].trimmed().toUInt(&ok);
        return ok ? std::optional(number) : std::nullopt;
    }
    return std::nullopt;
}
