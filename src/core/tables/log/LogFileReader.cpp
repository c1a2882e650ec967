// The "*.log.csv" reader with its checks.
#include "core/tables/log/LogFileReader.h"

#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileFormat.h"
#include "core/util/LangStrings.h"
#include "core/util/CodePage.h"
#include "core/util/Scan.h"
#include "core/util/StringUtils.h"
#include "core/util/TextFile.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/util/textids/UtilTextIds.h"
#include "core/util/TimeUtils.h"

#include <QBuffer>
#include <QFileDevice>
#include <algorithm>
#include <charconv>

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

// A single or first/last value's text as the program shows it: the number the file gave in
// the language's form; a text that holds no number stays as it is.
void ShowInLanguage(sUsmValue& value, QString& text, int ring)
{
    if (ring < 0 || ring >= static_cast<int>(value.history.size()))
        return;
    const double number = value.history[static_cast<std::size_t>(ring)];
    if (HasValue(number) && value.definition && value.definition->GetType(value.meter) != TYPE_TEXT)
        text = value.Format(number, false);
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
        if (!value.inUse && fields.size() == HEADER_FIELDS_SINGLE) {
            // A value without storage (a text, such as the path mask) keeps the text the
            // writer put down, whatever its kind.
            value.text = fields[2].toString();
            value.unit = fields[3].toString();
            continue;
        }
        if (value.kind == SLOT_KIND_ONCE && fields.size() == HEADER_FIELDS_SINGLE) {
            value.SetText(fields[2].toString(), FILE_FORM);
            ShowInLanguage(value, value.text, 0);
            value.unit = fields[3].toString();
        } else if (value.kind == SLOT_KIND_FIRST_LAST && fields.size() == HEADER_FIELDS_FIRST_LAST) {
            value.SetFirstLast(fields[2].toString(), fields[3].toString(), FILE_FORM);
            ShowInLanguage(value, value.firstText, value.depth - 1);
            ShowInLanguage(value, value.text, 0);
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

namespace {

// One column of the data rows: where its values go, and whether they are plain numbers
// that can be read straight from the bytes.
struct sRowTarget
{
    sUsmValue* value = nullptr;
    bool plainNumber = false;
};

// The fields of a row as the general split gives them: ';' between, blanks trimmed, an
// empty first field dropped.
void SplitBytes(QByteArrayView line, std::vector<QByteArrayView>& fields)
{
    fields.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ';')
            continue;
        QByteArrayView piece = line.sliced(start, i - start);
        while (!piece.isEmpty() && piece.front() == ' ')
            piece = piece.sliced(1);
        while (!piece.isEmpty() && piece.back() == ' ')
            piece.chop(1);
        if (!(start == 0 && piece.isEmpty()))
            fields.push_back(piece);
        start = i + 1;
    }
}

// A plain decimal number with '.' or ',' that fills the whole field; anything else is left
// to the slot's own parse.
bool ReadPlainNumber(QByteArrayView field, double& value)
{
    constexpr qsizetype kMaxChars = 64;
    if (field.isEmpty() || field.size() > kMaxChars)
        return false;
    char text[kMaxChars];
    for (qsizetype i = 0; i < field.size(); ++i)
        text[i] = field[i] == ',' ? '.' : field[i];
    const std::from_chars_result r = std::from_chars(text, text + field.size(), value);
    return r.ec == std::errc() && r.ptr == text + field.size();
}

} // namespace

bool CLogFileReader::ReadRows(CLogData& log, int count)
{
    std::vector<sRowTarget> targets;
    for (int slot : m_columnSlots) {
        sRowTarget target;
        if (slot >= 0 && IsColumnSlot(log.Slot(slot))) {
            target.value = &log.Slot(slot);
            const int type = target.value->definition ? target.value->definition->GetType(target.value->meter) : 0;
            target.plainNumber = target.value->computed || type == TYPE_FLOAT || type == TYPE_DOUBLE;
        }
        targets.push_back(target);
    }
    std::int64_t newest = 0;
    log.SetNewestTime(newest);
    // The rows are read in one piece and taken apart as bytes: a log holds up to a few
    // hundred thousand values. A file read whole already is not copied again.
    QByteArray read;
    QByteArrayView rest;
    if (const auto* buffer = qobject_cast<const QBuffer*>(&m_device)) {
        rest = QByteArrayView(buffer->data()).sliced(buffer->pos());
    } else {
        read = m_device.readAll();
        rest = read;
    }
    const QString error = DeviceError(m_device);
    if (!error.isEmpty()) {
        m_message = Sprintf(u"%s:\n%s", m_path, error);
        return false;
    }
    CIsoTimeReader times;
    std::vector<QByteArrayView> fields;
    QList<QStringView> textFields;
    qsizetype at = 0;
    for (int row = 0; row < count; ++row) {
        qsizetype end = rest.indexOf('\n', at);
        const bool lineFeed = end >= 0;
        end = lineFeed ? end : rest.size();
        QByteArrayView line = rest.sliced(at, end - at);
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!lineFeed && line.isEmpty())
            return true;
        ++m_lineNumber;
        if (line.contains('\r') || line.contains('\0')) {
            // Not as the program writes it: the general way, line by line.
            if (!lineFeed && line.count('\r') == line.size())
                return true;
            QByteArray bytes = line.toByteArray().replace("\r", "");
            bytes.truncate(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
            m_line = CodePageToWide(bytes, CP_UTF8);
            if (static_cast<std::size_t>(SplitInPlace(m_line, LOG_FILE_SEPARATOR, textFields)) != targets.size() + 1)
                return Fail(IDS_LOG_FIELD_COUNT);
            std::int64_t time = 0;
            if (!ParseDateTime(textFields[0], time, true))
                return Fail(IDS_LOG_INVALID_FILE);
            newest = std::max(newest, time);
            log.SetNewestTime(newest);
            for (std::size_t column = 0; column < targets.size(); ++column) {
                if (targets[column].value)
                    targets[column].value->PushText(textFields[static_cast<qsizetype>(column) + 1].toString(), FILE_FORM);
            }
            continue;
        }
        SplitBytes(line, fields);
        if (fields.size() != targets.size() + 1)
            return Fail(IDS_LOG_FIELD_COUNT);
        std::int64_t time = 0;
        if (!times.Parse(fields[0], time))
            return Fail(IDS_LOG_INVALID_FILE);
        newest = std::max(newest, time);
        log.SetNewestTime(newest);
        for (std::size_t column = 0; column < targets.size(); ++column) {
            sUsmValue* value = targets[column].value;
            if (!value)
                continue;
            const QByteArrayView field = fields[column + 1];
            double number = NO_VALUE;
            if (field == "-")
                value->Push(NO_VALUE);
            else if (targets[column].plainNumber && ReadPlainNumber(field, number))
                value->Push(number);
            else
                value->PushText(QString::fromUtf8(field), FILE_FORM);
        }
    }
    return true;
}
