// Reference values per flow class and their file.
#include "core/meter/usm/RefValues.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/DerivedValues.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/util/CommLog.h"
#include "core/util/FileNameOfName.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/Numbers.h"
#include "core/util/ReadableFile.h"
#include "core/util/StringUtils.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/TimeUtils.h"
#include "core/util/SaveFile.h"

#include <QFile>
#include <vector>

namespace {

const QString HEADER = QStringLiteral("Quorvalent Reference File Ver2.0");
const QString SERIAL_PREFIX = QStringLiteral("MesswerkNr ");

bool ReadNumber(QString text, double& value)
{
    FixDecimalSeparator(text);
    return ParseDouble(text.trimmed(), value);
}

} // namespace

CRefValues::CRefValues(CUSM* meter) : m_meter(meter)
{
    m_path = BuildPath();
}

QString CRefValues::BuildPath() const
{
    const QString folder = ValuesHost() ? ValuesHost()->GetSettingsDir() : QString();
    return folder + u'/' + FileNameOfName(m_meter->GetName()) + QStringLiteral(".ref.csv");
}

int CRefValues::ClassOfFlow(double flow) const
{
    return GetFlowClass(m_meter->ToMetric(SLOT_VWK, flow));
}

void CRefValues::Update()
{
    if (!m_meter->CanUseRefValues(nullptr))
        return;
    const int index = GetFlowClass(m_meter->GetValueMetric(SLOT_VWK));
    if (index < 0 || !m_classes[static_cast<std::size_t>(index)].empty)
        return;
    const CUsmValueStore* store = m_meter->GetValueStore();
    if (!store)
        return;
    sClass snapshot;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        double value = NO_VALUE;
        if (store->IsCyclicSlot(slot)) {
            value = m_meter->GetValueMetric(slot);
            if (!HasValue(value))
                return;
        }
        snapshot.values[static_cast<std::size_t>(slot)] = value;
    }
    snapshot.empty = false;
    snapshot.time = Clock::NowSecs();
    m_classes[static_cast<std::size_t>(index)] = snapshot;
    Save();
}

double CRefValues::GetValue(int slot, double flow) const
{
    if (slot < 0 || slot >= USM_SLOT_COUNT)
        return NO_VALUE;
    const int index = ClassOfFlow(flow);
    if (index < 0 || m_classes[static_cast<std::size_t>(index)].empty)
        return NO_VALUE;
    return m_meter->ToMeterUnit(slot, m_classes[static_cast<std::size_t>(index)].values[static_cast<std::size_t>(slot)]);
}

std::int64_t CRefValues::GetClassTime(double flow) const
{
    const int index = ClassOfFlow(flow);
    if (index < 0 || m_classes[static_cast<std::size_t>(index)].empty)
        return 0;
    return m_classes[static_cast<std::size_t>(index)].time;
}

void CRefValues::GetUnit(QString& out, int slot) const
{
    m_meter->GetValueUnit(out, slot);
}

void CRefValues::Clear()
{
    for (sClass& c : m_classes)
        c.empty = true;
    Save();
}

bool CRefValues::Rename()
{
    const QString path = BuildPath();
    if (path != m_path) {
        QFile::rename(m_path, path);
        m_path = path;
    }
    return true;
}

bool CRefValues::Fail(const QString& status)
{
    m_status = status;
    return false;
}

