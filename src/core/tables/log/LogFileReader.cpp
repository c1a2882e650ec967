// The "*.log.csv" reader with its checks.
#include "core/tables/log/LogFileReader.h"

#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileFormat.h"
#include "core/util/LangStrings.h"
#include "core/util/Scan.h"
#include "core/util/StringUtils.h"
#include "core/util/TextFile.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/util/textids/UtilTextIds.h"
#include "core/util/TimeUtils.h"

#include <QFileDevice>
#include <algorithm>

namespace {

// Files store numbers, times and menu texts in their file form.
constexpr bool FILE_FORM = true;
constexpr int HEADER_FIELDS_SINGLE = 4;
constexpr int HEADER_FIELDS_FIRST_LAST = 5;
constexpr QByteArrayView UTF8_SIGNATURE = "\xEF\xBB\xBF";

bool IsColumnSlot(const sUsmValue& value)
{
    return value.inUse && value.kind == SLOT_KIND_CYCLIC;
}

// The system's message when the device failed, else empty.
QString DeviceError(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file && file->error() != QFileDevice::NoError ? file->errorString() : QString();
}

} // namespace

CLogFileReader::CLogFileReader(QIODevice& device, const QString& path) : m_device(device), m_path(path)
{
}

QString CLogFileReader::FormatMessage(unsigned textId, const QString& path, int line)
{
    const QString text = LoadLangString(textId);
    if (text.contains(u"%s"))
        return Sprintf(text, path);
    return Sprintf(u"%s\n%s %d: %s", path, LoadLangString(IDS_LINE), line, text);
}

bool CLogFileReader::Fail(unsigned textId)
{
    m_message = FormatMessage(textId, m_path, m_lineNumber);
    return false;
}

bool CLogFileReader::NextLine(bool needed)
{
    if (ReadLineUtf8(m_device, m_line)) {
        ++m_lineNumber;
        return true;
    }
    const QString error = DeviceError(m_device);
    if (!error.isEmpty())
        m_message = Sprintf(u"%s:\n%s", m_path, error);
    else if (needed)
        Fail(IDS_LOG_UNEXPECTED_END);
    return false;
}

bool CLogFileReader::Read(CLogData& log)
{
    if (log.HasHistory())
        return false;
    int count = 0;
    if (!ReadCount(count))
        return false;
    log.InitSamples(count);
    if (!ReadHeader(log) || !ReadColumns(log) || !ReadUnits(log) || !ReadRows(log, count))
        return false;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        if (IsColumnSlot(log.Slot(slot)))
            log.Slot(slot).ComputeMean();
    }
    return true;
}

bool CLogFileReader::ReadCount(int& count)
{
    // The UTF-8 conversion drops a signature, so it is looked for in the bytes.
    const bool signature = m_device.peek(UTF8_SIGNATURE.size()) == UTF8_SIGNATURE;
    if (!NextLine(true))
        return false;
    if (signature || !StartsWith(m_line, LOG_FILE_TAG))
        return Fail(IDS_LOG_WRONG_VERSION);
    // " Count=%d"
    CScanner scan(QStringView(m_line).mid(LOG_FILE_TAG.size()));
    scan.SkipSpace();
    bool ok = true;
    for (QChar c : LOG_FILE_COUNT)
        ok = ok && scan.Literal(c);
    if (!ok || !scan.Int(count) || count <= 0 || count > LOG_FILE_MAX_COUNT)
        return Fail(IDS_LOG_INVALID_FILE);
    return true;
}

