#pragma once
// A meter's live value store: it identifies the connected device and its catalogue version,
// registers every slot's registers and takes one sample per elapsed second, deriving the
// computed values and the active errors. Runs on the user-interface thread, driven by the
// application's tick.
#include "core/meter/modbus/MbId.h"
#include "core/meter/values/ErrorTables.h"
#include "core/meter/values/OneTimeRead.h"
#include "core/meter/values/UsmValueTable.h"
#include "core/platform/PostTarget.h"

#include <array>
#include <atomic>
#include <cstdint>

class CUsmValueStore : public CUsmValueTable
{
public:
    static constexpr int MAX_CATCH_UP = 10;   // samples taken at most in one tick
    static constexpr int REG_IDENT = 10;      // device identification block
    static constexpr int REG_IDENT_COUNT = 10;
    static constexpr int REG_MAKER = 12;      // three registers with the maker's letters
    static constexpr int REG_DEVICE = 16;
    static constexpr int REG_VERSION = 200;   // catalogue version of the firmware
    static constexpr int DEVICE_METER = 1001;

    enum EState { STATE_BUILD = 0, STATE_IDENTIFY = 1, STATE_SAMPLING = 2 };

    explicit CUsmValueStore(CValuesMeter* meter);
    ~CUsmValueStore();

    void Poll();
    bool Restart();
    void Tick();
    void Sample(std::int64_t time);
    void ReadStaticValues(PostHandle window);
    // From now on the values come from the log at the replay position (none: from the own
    // histories again); the active errors and the status word follow at once, not only at
    // the next sample.
    void ReplayLog(CUsmValueTable* log, std::int64_t position);

    int NextActiveError(int* position, bool* warning, int* pathCode) const;
    bool NextActiveErrorText(int* position, QString* text, bool* warning, int* pathCode) const;
    void GetPathStatus(int path, int* errors, int* warnings) const;
    // Whether the newest error words were there: without them the path status says nothing,
    // least of all that the meter is well.
    bool IsErrorStatusKnown() const { return m_errorStatusKnown; }
    bool IsErrorActive(int code) const;

    // Derived values of the newest sample (called by Sample, in this order).
    bool ComputeTurbulence();
    void ComputePathMean();
    void ComputeLevels();
    // The active errors from the newest error words; with the link down only the failed
    // link is active. Sample decides the link from the meter; a meter fed without a
    // link (tests) says it.
    void DecodeErrorWords(bool linkUp);

    int GetState() const { return m_state; }
    bool IsNotAMeter() const { return m_notMeter; }
    // Whether the connected device was identified as the meter since the link was last
    // lost (any thread): until then nothing read of it is the meter's, whatever the link.
    bool IsMeterIdentified() const { return m_meterIdentified.load(); }
    bool IsFirstSampleTaken() const { return m_firstSample; }
    bool IsLinkFailed() const { return m_linkFailed; }
    // The meter's own link at the last sample, also while a replayed log says the link is up.
    bool IsLiveLinkFailed() const { return m_liveLinkFailed; }
    // The one-time read under way or last ended: what was asked for and what was read.
    const COneTimeRead& OneTimeRead() const { return m_oneTime; }
    std::int64_t GetLastSampleTime() const { return m_lastSampleTime; }
    CMbId& Registrations() { return m_registrations; }

private:
    void Identify();
    void RegisterIdentification();
    void RegisterValues();
    void UnregisterAll();
    // fresh: the meter answered in this second; without an answer nothing is read, so a
    // second never holds the values of an earlier one.
    void ReadSlots(bool fresh);
    void ReportOneTimeProgress();
    void DecodeErrors();
    // The active errors and the meter's status word from the newest values.
    void DecodeStatus();
    void CheckByteOrder();
    int DerivedPaths() const;

    bool m_firstSample = false;
    bool m_identified = false; // a later identification follows a lost link
    bool m_notMeter = true;
    std::atomic<bool> m_meterIdentified{false};
    PostHandle m_progressWindow = 0;
    COneTimeRead m_oneTime;
    int m_state = STATE_BUILD;
    std::uint64_t m_losses = 0; // the master's count of losses at the last identification
    CMbId m_registrations;
    int m_turbulenceWindow = 0;
    std::int64_t m_lastSampleTime = 0;
    std::array<bool, ERROR_CODE_COUNT> m_errorActive{};
    std::array<std::int32_t, USM_PATH_POSITIONS> m_pathErrors{};
    std::array<std::int32_t, USM_PATH_POSITIONS> m_pathWarnings{};
    bool m_generalError = false;
    bool m_generalWarning = false;
    bool m_linkFailed = false;
    bool m_liveLinkFailed = false;
    bool m_fresh = false;      // the meter answered in the second of the last sample
    bool m_errorStatusKnown = false;
};
