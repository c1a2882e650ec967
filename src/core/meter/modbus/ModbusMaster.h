#pragma once
// The Modbus client of one meter. Any thread queues one-shot requests with a completion
// record; registration sets (CMbId) keep register blocks in the address-sorted value list.
// The worker thread serves one request per turn and reads the registered blocks over and
// over (ModbusWorker.cpp) through its link, MbSerialLink or MbTcpLink.
#include "core/meter/modbus/MbLink.h"
#include "core/meter/modbus/MbRawPathSelect.h"
#include "core/meter/modbus/MbResult.h"
#include "core/meter/modbus/ModbusLimits.h"
#include "core/meter/modbus/ReopenPacer.h"
#include "core/meter/modbus/StopEvent.h"
#include "core/platform/PostTarget.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

class CUSM;
class CWritePass;
struct sUserWrite;
struct sCommandWrite;
struct sSentWrite;

// The connection values of the meter's settings record.
struct sMbSettings
{
    QString name;                 // the meter's name: the source of its log lines
    bool tcp = false;
    QString ipAddress;            // host name or dotted address
    int tcpPort = MB_TCP_DEFAULT_PORT;
    QString comPort;              // as the system names it: ttyUSB0 or a full path
    int baudRate = 9600;
    QString frameFormat = QStringLiteral("8N1");
    int charTimeout = MB_CHAR_TIMEOUT_DEFAULT; // ms
    std::uint8_t unit = 1;
};

struct sMbReplyCheck;

class CModbusMaster
{
public:
    struct sMbQueue
    {
        int type = 0;       // 0 write registers, 1 write one, 2 read registers, 3 read one, 4 file record
        int address = 0;    // type 4: the record number
        int count = 0;      // type 4: the record length
        int file = 0;
        CMbRecordRef completion;    // the queue's reference
        PostHandle window = 0;
        std::uint8_t trace = 0;
        std::uint8_t unit = 0;
        int cookie = 0;
    };

    struct sWert
    {
        int address = 0;
        int count = 0;
        std::uint16_t* buffer = nullptr;
        int references = 0;
        sWert* next = nullptr;
        sWert* previous = nullptr;
        bool updated = false;      // the last read of the block gave the buffer's registers
        std::uint64_t reads = 0;   // blocks stored into the buffer so far
        bool writtenSinceRead = false; // a write to these registers went out after their last read
        CModbusMaster* master = nullptr;
    };

    enum { TYPE_WRITE_REGISTERS = 0, TYPE_WRITE_REGISTER, TYPE_READ_REGISTERS, TYPE_READ_REGISTER,
           TYPE_READ_FILE_RECORD };

    explicit CModbusMaster(CUSM* meter = nullptr);
    virtual ~CModbusMaster();
    CModbusMaster(const CModbusMaster&) = delete;
    CModbusMaster& operator=(const CModbusMaster&) = delete;

    CUSM* Meter() const { return m_meter; }

    // Configured values; they take effect through ApplyConnection or Start.
    void SetSettings(const sMbSettings& settings);
    sMbSettings Settings() const;
    void SetTimeouts(const sMbTimeouts& timeouts);
    sMbTimeouts Timeouts() const;

    bool CheckSerialSettings();
    bool ApplyConnection();
    bool IsTcpReady() const;
    bool IsCommError() const { return m_commError.load(); }
    // How often the link was lost (closed, opened again, found down) or the meter left a
    // whole pass unanswered. A pass with a failure while the meter answers does not count:
    // the meter is still the one it was.
    std::uint64_t GetLosses() const { return m_losses.load(); }
    // Whether the registered data may be shown: no communication error and the device
    // is a meter (the meter object tells the latter).
    bool IsDataValid() const { return !m_commError.load() && m_deviceIsMeter.load(); }
    void SetDeviceIsMeter(bool isMeter) { m_deviceIsMeter = isMeter; }

    bool Start();
    void Stop();
    // From Start until Stop: whether the worker reads the meter.
    bool IsRunning() const { return m_running.load(); }
    // Stops the worker of every living master but the calling thread's own. Every exit
    // (ours, a library's) calls it before the statics that the workers use are destroyed,
    // so the process ends with its exit code, never in a worker.
    static void StopAllWorkers();
    void OnDeviceChange();

    // The raw-signal reader's one write: the path number into the register of RawDataSelect.
    void QueueRawPathSelect(const CMbRawPathSelect& select, sMbResult* completion);
    void QueueReadRegisters(int address, int count, sMbResult* completion, PostHandle window,
                            int cookie, std::uint8_t unit = 0, std::uint8_t trace = 0);
    void QueueReadRegister(int address, sMbResult* completion, PostHandle window, int cookie,
                           std::uint8_t unit = 0, std::uint8_t trace = 0);
    void QueueReadFileRecord(int file, int record, int length, sMbResult* completion,
                             PostHandle window, int cookie, std::uint8_t unit = 0,
                             std::uint8_t trace = 0);
    void QueueReadFileRecords(int file, int firstRecord, int n, int length,
                              sMbResult* const* completions, PostHandle window, int cookie,
                              std::uint8_t unit = 0, std::uint8_t trace = 0);
    // Takes the requests of this receiver that wait in the queue out of it: they are never
    // sent and complete nothing (no message, no event). One being served still completes.
    // Returns how many were dropped.
    int CancelQueued(PostHandle window);