bool CRefValues::Save()
{
    const CUsmValueStore* store = m_meter->GetValueStore();
    if (!store)
        return Fail(Sprintf(LoadLangString(IDS_CANNOT_OPEN), m_path));
    std::vector<int> cyclic;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        if (store->IsCyclicSlot(slot))
            cyclic.push_back(slot);
    }
    QString labels, names = QStringLiteral("Time"), units;
    for (int slot : cyclic) {
        QString text;
        m_meter->GetValueLabel(text, slot);
        labels += u';' + text;
        m_meter->GetValueName(text, slot);
        names += u';' + text;
        m_meter->GetMetricUnit(text, slot);
        units += u';' + text;
    }
    QString out = HEADER + QStringLiteral("\r\n");
    out += Sprintf(u"MesswerkNr %u\r\n", m_meter->GetSerialNumber());
    out += labels + QStringLiteral("\r\n") + names + QStringLiteral("\r\n") + units + QStringLiteral("\r\n");
    for (const sClass& c : m_classes) {
        if (c.empty)
            continue;
        out += FormatTime(c.time, true, false);
        for (int slot : cyclic)
            out += SprintfC(u";%lf", c.values[static_cast<std::size_t>(slot)]);
        out += QStringLiteral("\r\n");
    }
    // A file that did not load is kept aside rather than replaced by what is left of it.
    if (m_damaged && QFile::exists(m_path)) {
        const QString aside = KeepDamagedFile(m_path);
        if (!aside.isEmpty()) {
            CommLog(m_meter->GetName(), u"%s -> %s", m_path, aside);
            QueueUserMessage(m_meter->GetName(), u"%s", DamagedFileMessage(m_path, aside));
        }
    }
    m_damaged = false;
    QString error;
    if (!SaveWholeFile(m_path, out.toUtf8(), &error))
        return Fail(SaveFailedMessage(m_path, error));
    m_status.clear();
    m_damaged = false;
    return true;
}

bool CRefValues::Load()
{
    for (sClass& c : m_classes)
        c.empty = true;
    m_damaged = false;
    CReadableFile file(m_path);
    if (sReadRefusal refusal; !OpenTextFileToRead(file, REF_VALUES_FILE_MAX_BYTES, &refusal)) {
        // A file too large for its kind did not load: it is kept aside before a save.
        m_damaged = refusal.kind == EReadRefusal::TooLarge;
        return Fail(refusal.kind == EReadRefusal::Missing ? Sprintf(LoadLangString(IDS_CANNOT_OPEN), m_path)
                                                          : ReadRefusalMessage(m_path, refusal));
    }
    // Until the file has read through, a save must not replace it.
    m_damaged = true;
    const QByteArray bytes = file.data();
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    auto syntax = [this](int line) { return Fail(Sprintf(LoadLangString(IDS_SYNTAX), m_path, line)); };
    if (lines.value(0) != HEADER)
        return Fail(Sprintf(LoadLangString(IDS_WRONG_VERSION), m_path));
    bool serialOk = false;
    if (lines.size() > 1 && lines[1].startsWith(SERIAL_PREFIX))
        lines[1].mid(SERIAL_PREFIX.size()).trimmed().toUInt(&serialOk);
    if (!serialOk)
        return syntax(2);
    if (lines.size() < 3)
        return syntax(3);
    if (lines.size() < 4)
        return syntax(4);
    QStringList header;
    SplitString(lines[3], u';', header);
    if (header.value(0) != u"Time")
        return syntax(4);
    const CUsmValueStore* store = m_meter->GetValueStore();
    std::vector<int> columnSlot(static_cast<std::size_t>(header.size()), -1);
    std::array<int, USM_SLOT_COUNT> seen{};
    for (qsizetype i = 1; i < header.size(); ++i) {
        const int slot = CUsmValueTable::FindByName(header[i]);
        columnSlot[static_cast<std::size_t>(i)] = slot;
        if (slot >= 0)
            ++seen[static_cast<std::size_t>(slot)];
    }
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
        return Fail(missing);
    if (lines.size() < 5)
        return syntax(5);
    QStringList fields;
    SplitString(lines[4], u';', fields);
    if (fields.size() != header.size())
        return syntax(5);
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const int slot = columnSlot[static_cast<std::size_t>(i)];
        if (slot >= 0)
            m_units[static_cast<std::size_t>(slot)] = fields[i];
    }
    for (qsizetype n = 5; n < lines.size(); ++n) {
        const int lineNumber = static_cast<int>(n) + 1;
        SplitString(lines[n], u';', fields);
        if (fields.size() != header.size())
            return syntax(lineNumber);
        sClass record;
        record.values.fill(0.0);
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
        const int index = GetFlowClass(record.values[SLOT_VWK]);
        if (index < 0)
            continue;
        if (!m_classes[static_cast<std::size_t>(index)].empty)
            return Fail(Sprintf(u"%s, Line %d: duplicate Vwk", m_path, lineNumber));
        record.empty = false;
        m_classes[static_cast<std::size_t>(index)] = record;
    }
    m_status.clear();
    m_damaged = false;
    return true;
}
