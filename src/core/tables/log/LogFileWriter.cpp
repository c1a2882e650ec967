// The "*.log.csv" writer.
#include "core/tables/log/LogFileWriter.h"

#include "core/platform/Format.h"
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileFormat.h"
#include "core/util/LangStrings.h"
#include "core/util/TextFile.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/util/TimeUtils.h"

#include <vector>

namespace {

// Lines are gathered and handed to the device in blocks of about this many characters.
constexpr qsizetype FLUSH_CHARS = 64 * 1024;

bool IsColumn(const sUsmValue& value)
{
    return value.inUse && value.kind == SLOT_KIND_CYCLIC;
}

class CLineSink
{
public:
    explicit CLineSink(QIODevice& device) : m_device(device) {}

    bool Add(QStringView line)
    {
        m_text += line;
        m_text += LOG_FILE_LINE_END;
        return m_text.size() < FLUSH_CHARS || Flush();
    }

    bool Flush()
    {
        const bool ok = WriteTextUtf8(m_device, m_text);
        m_text.clear();
        return ok;
    }

private:
    QIODevice& m_device;
    QString m_text;
};

QString HeaderLine(const sUsmValue& value)
{
    const QString label = value.GetLabel();
    if (value.inUse && value.kind == SLOT_KIND_FIRST_LAST)
        return Sprintf(u"%s;%s;%s;%s;%s", label, value.name, value.firstText, value.text, value.unit);
    return Sprintf(u"%s;%s;%s;%s", label, value.name, value.text, value.unit);
}

} // namespace

bool WriteLogFile(const CLogData& log, QIODevice& device)
{
    CLineSink sink(device);
    if (!sink.Add(Sprintf(u"%s %s%d", LOG_FILE_TAG, LOG_FILE_COUNT, log.GetSampleCount())))
        return false;
    std::vector<const sUsmValue*> columns;
    QString labels = LoadLangString(IDS_LOG_TIME);
    QString names = LOG_FILE_TIME_NAME.toString();
    QString units;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        const sUsmValue& value = log.Slot(slot);
        if (!IsColumn(value)) {
            if (!sink.Add(HeaderLine(value)))
                return false;
            continue;
        }
        columns.push_back(&value);
        labels += LOG_FILE_SEPARATOR + value.GetLabel();
        names += LOG_FILE_SEPARATOR + value.name;
        units += LOG_FILE_SEPARATOR + value.unit;
    }
    if (!sink.Add(u"") || !sink.Add(labels) || !sink.Add(names) || !sink.Add(units))
        return false;
    QString row;
    for (int age = log.GetSampleCount() - 1; age >= 0; --age) {
        row = FormatTime(log.GetNewestTime() - age, true, false);
        for (const sUsmValue* value : columns) {
            row += LOG_FILE_SEPARATOR;
            row += value->GetText(age, false);
        }
        if (!sink.Add(row))
            return false;
    }
    return sink.Flush();
}
