#pragma once
// A meter's reference database: one snapshot of its cyclic values per flow class, taken the
// first time the meter runs in that class, kept in "<meter>.ref.csv" in the settings folder.
//
// Meters of the same name on two sites meet that file, and two programs may run one each.
// The file carries the serial number of the measuring unit whose values it holds: a file of
// another measuring unit is neither used as this meter's nor written over (MeterFiles.h), and
// the user hears of it once. A save is one of the shared file (core/util/SharedFile.h): under the file's
// lock it reads the file as the disk holds it and puts in only this program's changes, the
// classes it took and those it emptied, so that the other program's snapshots stay.
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/RefValuesFile.h"
#include "core/util/SharedFile.h"
#include "core/util/UserActs.h"

#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

class CUSM;

class CRefValues : private CSharedFileChanges
{
public:
    using sClass = sRefClass;

    explicit CRefValues(CUSM* meter);

    void Update();
    // Nothing (-1e22, 0) while the values held are not this meter's.
    double GetValue(int slot, double flow) const;
    std::int64_t GetClassTime(double flow) const;
    void GetUnit(QString& out, int slot) const;
    // The reference reset: takes the act's pass.
    void Clear(CActPass<EAct::ReferenceReset> pass);
    // The meter has a new name (RenameMeterFiles, core/meter/usm/MeterFiles.h): its file moved
    // to it, and what this program holds of it goes on; or the file of the old name stayed
    // there (left: another meter's, or the rename was refused), and the file of the new name
    // is read.
    void Renamed(bool left);
    // Reads the file of the meter's current name; what this program had not written yet of
    // another file is dropped.
    bool Load();
    bool Save();
    // The meter's serial number changed from previous: a file of this meter under that number
    // goes on as this meter's, and is saved with the new one.
    void SerialNumberChanged(std::uint32_t previous);

    // Whether the values held are this meter's: no file was read, or the one read (or last
    // written) carries the meter's serial number.
    bool IsMetersFile() const;
    // The serial number of the file the values held came from, when one was read.
    std::optional<std::uint32_t> GetFileSerialNumber() const { return m_fileSerial; }

    QString GetFilePath() const { return m_path; }
    QString GetStatus() const { return m_status; }
    const sClass& GetClass(int index) const { return m_classes[static_cast<std::size_t>(index)]; }

private:
    // The meter drops the snapshots of a measuring unit the user said was replaced.
    friend class CUSM;
    void ClearAll();

    QString BuildPath() const;
    // Whose the file is to be: the meter's, or a file of the number it had before it was
    // renumbered and not written since.
    sMeterFilesOf FilesOf() const;
    int ClassOfFlow(double flow) const;
    bool Fail(const QString& status);
    // Tells the user, once while it lasts, that the file is another measuring unit's.
    void TellOtherMetersFile(std::uint32_t fileSerial);

    bool HasOwnChanges() const;
    bool HasChanges() const override;
    bool WriteInto(const QString& path, QString* error) override;
    void Written() override;

    QString m_path;
    CUSM* m_meter;
    RefClasses m_classes;
    std::array<QString, USM_SLOT_COUNT> m_units;
    QString m_status;
    std::optional<std::uint32_t> m_fileSerial;
    // This program's changes since it last read or wrote the file: classes taken, and classes
    // emptied with the time of the snapshot they held.
    std::bitset<REF_CLASS_COUNT> m_taken;
    std::array<std::optional<std::int64_t>, REF_CLASS_COUNT> m_emptied;
    // The serial number under which the file is this meter's until the next save.
    std::optional<std::uint32_t> m_renumberedFrom;
    // What the save under way wrote.
    RefClasses m_written;
    bool m_otherMeterTold = false;
};
