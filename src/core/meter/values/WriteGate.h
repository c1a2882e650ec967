#pragma once
// The one door every write into a meter passes just before its request is queued: the values
// grid, the workflow pages and the raw-data screen (through CValueWrites), the parameter
// writer for parameter files, the curve correction and the vector parametrisation, and the
// logs screen's archive delete. The master lets these functions alone queue a write; beside
// them only the raw-signal reader's path select writes (CMbRawPathSelect). What was checked
// when a window opened or a file was read is asked again here: the act's level (UserActs.h),
// of the user as the user list holds her now, and whether the meter holds the value as typed.
// A write that passes is kept in the write journal before it goes out, so that a program
// killed before the meter's answer leaves it for the next start to record.
#include "core/meter/catalogue/CommandWords.h"
#include "core/meter/modbus/MbResult.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/platform/PostTarget.h"
#include "core/util/UserActs.h"

#include <QString>
#include <cstddef>
#include <cstdint>

class CValuesMeter;

// The pass of an act that writes into a meter (its row's writesMeter), as the gate takes it:
// made only of that act's pass from MayAct, and used up by the one write it is handed to; like
// the act's pass, not on the heap nor as another class.
class CWritePass final
{
public:
    template<EAct A>
        requires(ActRow(A).writesMeter)
    CWritePass(CActPass<A>&&) : m_act(A)
    {
    }

    CWritePass(CWritePass&&) = default;
    // Not trivially copyable: no copy of bytes makes a pass.
    ~CWritePass() {}
    CWritePass(const CWritePass&) = delete;
    CWritePass& operator=(const CWritePass&) = delete;
    CWritePass& operator=(CWritePass&&) = delete;
    static void* operator new(std::size_t) = delete;
    static void* operator new[](std::size_t) = delete;

    EAct Act() const { return m_act; }

private:
    EAct m_act;
};

// The pass of a writing act chosen while the program runs (the parameter writer's), from
// MayAct of that act with the write's sentence; none, with the reason, when not.
std::optional<CWritePass> MayWrite(EAct act, QString* reason);

// One write of a user's value as its writer hands it over: its registers as the held-as-typed
// conversion made them of the value typed, for this meter.
struct sUserWrite
{
    CValuesMeter* meter = nullptr;
    CTypedRegisters registers;
    QString history;                          // its history line once acknowledged; empty: none
    PostHandle window = 0;                    // told with WM_APP_MODBUS_DONE and the cookie
    int cookie = 0;
};

// One command word of the catalogue's list (function code 6), such as the archive delete, as its
// act hands it over.
struct sCommandWrite
{
    CValuesMeter* meter = nullptr;
    CCommandWord word;
    std::uint8_t trace = 0; // marks the request in the communication log
    QString history;        // its history line once acknowledged
    PostHandle window = 0;  // told with WM_APP_MODBUS_DONE and the cookie
    int cookie = 0;
};

// A write on its way: its request tells whether it went out, its mark keeps it in the
// journal until its answer is recorded.
struct sSentWrite
{
    CMbRecordRef request;
    std::uint64_t journal = 0;
};

// Takes the act's pass and asks the value now (held as typed by the meter as it is now); when
// it holds, keeps the write in the journal (its line as it stands without the meter's answer)
// and queues its request. False, with the reason in the words of the write's failure, when
// not: nothing is sent and nothing kept. A value under the calibration switch that goes out
// is told to its meter (CValuesMeter::CalibrationValueWritten).
bool SendUserWrite(CWritePass pass, const sUserWrite& write, sSentWrite& sent, QString* reason);
// The same for a command word: takes the pass of the word's own act (another act's opens no
// command), keeps the write in the journal and queues it.
bool SendCommandWrite(CWritePass pass, const sCommandWrite& write, sSentWrite& sent);

// The answer to a sent write is in, or will never be heard: line goes into the meter history
// (empty: none) and the write leaves the journal.
void RecordAnswer(sSentWrite& sent, const QString& meterName, const QString& line);
