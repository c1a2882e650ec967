#pragma once
// The 137 named values of one meter, each with a ring of samples. The live value store
// fills it once a second; a recorded log fills it from a file.
#include "core/meter/values/UsmValue.h"

#include <QString>
#include <array>
#include <cstdint>

class Cusewert;
class CValuesMeter;

class CUsmValueTable
{
public:
    explicit CUsmValueTable(CValuesMeter* meter);
    ~CUsmValueTable();
    CUsmValueTable(const CUsmValueTable&) = delete;
    CUsmValueTable& operator=(const CUsmValueTable&) = delete;

    // (Re)builds every slot for the owning meter; buffers already there are kept.
    void Init(int historyDepth);

    double GetValue(int slot, int age) const;
    bool GetValueShort(int slot, std::int16_t* out, int age) const;
    void GetValueText(QString& out, int slot, int age) const;
    void FormatValue(QString& out, int slot, double value) const;
    void GetName(QString& out, int slot) const;
    const Cusewert* GetDefinition(int slot) const;
    void GetCoordinate(QString& out, int slot) const;
    void GetLabel(QString& out, int slot) const;
    void GetUnit(QString& out, int slot) const;
    void GetBaseUnit(QString& out, int slot) const;
    static int FindByName(const QString& name);
    bool IsCyclicSlot(int slot) const;
    bool IsBelowCutOff() const;
    // One path and direction of the AGC against the meter's limits (AgcSeverity).
    int CheckAgc(int path, bool up, QString* text, int direction) const;
    void SetLogSource(CUsmValueTable* log, std::int64_t position);
    CUsmValueTable* GetLogSource() const { return m_logSource; }
    // The table's own samples, also while a log is replayed through it: what the meter
    // itself said, for the windows that show the live meter during a replay.
    double GetOwnValue(int slot, int age) const;
    bool GetOwnValueShort(int slot, std::int16_t* out, int age) const;
    void GetOwnValueText(QString& out, int slot, int age) const;
    void GetOwnUnit(QString& out, int slot) const;

    // A recorded table: its value and text of a time (seconds since 1970); the newest
    // sample is the one of the newest time.
    bool HasHistory() const { return m_depth > 0; }
    double GetValueAtTime(int slot, std::int64_t time) const;
    QString GetTextAtTime(int slot, std::int64_t time) const;
    void SetNewestTime(std::int64_t time) { m_newestTime = time; }

    int GetSampleCount() const { return m_samples; }
    int GetDepth() const { return m_depth; }
    CValuesMeter* GetMeter() const { return m_meter; }
    sUsmValue& Slot(int slot) { return m_slots[static_cast<std::size_t>(slot)]; }
    const sUsmValue& Slot(int slot) const { return m_slots[static_cast<std::size_t>(slot)]; }
    // The bytes the histories take.
    std::size_t HistoryBytes() const;

    // The slot names in slot order.
    static const std::array<QString, USM_SLOT_COUNT>& SlotNames();

protected:
    CValuesMeter* m_meter;
    std::array<sUsmValue, USM_SLOT_COUNT> m_slots;
    int m_depth = 0;
    int m_samples = 0;
    CUsmValueTable* m_logSource = nullptr;
    std::int64_t m_logPosition = 0;
    std::int64_t m_newestTime = 0;

private:
    // The unit or base unit of a slot, "???" where there is none; the replayed log's where
    // it has one, unless own.
    QString UnitText(int slot, QString sUsmValue::*unit, bool own = false) const;
};
