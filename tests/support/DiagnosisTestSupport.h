#pragma once
// Meters fed directly (no worker, no link) inside a stand-in main frame, for the tests of
// the diagnosis widgets, grids and screens.
#include "support/MeterTestSupport.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "gui/ui/widgets/FrameHost.h"

#include <QWidget>
#include <initializer_list>
#include <memory>

// A main frame as the windows inside it see it: a selection and a current meter.
class CTestFrame : public QWidget, public CFrameHost
{
public:
    CUSM* selection = nullptr;
    CUSM* current = nullptr;
    QWidget* form = nullptr;

    CUSM* GetFrameSelection() const override { return selection; }
    CUSM* GetFrameCurrentUsm() const override { return current; }
    QWidget* GetFrameFormWindow() const override { return form; }
    CUSM* GetFrameFormUsm() const override { return current; }
    bool IsFrameReplayingOnDashboard() const override { return false; }
};

class DiagnosisTest : public MeterTest
{
protected:
    static constexpr int VERSION = 150;
    static constexpr int DEPTH = 30;
    static constexpr std::uint32_t SERIAL = 4711;

    // A meter of the catalogue's version with empty histories: every value missing.
    std::unique_ptr<CUSM> MakeMeter(const QString& name, bool threePath = false)
    {
        auto meter = std::make_unique<CUSM>(name, SERIAL, SERIAL_CONFIRMED);
        meter->SetMatrixVersion(VERSION);
        meter->SetPathMask(threePath ? QStringLiteral("11100000") : QStringLiteral("11111100"));
        meter->GetValueStore()->Init(DEPTH);
        return meter;
    }

    // A new newest sample of one value, in a meter's store or in a recorded log.
    static void Set(CUsmValueTable& table, int slot, double value) { table.Slot(slot).Push(value); }
    static void Set(CUSM& meter, int slot, double value) { Set(*meter.GetValueStore(), slot, value); }

    // The meter's status word as its newest sample.
    static void SetStatus(CUSM& meter, std::uint16_t word) { Set(meter, SLOT_USE09STATUS, word); }

    // These error codes become the active errors (the link up); none clears them.
    static void SetErrors(CUSM& meter, std::initializer_list<int> codes)
    {
        std::array<int, ERROR_TAB_REGISTERS> words{};
        for (const int code : codes)
            words[static_cast<std::size_t>(code / 16)] |= 1 << (code % 16);
        for (int n = 0; n < ERROR_TAB_REGISTERS; ++n)
            Set(meter, SLOT_ERRORTAB0 + n, words[static_cast<std::size_t>(n)]);
        meter.GetValueStore()->DecodeErrorWords(true);
    }

    // The link to the meter has failed.
    static void FailLink(CUSM& meter) { meter.GetValueStore()->DecodeErrorWords(false); }

    // Plausible values of a six- or three-path meter in normal operation, as one new sample
    // of a meter's store or of a recorded log: no error word set.
    static void FeedNormalValues(CUsmValueTable& table)
    {
        Set(table, SLOT_VOLUMENSTROM, 1250.0);
        Set(table, SLOT_VWK, 8.2);
        Set(table, SLOT_VW, 8.2);
        Set(table, SLOT_VWUG, 0.3);
        Set(table, SLOT_CM, 402.5);
        for (int i = 0; i < USM_PATHS; ++i) {
            Set(table, SLOT_VK0 + i, 7.6 + 0.2 * i);
            Set(table, SLOT_C0 + i, 402.5 + 0.1 * i);
            Set(table, SLOT_G0 + i, 99.0);
            Set(table, SLOT_AGCUP0 + i, 43.0);
            Set(table, SLOT_AGCDOWN0 + i, 43.5);
            Set(table, SLOT_SNRUP0 + i, 39.0);
            Set(table, SLOT_SNRDOWN0 + i, 38.0);
            Set(table, SLOT_TURBULENZ0 + i, 2.0 + i);
        }
        for (int i = 0; i < USM_LEVELS; ++i) {
            Set(table, SLOT_VEZ0 + i, 8.0 + 0.1 * i);
            Set(table, SLOT_VEX0 + i, 0.1);
            Set(table, SLOT_DRALLWINKEL0 + i, 1.5);
        }
        Set(table, SLOT_PROFILFAKTOR, 1.05);
        Set(table, SLOT_SYMMETRIE, 0.98);
        Set(table, SLOT_PERFORMANCE, 97.0);
        Set(table, SLOT_USE09STATUS, 0x0001);
        for (int n = 0; n < ERROR_TAB_REGISTERS; ++n)
            Set(table, SLOT_ERRORTAB0 + n, 0);
    }

    static void FeedNormal(CUSM& meter)
    {
        FeedNormalValues(*meter.GetValueStore());
        meter.GetValueStore()->DecodeErrorWords(true);
    }
};