    // The value list; the caller holds ValueListLock().
    std::mutex& ValueListLock() { return m_valueLock; }
    sWert* ValueListHead() const { return m_values; }
    sWert* FindOrInsertValue(int address);
    void RemoveValue(sWert* entry);

    // A number no other master of this program run has or will have: a master's address
    // may pass to the next master once it is deleted, its id never does.
    std::uint64_t Id() const { return m_id; }
    // Locks the registry of living masters and finds the one with this id (null when it
    // is gone); while the lock is held that master cannot be deleted.
    static std::unique_lock<std::mutex> LockLiving();
    static CModbusMaster* FindLiving(std::uint64_t id);

    // Writes one line of this meter to the communication log.
    void Log(const QString& text) const;
    // Ends the worker's idle pause: a block was registered and wants reading.
    void WakeWorker() { m_wake.Set(); }
    // How many passes over the value list the worker has ended so far, and a wait until it
    // has ended more than seen: a reader that waits for its registrations' data wakes once
    // the pass that read them is over, not with every block. False when the time ran out.
    std::uint64_t Passes() const;
    bool WaitForPass(std::uint64_t seen, std::chrono::microseconds timeout);
    // Whether the meter's answer to a block read arrived within the last ms milliseconds
    // (steady clock). A meter that falls silent leaves its last values in the buffers until
    // each block's own read has failed; this tells them from fresh ones.
    bool AnsweredWithin(int ms) const;
    // Whether what was last read of the registers is what the meter holds, as far as this
    // program can tell: the data are valid, the meter answered within ms, and no write to
    // any of them waits in the queue, is under way or went out since they were read.
    bool IsReadCurrent(int address, int count, int ms);
    // Whether the entry's registers are the meter's current values: the last read of its
    // block gave them, the data are valid and the meter answered within MB_FRESH_ANSWER_MS.
    // The caller holds ValueListLock().
    bool IsCurrent(const sWert& entry) const;

private:
    friend void ModbusWorkerThread(CModbusMaster* master);
    // Every other write into a meter (function codes 6 and 16) is queued by the write gate
    // alone, after its checks; the master's own tests reach them through their access struct.
    friend bool SendUserWrite(CWritePass pass, const sUserWrite& write, sSentWrite& sent, QString* reason);
    friend bool SendCommandWrite(CWritePass pass, const sCommandWrite& write, sSentWrite& sent);
    friend struct sMbWriteTestAccess;

    void QueueWriteRegisters(int address, int count, sMbResult* completion, PostHandle window,
                             int cookie, std::uint8_t unit = 0, std::uint8_t trace = 0);
    void QueueWriteRegister(int address, int count, sMbResult* completion, PostHandle window,
                            int cookie, std::uint8_t unit = 0, std::uint8_t trace = 0);

    struct sReadBlock
    {
        int start = 0;
        int count = 0;
        int resume = 0;     // where the next block of the pass starts
        std::uint8_t trace = 0;
        std::uint8_t unit = 0;
        std::uint16_t data[MB_READ_BLOCK_REGS] = {};
    };

    // The worker's walk over the value list, kept from turn to turn.
    struct sPass
    {
        sReadBlock block;       // the block of this turn; count 0 at the end of a pass
        int lastStart = 0;      // start of the last block planned
        bool failed = true;     // something failed since the pass began
        int queries = 0;        // block reads tried in this pass
        int answered = 0;       // block reads of this pass that the meter answered with data
        int registers = 0;      // registers planned in this pass
    };

    // The link as the worker left it.
    enum class ELinkState : std::uint8_t { Closed, SerialOpen, TcpConnected };

    // What the user-interface thread asks of the worker; it takes each at its next turn.
    struct sLinkRequests
    {
        std::atomic<bool> reopen{false};    // open the link anew
        std::atomic<bool> close{false};     // close the serial port: a device came or went
        std::atomic<bool> reapply{false};   // apply the changed serial settings to the open port
        std::atomic<bool> atOnce{false};    // the link is wanted anew: open it without a pause
    };

    void Enqueue(int type, int address, int count, int file, sMbResult* completion, PostHandle window,
                 int cookie, std::uint8_t unit, std::uint8_t trace);
    bool CheckQueueLimits(const sMbQueue& request) const;
    // Reports the outcome (a completion code) and gives the queue's reference back.
    static void Complete(std::unique_ptr<sMbQueue> request, int code);
    void FailAllQueued();
    // The oldest request; one taken to be served that writes is under way until EndWrite.
    std::unique_ptr<sMbQueue> TakeOldest(bool toServe = false);
    // A request served: when it wrote, what was read of its registers before is stale.
    void EndWrite(const sMbQueue& request);

