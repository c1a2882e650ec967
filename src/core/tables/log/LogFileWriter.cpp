// The "*.log.csv" writer. Numbers leave the program with '.' whatever the language, times
// in the ISO form: the file is read by spreadsheets and other tools as well as by us.
#include "core/tables/log/LogFileWriter.h"

#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileFormat.h"
#include "core/util/LangStrings.h"
#include "core/util/TextFile.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/util/TimeUtils.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Rows are gathered and handed to the device in blocks of about this many bytes.
constexpr std::size_t FLUSH_BYTES = 256 * 1024;
constexpr bool FILE_FORM = true;
constexpr QChar FILE_DECIMAL_POINT = u'.';
const QString COMPUTED_FORMAT = QStringLiteral("%g");

bool IsColumn(const sUsmValue& value)
{
    return value.inUse && value.kind == SLOT_KIND_CYCLIC;
}

// A single or first/last value in the file's form where the slot holds it as a number, else
// the text it keeps.
QString HeaderText(const sUsmValue& value, const QString& kept, double number)
{
    if (value.history.empty() || !HasValue(number) || !value.definition ||
        value.definition->GetType(value.meter) == TYPE_TEXT)
        return kept;
    return value.Format(number, FILE_FORM);
}

QString HeaderLine(const sUsmValue& value)
{
    const QString label = value.GetLabel();
    // A log without samples has no storage for its values.
    const double newest = value.history.empty() ? NO_VALUE : value.history.front();
    const double oldest = value.history.empty() ? NO_VALUE : value.history.back();
    if (value.inUse && value.kind == SLOT_KIND_FIRST_LAST)
        return Sprintf(u"%s;%s;%s;%s;%s", label, value.name, HeaderText(value, value.firstText, oldest),
                       HeaderText(value, value.text, newest), value.unit);
    if (value.kind == SLOT_KIND_ONCE)
        return Sprintf(u"%s;%s;%s;%s", label, value.name, HeaderText(value, value.text, newest), value.unit);
    return Sprintf(u"%s;%s;%s;%s", label, value.name, value.text, value.unit);
}

// One column of the data rows: numbers written straight from the value, anything else
// (menu texts, times) by the slot's own file form.
class CColumn
{
public:
    explicit CColumn(const sUsmValue& value) : m_value(value)
    {
        if (value.computed) {
            m_number.emplace(COMPUTED_FORMAT);
            m_kind = EKind::Real;
            return;
        }
        const int type = value.definition ? value.definition->GetType(value.meter) : 0;
        if (type == TYPE_FLOAT || type == TYPE_DOUBLE || type == TYPE_INTEGER || type == TYPE_LONG) {
            m_number.emplace(value.definition->GetFormat(value.meter));
            m_kind = type == TYPE_FLOAT || type == TYPE_DOUBLE ? EKind::Real : EKind::Whole;
            m_unsigned = value.definition->IsUnsigned(value.meter);
        }
    }

    void Append(std::string& row, int age) const
    {
        const double v = m_value.GetAt(age);
        if (!HasValue(v))
            row += '-';
        else if (m_kind == EKind::Real)
            m_number->AppendUtf8(row, v, FILE_DECIMAL_POINT);
        else if (m_kind == EKind::Whole)
            m_number->AppendWholeUtf8(row, Cusewert::WholeValue(v), m_unsigned);
        else
            row += m_value.GetText(age, FILE_FORM).toStdString();
    }

private:
    enum class EKind { Real, Whole, Other };

    const sUsmValue& m_value;
    EKind m_kind = EKind::Other;
    bool m_unsigned = false;
    std::optional<CNumberFormat> m_number;
};

bool WriteUtf8(QIODevice& device, std::string& bytes)
{
    const bool ok = device.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    bytes.clear();
    return ok;
}

} // namespace

bool WriteLogFile(const CLogData& log, QIODevice& device)
{
    const QString lineEnd = LOG_FILE_LINE_END.toString();
    QString head = Sprintf(u"%s %s%d", LOG_FILE_TAG, LOG_FILE_COUNT, log.GetSampleCount()) + lineEnd;
    std::vector<CColumn> columns;
    QString labels = LoadLangString(IDS_LOG_TIME);
    QString names = LOG_FILE_TIME_NAME.toString();
    QString units;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        const sUsmValue& value = log.Slot(slot);
        if (!IsColumn(value)) {
            head += HeaderLine(value) + lineEnd;
            continue;
        }
        columns.emplace_back(value);
        labels += LOG_FILE_SEPARATOR + value.GetLabel();
        names += LOG_FILE_SEPARATOR + value.name;
        units += LOG_FILE_SEPARATOR + value.unit;
    }
    for (const QString& line : {QString(), labels, names, units})
        head += line + lineEnd;
    if (!WriteTextUtf8(device, head))
        return false;
    const std::string rowEnd = lineEnd.toStdString();
    const char separator = static_cast<char>(LOG_FILE_SEPARATOR.unicode());
    CIsoTimeWriter times;
    std::string rows;
    rows.reserve(FLUSH_BYTES + FLUSH_BYTES / 4);
    for (int age = log.GetSampleCount() - 1; age >= 0; --age) {
        times.Append(rows, log.GetNewestTime() - age);
        for (const CColumn& column : columns) {
            rows += separator;
            column.Append(rows, age);
        }
        rows += rowEnd;
        if (rows.size() >= FLUSH_BYTES && !WriteUtf8(device, rows))
            return false;
    }
    return WriteUtf8(device, rows);
}
