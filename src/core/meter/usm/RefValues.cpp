// Reference values per flow class and their file.
#include "core/meter/usm/RefValues.h"

#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/DerivedValues.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/util/CommLog.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/MeterTextIds.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace {

// What the disk holds at the path: nothing, a file of the kind, or one that did not read.
enum class EOnDisk { Missing, Read, Damaged };

} // namespace

CRefValues::CRefValues(CUSM* meter) : m_meter(meter)
{
    m_path = BuildPath();
}

QString CRefValues::BuildPath() const
{
    return MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::RefValues);
}

int CRefValues::ClassOfFlow(double flow) const
{
    return GetFlowClass(m_meter->ToMetric(SLOT_VWK, flow));
}

bool CRefValues::IsMetersFile() const
{
    return OwnerOfNumber(MeterFilesOf(*m_meter), m_fileSerial) != EMeterFileOwner::Other;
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
    m_taken.set(static_cast<std::size_t>(index));
    Save();
}

double CRefValues::GetValue(int slot, double flow) const
{
    if (slot < 0 || slot >= USM_SLOT_COUNT || !IsMetersFile())
        return NO_VALUE;
    const int index = ClassOfFlow(flow);
    if (index < 0 || m_classes[static_cast<std::size_t>(index)].empty)
        return NO_VALUE;
    return m_meter->ToMeterUnit(slot, m_classes[static_cast<std::size_t>(index)].values[static_cast<std::size_t>(slot)]);
}

std::int64_t CRefValues::GetClassTime(double flow) const
{
    const int index = ClassOfFlow(flow);
    if (index < 0 || m_classes[static_cast<std::size_t>(index)].empty || !IsMetersFile())
        return 0;
    return m_classes[static_cast<std::size_t>(index)].time;
}

void CRefValues::GetUnit(QString& out, int slot) const
{
    m_meter->GetValueUnit(out, slot);
}

void CRefValues::Clear(CActPass<EAct::ReferenceReset>)
{
    for (std::size_t i = 0; i < m_classes.size(); ++i) {
        if (m_classes[i].empty)
            continue;
        // A snapshot not written yet is only dropped; one read or written goes from the file
        // where the file still holds it.
        if (m_taken.test(i))
            m_taken.reset(i);
        else
            m_emptied[i] = m_classes[i].time;
        m_classes[i].empty = true;
    }
    Save();
}

void CRefValues::Renamed(bool left)
{
    if (left) {
        Load();
        return;
    }
    m_path = BuildPath();
}

bool CRefValues::Fail(const QString& status)
{
    m_status = status;
    return false;
}

void CRefValues::TellOtherMetersFile(std::uint32_t fileSerial)
{
    // A meter whose number was never read may still turn out to be the file's own.
    const std::uint32_t serial = m_meter->GetSerialNumber();
    if (m_otherMeterTold || serial == 0)
        return;
    m_otherMeterTold = true;
    const QString text = OtherMetersFileText(MeterFilesOf(*m_meter), EMeterFile::RefValues, m_path, fileSerial);
    CommLog(m_meter->GetName(), u"%s", text);
    QueueUserMessage(m_meter->GetName(), u"%s", text);
}

void CRefValues::SerialNumberChanged()
{
    if (!IsMetersFile()) {
        TellOtherMetersFile(*m_fileSerial);
        return;
    }
    Save();
}

QString CRefValues::Exchanged(std::uint32_t previous)
{
    // What this program held and had not written yet was the exchanged unit's: it goes with
    // the unit, not into the new unit's file.
    m_classes = {};
    m_taken.reset();
    m_emptied.fill(std::nullopt);
    m_exchangedFrom = previous;
    m_keptAside.clear();
    Save();
    return m_keptAside;
}

bool CRefValues::Save()
{
    if (!m_meter->GetValueStore())
        return Fail(Sprintf(LoadLangString(IDS_CANNOT_OPEN), m_path));
    const sMeterFileWrite write = WriteMeterFile(MeterFilesOf(*m_meter), EMeterFile::RefValues, *this, m_exchangedFrom);
    if (!write.aside.isEmpty())
        m_keptAside = write.aside;
    if (write.other)
        TellOtherMetersFile(*write.other);
    if (!write.written) {
        // Told at once: a save comes when the meter's values take a new class, often with no
        // window of the meter open. The changes stay for the next save. A file of another
        // meter is told of once, where it is met.
        const QString failed = SaveFailedMessage(m_path, write.error);
        if (!write.other) {
            CommLog(m_meter->GetName(), u"%s", failed);
            QueueUserMessage(m_meter->GetName(), u"%s", failed);
        }
        return Fail(failed);
    }
    m_status.clear();
    return true;
}