bool CLogFileReader::ReadHeader(CLogData& log)
{
    QList<QStringView> fields;
    for (;;) {
        if (!NextLine(true))
            return false;
        if (SplitInPlace(m_line, LOG_FILE_SEPARATOR, fields) == 0)
            return true;
        if (fields.size() < HEADER_FIELDS_SINGLE)
            continue;
        const int slot = CUsmValueTable::FindByName(fields[1].toString());
        if (slot < 0)
            continue;
        sUsmValue& value = log.Slot(slot);
        if (value.computed || !value.definition)
            continue;
        if (value.kind == SLOT_KIND_ONCE && fields.size() == HEADER_FIELDS_SINGLE) {
            value.SetText(fields[2].toString(), FILE_FORM);
            value.unit = fields[3].toString();
        } else if (value.kind == SLOT_KIND_FIRST_LAST && fields.size() == HEADER_FIELDS_FIRST_LAST) {
            value.SetFirstLast(fields[2].toString(), fields[3].toString(), FILE_FORM);
            value.unit = fields[4].toString();
        } else {
            continue;
        }
        // Readable like a snapshot's: its newest (and oldest) value is there.
        value.count = value.depth;
    }
}

bool CLogFileReader::ReadColumns(CLogData& log)
{
    // The label row is not read back: labels come from the reading meter's definitions.
    if (!NextLine(true) || !NextLine(true))
        return false;
    QStringList names;
    SplitString(m_line, LOG_FILE_SEPARATOR, names);
    if (names.isEmpty() || names.front() != LOG_FILE_TIME_NAME)
        return Fail(IDS_LOG_INVALID_FILE);
    std::vector<int> occurrences(USM_SLOT_COUNT, 0);
    m_columnSlots.clear();
    for (qsizetype i = 1; i < names.size(); ++i) {
        int slot = CUsmValueTable::FindByName(names[i]);
        if (slot >= 0 && !log.Slot(slot).computed && !log.Slot(slot).definition)
            slot = -1;
        if (slot >= 0)
            ++occurrences[static_cast<std::size_t>(slot)];
        m_columnSlots.push_back(slot);
    }
    QString collected;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        const sUsmValue& value = log.Slot(slot);
        const int n = occurrences[static_cast<std::size_t>(slot)];
        if (!IsColumnSlot(value) || n == 1)
            continue;
        collected += n == 0 ? Sprintf(u"Macro %s missing\n", value.name) : Sprintf(u"Macro %s cnt=%d\n", value.name, n);
    }
    if (collected.isEmpty())
        return true;
    m_message = Sprintf(u"%s\n%s %d:\n %s", m_path, LoadLangString(IDS_LINE), m_lineNumber, collected);
    return false;
}

bool CLogFileReader::ReadUnits(CLogData& log)
{
    if (!NextLine(true))
        return false;
    QStringList units;
    SplitString(m_line, LOG_FILE_SEPARATOR, units);
    if (static_cast<std::size_t>(units.size()) != m_columnSlots.size() + 1)
        return Fail(IDS_LOG_FIELD_COUNT);
    for (std::size_t column = 0; column < m_columnSlots.size(); ++column) {
        if (m_columnSlots[column] >= 0)
            log.Slot(m_columnSlots[column]).unit = units[static_cast<qsizetype>(column) + 1];
    }
    return true;
}

bool CLogFileReader::ReadRows(CLogData& log, int count)
{
    std::vector<sUsmValue*> targets;
    for (int slot : m_columnSlots)
        targets.push_back(slot >= 0 && IsColumnSlot(log.Slot(slot)) ? &log.Slot(slot) : nullptr);
    QList<QStringView> fields;
    std::int64_t newest = 0;
    log.SetNewestTime(newest);
    for (int row = 0; row < count; ++row) {
        if (!NextLine(false))
            return m_message.isEmpty();
        if (static_cast<std::size_t>(SplitInPlace(m_line, LOG_FILE_SEPARATOR, fields)) != targets.size() + 1)
            return Fail(IDS_LOG_FIELD_COUNT);
        std::int64_t time = 0;
        if (!ParseDateTime(fields[0], time, true))
            return Fail(IDS_LOG_INVALID_FILE);
        newest = std::max(newest, time);
        log.SetNewestTime(newest);
        for (std::size_t column = 0; column < targets.size(); ++column) {
            if (targets[column])
                targets[column]->PushText(fields[static_cast<qsizetype>(column) + 1].toString(), FILE_FORM);
        }
    }
    return true;
}