    // Worker side (ModbusWorker.cpp, ModbusRequests.cpp).
    void RunWorker();
    sMbLinkContext LinkContext();
    sMbLinkTarget LinkTarget() const;
    void Turn(sPass& pass);
    // Ends a pass over the value list: the comm-error flag follows the pass.
    void EndPass(sPass& pass);
    void PlanNextBlock(sPass& pass);
    void StoreBlock(const sReadBlock& block);
    // A read of the block failed: what its entries hold is no longer the meter's.
    void FailBlock(const sReadBlock& block);
    // Calls visit(entry) for every entry planned into the block; the caller holds the lock.
    template<class Visit>
    void ForEachEntryOf(const sReadBlock& block, Visit&& visit);
    // Tells the readers waiting in WaitForPass that a pass has ended.
    void CountPass();
    // Closes a link that broke and opens it again once its pause is over.
    void Reopen(bool tcp);
    // The link is wanted anew at once (new settings, a device change): whatever the worker
    // waits for on the old link ends, and the pause that grew between its links is over.
    void WantLinkAtOnce();
    bool OpenComPort();
    bool ApplyComSettings();
    bool ConnectTcp();
    // Send and receive on the link of this turn; each frame goes to the frames' log category.
    bool Send(std::uint8_t* frame, int length, std::uint8_t trace);
    bool Receive(std::uint8_t* buffer, int size, int* length, int function);
    bool SendReadHolding(sReadBlock& block);
    bool RecvReadHolding(sReadBlock& block);
    // Serves the oldest request; false when it failed without an answer of the meter.
    bool ProcessQueued();
    // Logs the check's lines, warns of a refused value (exception 3) when warnUser is set,
    // notes a refusal, and has the link drained before the next request when the reply was
    // not the one awaited.
    void ReportReply(const QStringList& log, const sMbReplyCheck& check, bool warnUser);
    // The link or the meter was lost: the registered data are stale.
    void Lose();
    // Each receives the reply to a request it was sent, checks it and gives the completion
    // code; the reads store what they read into the completion record.
    int RecvWrite(const sMbQueue& request);
    int RecvReadOne(const sMbQueue& request);
    int RecvReadFileRecord(const sMbQueue& request);
    void CloseLinks();
    void LogLines(const QStringList& lines) const;
    void Pause(int ms);
    // The pause of a worker with nothing registered; a registration ends it.
    void IdlePause();

    CUSM* m_meter;
    const std::uint64_t m_id;
    std::atomic<bool> m_commError{true};
    std::atomic<std::uint64_t> m_losses{0};
    std::atomic<bool> m_deviceIsMeter{true};

    mutable std::mutex m_settingsLock;  // configured and active connection values
    sMbSettings m_settings;
    int m_dataBits = 8;
    int m_parity = 0;                   // 0 none, 1 odd, 2 even
    int m_stopBits = 0;                 // 0 one, 2 two
    QString m_activeIp;
    int m_activePort = 0;
    sMbTimeouts m_timeouts;
    std::atomic<std::uint8_t> m_unit{1};

    std::thread m_worker;
    std::atomic<bool> m_running{false};
    std::unique_ptr<CStopEvent> m_stopEvent;
    CWakeEvent m_wake;
    std::atomic<bool> m_tcpActive{false};     // the transport the link is to use
    sLinkRequests m_requests;
    std::atomic<ELinkState> m_linkState{ELinkState::Closed};
    std::unique_ptr<CMbLink> m_serialLink;    // worker thread only, while it runs
    std::unique_ptr<CMbLink> m_tcpLink;       // worker thread only, while it runs
    CMbLink* m_link = nullptr;                // the link of the current turn, worker only
    CMbReopenPacer m_pacer;                   // worker only
    bool m_drainBeforeSend = false;           // a reply failed: what still comes is stale
    bool m_refused = false;                   // the last reply was the meter's exception reply
    QString m_openPortName;                   // under m_settingsLock
    sMbResult m_probe;

    std::mutex m_queueLock;
    std::deque<std::unique_ptr<sMbQueue>> m_queue;
    // The registers of the write being served (under m_queueLock); count 0: none.
    struct sRange
    {
        int address = 0;
        int count = 0;
    } m_writeUnderWay;

    std::mutex m_valueLock;
    mutable std::mutex m_passLock;
    std::condition_variable m_passEnded;
    std::uint64_t m_passes = 0;         // under m_passLock
    // Steady-clock milliseconds of the last block stored; never answered: the lowest value.
    std::atomic<std::int64_t> m_lastAnswerMs{std::numeric_limits<std::int64_t>::min()};
    sWert* m_values = nullptr;
};

// The worker thread's function.
void ModbusWorkerThread(CModbusMaster* master);

// Whether an inter-character time-out in ms is allowed (50..1000).
bool IsValidCharTimeout(int ms);
