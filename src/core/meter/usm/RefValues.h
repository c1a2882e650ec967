#pragma once
// A meter's reference database: one snapshot of its cyclic values per flow class, taken the
// first time the meter runs in that class, kept in "<meter>.ref.csv" in the settings folder.
#include "core/meter/values/ValueSlots.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>

class CUSM;

constexpr int REF_CLASS_COUNT = 24;
// A larger reference file is refused unread: one line a class of every cyclic value takes
// the program about 100 KB at most.
constexpr qint64 REF_VALUES_FILE_MAX_BYTES = 1024 * 1024;

class CRefValues
{
public:
    struct sClass
    {
        bool empty = true;
        std::int64_t time = 0;
        std::array<double, USM_SLOT_COUNT> values{};
    };

    explicit CRefValues(CUSM* meter);

    void Update();
    double GetValue(int slot, double flow) const;
    std::int64_t GetClassTime(double flow) const;
    void GetUnit(QString& out, int slot) const;
    void Clear();
    bool Rename();
    bool Load();
    bool Save();

    QString GetFilePath() const { return m_path; }
    QString GetStatus() const { return m_status; }
    const sClass& GetClass(int index) const { return m_classes[static_cast<std::size_t>(index)]; }

private:
    QString BuildPath() const;
    int ClassOfFlow(double flow) const;
    bool Fail(const QString& status);

    QString m_path;
    CUSM* m_meter;
    std::array<sClass, REF_CLASS_COUNT> m_classes;
    std::array<QString, USM_SLOT_COUNT> m_units;
    QString m_status;
    bool m_damaged = false; // the file exists but did not load
};
