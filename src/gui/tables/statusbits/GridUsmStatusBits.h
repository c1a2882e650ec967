#pragma once
// The grid of the status-bit window: one status word of a meter bit by bit, 16 rows with
// the bit's number, one value cell per path (or one for a word that is not per path) and
// the bit's name. Once a second each cell takes the bit's state as its colour and counts
// the seconds it has been seen set.
#include "core/meter/catalogue/BitNames.h"
#include "core/meter/modbus/MbId.h"
#include "gui/ui/grid/SparkGrid.h"

#include <QBasicTimer>
#include <array>

class CUSM;

class CGridUsmStatusBits : public CSparkGrid
{
    Q_OBJECT
public:
    static constexpr int REFRESH_MS = 1000;

    explicit CGridUsmStatusBits(QWidget* parent = nullptr);

    // Shows the word of the meter (null entry: an empty grid); nothing when both are shown
    // already. Counters start at 0.
    void Show(CUSM* meter, const sBitNameEntry* entry);
    // Drops the meter: the grid empties and reads nothing more.
    void Clear();
    CUSM* GetMeter() const { return m_meter; }
    const CBitNames* GetShownSet() const { return m_shown ? m_entry.set : nullptr; }
    int GetValueColumns() const { return m_columns; }
    int GetCounter(int bit, int column) const;
    // Reads the word once and counts (the timer does it once a second).
    void Refresh();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    bool IsPerPath() const { return m_entry.set && m_entry.set->pathPosition >= 0; }
    bool IsColumnRead(int column) const;
    void SetTexts();
    void ApplyWidths();

    CUSM* m_meter = nullptr;
    sBitNameEntry m_entry;
    bool m_shown = false;
    std::array<std::array<int, kBitSetPaths>, kStatusBits> m_counters{};
    int m_columns = 0;
    CMbId m_registrations;
    QBasicTimer m_timer;
};
