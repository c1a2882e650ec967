#include "core/meter/usm/RefValuesFile.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/DerivedValues.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/StringUtils.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/MeterTextIds.h"

#include <QStringList>
#include <vector>

namespace {

const QString HEADER = QStringLiteral("Quorvalent Reference File Ver2.0");
const QString SERIAL_PREFIX = QStringLiteral("MesswerkNr ");

// Takes the text by copy, because the decimal separator is replaced in place before parsing.
bool ReadNumber(QString text, double& value)
{
    FixDecimalSeparator(text);
    return ParseDouble(text.trimmed(), value);
}

// The number of a line "MesswerkNr <n>".
std::optional<std::uint32_t> SerialOfLine(const QString& line)
{
    if (!line.startsWith(SERIAL_PREFIX))
        return std::nullopt;
    // "MesswerkNr 4711" gives 4711; an empty, negative or too large number leaves ok false and
    // counts as no serial number at all.
    bool ok = false;
    const std::uint32_t serial = line.mid(SERIAL_PREFIX.size()).trimmed().toUInt(&ok);
    return ok ? std::optional(serial) : std::nullopt;
}

std::vector<int> CyclicSlots(const CUsmValueStore& store)
{
    std::vector<int> cyclic;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        if (store.IsCyclicSlot(slot))
            cyclic.push_back(slot);
    }
    return cyclic;
}

} // namespace

std::optional<std::uint32_t> RefValuesFileSerial(const QByteArray& bytes)
{
    // Cuts before the second line break, so that asking for the owner does not split the whole
    // file.
    const QList<QByteArray> lines = bytes.left(bytes.indexOf('\n', bytes.indexOf('\n') + 1)).split('\n');
    const auto line = [&lines](qsizetype index) {
        // value() gives an empty line where there is none, which then matches neither header nor
        // prefix.
        const QByteArray bytesOfLine = lines.value(index);
        return QString::fromUtf8(bytesOfLine.endsWith('\r') ? bytesOfLine.chopped(1) : bytesOfLine);
    };
    return line(0) == HEADER ? SerialOfLine(line(1)) : std::nullopt;
}

// CRefValues::Load takes over classes, units and serial number even after false, so a row goes
// into file only once it has passed all its checks. The caller passes a fresh file: a class
// already filled would count as a duplicate.
bool ReadRefValuesFile(const QByteArray& bytes, const QString& path, const CUsmValueStore* store,
                       sRefValuesFile& file, QString& status)
{
    const auto fail = [&status](const QString& text) {
        status = text;
        return false;
    };
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // The final line break leaves one empty entry, which would otherwise be read as a data row.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    auto syntax = [&](int line) { return fail(Sprintf(LoadLangString(IDS_SYNTAX), path, line)); };
    if (lines.value(0) != HEADER)
        return fail(Sprintf(LoadLangString(IDS_WRONG_VERSION), path));
    file.serial = SerialOfLine(lines.value(1));
    if (!file.serial)
        return syntax(2);
    if (lines.size() < 3)
        return syntax(3);
    if (lines.size() < 4)
        return syntax(4);
    QStringList header;
    SplitString(lines[3], u';', header);
    if (header.value(0) != u"Time")
        return syntax(4);
    // -1 marks a column that belongs to no slot: the time in column 0 and names the table does not
    // know. Their fields are skipped when values are stored.
    std::vector<int> columnSlot(static_cast<std::size_t>(header.size()), -1);
    std::array<int, USM_SLOT_COUNT> seen{};
    for (qsizetype i = 1; i < header.size(); ++i) {
        const int slot = CUsmValueTable::FindByName(header[i]);
        columnSlot[static_cast<std::size_t>(i)] = slot;
        if (slot >= 0)
            ++seen[static_cast<std::size_t>(slot)];
    }
    // Collects the faults of all cyclic slots first, so that the status names them together.
    // Without a store no column is required.
    QString missing;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        if (!store || !store->IsCyclicSlot(slot))
            continue;
        const int n = seen[static_cast<std::size_t>(slot)];
        const QString& name = CUsmValueTable::SlotNames()[static_cast<std::size_t>(slot)];
        if (n == 0)
            missing += Sprintf(u"Macro %s missing\n", name);
        else if (n > 1)
            missing += Sprintf(u"Macro %s cnt=%d\n", name, n);
    }
    if (!missing.isEmpty())
        return fail(missing);
    if (lines.size() < 5)
        return syntax(5);
    QStringList fields;
    SplitString(lines[4], u';', fields);
    if (fields.size() != header.size())
        return syntax(5);
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const int slot = columnSlot[static_cast<std::size_t>(i)];
        if (slot >= 0)
            file.units[static_cast<std::size_t>(slot)] = fields[i];
    }
    for (qsizetype n = 5; n < lines.size(); ++n) {
        const int lineNumber = static_cast<int>(n) + 1;
        SplitString(lines[n], u';', fields);
        if (fields.size() != header.size())
            return syntax(lineNumber);
        sRefClass record;
        record.values.fill(0.0);
        // An unreadable time does not cost the row its values; it only becomes 0.
        if (!ParseDateTime(fields[0], record.time, true))
            record.time = 0;
        for (qsizetype i = 1; i < fields.size(); ++i) {
            double value = 0.0;
            if (!ReadNumber(fields[i], value))
                return syntax(lineNumber);
            const int slot = columnSlot[static_cast<std::size_t>(i)];
            if (slot >= 0)
                record.values[static_cast<std::size_t>(slot)] = value;
        }
        // A row whose flow lies in no class is passed over, not treated as a fault.
        const int index = GetFlowClass(record.values[SLOT_VWK]);
        if (index < 0)
            continue;
        // Two rows may differ in Vwk and still fall into one class: the first stays, and the file
        // counts as faulty.
        if (!file.classes[static_cast<std::size_t>(index)].empty)
            return fail(Sprintf(u"%s, Line %d: duplicate Vwk", path, lineNumber));
        record.empty = false;
        file.classes[static_cast<std::size_t>(index)] = record;
    }
    status.clear();
    return true;
}

QByteArray WriteRefValuesFile(const CUSM& meter, const RefClasses& classes)
{
    const CUsmValueStore* store = meter.GetValueStore();
    const std::vector<int> cyclic = store ? CyclicSlots(*store) : std::vector<int>{};
    // Column 0 has a name but no label or unit, so those two lines begin with ';': "Time;A;B"
    // stands above ";m/s;m3/h". All three thus have the same field count, which the reader checks
    // on the unit line and every row.
    QString labels, names = QStringLiteral("Time"), units;
    for (int slot : cyclic) {
        QString text;
        meter.GetValueLabel(text, slot);
        labels += u';' + text;
        meter.GetValueName(text, slot);
        names += u';' + text;
        meter.GetMetricUnit(text, slot);
        units += u';' + text;
    }
    QString out = HEADER + QStringLiteral("\r\n");
    out += Sprintf(u"MesswerkNr %u\r\n", meter.GetSerialNumber());
    out += labels + QStringLiteral("\r\n") + names + QStringLiteral("\r\n") + units + QStringLiteral("\r\n");
    for (const sRefClass& c : classes) {
        if (c.empty)
            continue;
        // CRefValues::WriteInto recognises a snapshot to be emptied by its exact time, so this
        // text has to read back to the same second.
        out += FormatTime(c.time, true, false);
        for (int slot : cyclic)
            out += SprintfC(u";%lf", c.values[static_cast<std::size_t>(slot)]);
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}