bool CRefValues::HasChanges() const
{
    // Without changes a save still makes the file where there is none, and takes up what the
    // other program wrote: the disk decides, under the lock.
    return true;
}

bool CRefValues::HasOwnChanges() const
{
    return m_taken.any()
           || std::any_of(m_emptied.begin(), m_emptied.end(), [](const auto& time) { return time.has_value(); });
}

bool CRefValues::WriteInto(const QString& path, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Another measuring unit's file never gets here (WriteMeterFile).
    sRefValuesFile disk;
    EOnDisk onDisk = EOnDisk::Missing;
    const sMeterFile file = ReadMeterFile(MeterFilesOf(*m_meter), EMeterFile::RefValues);
    if (!file.refusal) {
        QString status;
        onDisk = ReadRefValuesFile(file.bytes, path, m_meter->GetValueStore(), disk, status) ? EOnDisk::Read
                                                                                             : EOnDisk::Damaged;
    } else if (file.refusal.kind == EReadRefusal::Unreadable) {
        // It may well be whole: neither kept aside nor written over.
        return fail(file.refusal.reason);
    } else if (file.refusal.kind == EReadRefusal::TooLarge) {
        onDisk = EOnDisk::Damaged;
    }
    RefClasses classes;
    if (onDisk == EOnDisk::Read) {
        classes = disk.classes;
        if (!HasOwnChanges()) {
            m_written = classes;
            return true;
        }
    } else if (onDisk == EOnDisk::Damaged) {
        // What is there is kept, never written over; the values this program read of the
        // meter's file go into the new one.
        const QString aside = KeepDamagedFile(path);
        if (aside.isEmpty())
            return fail(FileErrorText(errno != 0 ? errno : EIO));
        CommLog(m_meter->GetName(), u"%s -> %s", path, aside);
        QueueUserMessage(m_meter->GetName(), u"%s", DamagedFileMessage(path, aside));
        if (IsMetersFile())
            classes = m_classes;
    }
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (m_emptied[i] && !classes[i].empty && classes[i].time == *m_emptied[i])
            classes[i].empty = true;
        // A class the other program filled meanwhile keeps its snapshot.
        if (m_taken.test(i) && classes[i].empty)
            classes[i] = m_classes[i];
    }
    if (!SaveWholeFile(path, WriteRefValuesFile(*m_meter, classes), error))
        return false;
    m_written = classes;
    return true;
}

void CRefValues::Written()
{
    m_classes = m_written;
    m_fileSerial = m_meter->GetSerialNumber();
    m_taken.reset();
    m_emptied.fill(std::nullopt);
    m_exchangedFrom.reset();
    m_otherMeterTold = false;
}

bool CRefValues::Load()
{
    m_path = BuildPath();
    m_classes = RefClasses();
    m_taken.reset();
    m_emptied.fill(std::nullopt);
    m_fileSerial.reset();
    m_otherMeterTold = false;
    const sMeterFile file = ReadMeterFile(MeterFilesOf(*m_meter), EMeterFile::RefValues);
    if (file.owner == EMeterFileOwner::Other) {
        // Its values are not this meter's: none are held, and none are written over.
        m_fileSerial = file.number;
        TellOtherMetersFile(file.number);
        m_status.clear();
        return true;
    }
    // A file that does not load is kept aside by the next save, which reads it again.
    if (file.refusal)
        return Fail(file.refusal.kind == EReadRefusal::Missing ? Sprintf(LoadLangString(IDS_CANNOT_OPEN), m_path)
                                                               : ReadRefusalMessage(m_path, file.refusal));
    sRefValuesFile read;
    QString status;
    const bool whole = ReadRefValuesFile(file.bytes, m_path, m_meter->GetValueStore(), read, status);
    m_classes = read.classes;
    m_units = read.units;
    m_fileSerial = read.serial;
    if (!whole)
        return Fail(status);
    m_status.clear();
    return true;
}
