#pragma once
// The Modbus slave of the simulated meter, apart from any transport: registers per unit,
// the PDU of function codes 3, 6, 16 and 20, and the switchable faults that the
// transports apply to their frames.
#include "SimLogbooks.h"
#include "SimMeterState.h"
#include "SimRawSignals.h"
#include "SimRegisterMap.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// A meter answers a few milliseconds after a request; a test or benchmark that needs the
// answer at once sets 0. Waiting replies keep the reading program idle instead of spinning.
constexpr int SIM_DEFAULT_REPLY_MS = 5;

struct sSimFaults
{
    int delayMs = 0;        // every reply waits this long instead of the reply time
    bool noReply = false;   // requests are swallowed
    bool badCrc = false;    // RTU replies carry a wrong CRC
    int exception = 0;      // every request is answered with this exception code
    bool partial = false;   // only the first half of each reply is sent
    bool echo = false;      // RTU: the request comes back before the reply (2-wire converter)
    bool wrongUnit = false; // replies name another unit
    bool trailing = false;  // replies carry two bytes of garbage at the end
    // Function 20 only, counted from the switch on: the k-th request is answered with
    // exception failFileCode, once; the k-th request is answered with the reply to the
    // request before it, once (a reply that comes late belongs to an earlier request).
    int failFileAt = 0;
    int failFileCode = 4;
    int staleAt = 0;
};

class CSimSlave
{
public:
    CSimSlave(const CSimRegisterMap& map, const std::vector<int>& units);

    bool Serves(int unit) const { return m_units.count(unit) != 0; }
    std::vector<int> Units() const;
    // Encodes the live values at t seconds since start, then the meters' state over them.
    void Tick(double t);
    // The meters' state; ApplyState shows a change at once instead of at the next tick.
    CSimMeterState& State() { return m_state; }
    void ApplyState();
    // Answers one request PDU (function code first) of a unit this slave serves.
    QByteArray Process(int unit, const QByteArray& pdu);

    std::uint16_t Get(int unit, int address) const;
    void Set(int unit, int address, std::uint16_t value);

    sSimFaults faults;
    int replyMs = SIM_DEFAULT_REPLY_MS; // the meter's own reply time, kept by "clear"
    // How long the next reply waits: the delay fault where one is set, else the reply time.
    int ReplyWaitMs() const { return faults.delayMs > 0 ? faults.delayMs : replyMs; }
    long long requests = 0; // requests answered since the start
    long long fileRequests = 0; // of them, function 20
    // The logbooks when the map holds them, else none.
    CSimLogbooks* Logbooks() const { return m_logbooks.get(); }
    long long writesMultiple = 0; // function-code-16 requests among them

private:
    struct sUnit
    {
        std::vector<std::uint16_t> regs = std::vector<std::uint16_t>(65536, 0);
        std::vector<bool> written = std::vector<bool>(65536, false);
    };

    static QByteArray Exception(int function, int code);
    QByteArray ReadHolding(sUnit& u, const std::uint8_t* p, int n);
    QByteArray WriteSingle(sUnit& u, const std::uint8_t* p, int n);
    QByteArray WriteMultiple(sUnit& u, const std::uint8_t* p, int n);
    QByteArray FileRecordReply(int unit, const std::uint8_t* p, int n);
    QByteArray ReadFileRecord(int unit, const std::uint8_t* p, int n);
    bool FileWords(int unit, int file, int record, int length, std::vector<std::uint16_t>& words) const;
    QByteArray DeleteArchive(const std::uint8_t* p, int n);
    void Write(sUnit& u, int address, std::uint16_t value);

    const CSimRegisterMap& m_map;
    CSimMeterState m_state;
    double m_lastTick = 0;
    std::map<int, sUnit> m_units;
    std::unique_ptr<CSimLogbooks> m_logbooks;
    QByteArray m_lastFileReply;
    std::unique_ptr<CSimRawSignals> m_raw; // when the map serves raw-signal records
};

// The contents of register i of a file: a pattern that tells file and offset apart.
std::uint16_t SimFileRegister(int file, int index);
