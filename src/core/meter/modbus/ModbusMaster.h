#pragma once
// The Modbus client of one meter. Any thread queues one-shot requests with a completion
// record; registration sets (CMbId) keep register blocks in the address-sorted value list.
// The worker thread serves one request per turn and reads the registered blocks over and
// over (ModbusWorker.cpp); the links are MbSerialLink and MbTcpLink.
#include "core/meter/modbus/MbResult.h"
#include "core/meter/modbus/ModbusLimits.h"
#include "core/platform/PostTarget.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class CUSM;
class CStopEvent;
class CMbSerialLink;
class CMbTcpLink;

// The connection values of the meter's settings record.
struct sMbSettings
{
    QString name;                 // the meter's name: the source of its log lines
    bool tcp = false;
    QString ipAddress;            // host name or dotted address
    int tcpPort = 502;
    QString comPort;              // as the system names it: ttyUSB0 or a full path
    int baudRate = 9600;
    QString frameFormat = QStringLiteral("8N1");
    int charTimeout = MB_CHAR_TIMEOUT_DEFAULT; // ms
    std::uint8_t unit = 1;
};

// Waits of the links; tests shorten them.
struct sMbTimeouts
{
    int serialReadTotal = 1000; // ms for one serial read
    int serialWriteTotal = 100;
    int tcpSendReceive = 2000;
    int sendFailurePause = 500;
};

class CModbusMaster
{
public:
    struct sMbQueue
    {
        int type = 0;       // 0 write registers, 1 write one, 2 read registers, 3 read one, 4 file record
        int address = 0;    // type 4: the record number
        int count = 0;      // type 4: the record length
        int file = 0;
        sMbResult* completion = nullptr;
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
        bool updated = false;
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
    // Whether the registered data may be shown: no communication error and the device
    // is a meter (the meter object tells the latter).
    bool IsDataValid() const { return !m_commError.load() && m_deviceIsMeter.load(); }
    void SetDeviceIsMeter(bool isMeter) { m_deviceIsMeter = isMeter; }

    bool Start();
    void Stop();
    void OnDeviceChange();

    void QueueWriteRegisters(int address, int count, sMbResult* completion, PostHandle window,
                             int cookie, std::uint8_t unit = 0, std::uint8_t trace = 0);
    void QueueWriteRegister(int address, int count, sMbResult* completion, PostHandle window,
                            int cookie, std::uint8_t unit = 0, std::uint8_t trace = 0);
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

    // Masters alive, in order of creation (registration sets release only into these).
    static bool IsAlive(const CModbusMaster* master);

    // Writes one line of this meter to the communication log.
    void Log(const QString& text) const;

private:
    friend class CMbSerialLink;
    friend class CMbTcpLink;
    friend void ModbusWorkerThread(CModbusMaster* master);

    struct sReadBlock
    {
        int start = 0;
        int count = 0;
        int resume = 0;     // where the next block of the pass starts
        std::uint8_t trace = 0;
        std::uint8_t unit = 0;
        std::uint16_t data[MB_READ_BLOCK_REGS] = {};
    };

    void Enqueue(const sMbQueue& request);
    bool CheckQueueLimits(const sMbQueue& request) const;
    void Complete(sMbQueue* request, int wParam, bool ok);
    void FailAllQueued();
    sMbQueue* TakeOldest();

    // Worker side (ModbusWorker.cpp, ModbusRequests.cpp).
    void RunWorker();
    void Turn(sReadBlock& block, int& lastStart, bool& passFailed, int& queries, int& registers);
    void PlanNextBlock(sReadBlock& block, int& lastStart);
    void StoreBlock(const sReadBlock& block);
    bool OpenComPort();
    bool ApplyComSettings();
    bool ConnectTcp();
    bool Send(std::uint8_t* frame, int length, std::uint8_t trace);
    bool Receive(std::uint8_t* buffer, int size, int* length, int function);
    bool SendReadHolding(sReadBlock& block);
    bool RecvReadHolding(sReadBlock& block);
    bool ProcessQueued();
    // Writes the checks' log lines; exception 3 also reaches the user when warnUser is set.
    void ReportReply(const QStringList& log, int exception, bool warnUser);
    void RecvWriteMultiple(sMbQueue* request, bool& served);
    void RecvWriteSingle(sMbQueue* request, bool& served);
    void RecvReadOne(sMbQueue* request, bool& served);
    void RecvReadFileRecord(sMbQueue* request, bool& served);
    void CloseLinks();
    void LogLines(const QStringList& lines) const;
    void Pause(int ms);

    CUSM* m_meter;
    std::atomic<bool> m_commError{true};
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
    std::atomic<bool> m_reopenRequest{false};
    std::atomic<bool> m_running{false};
    std::unique_ptr<CStopEvent> m_stopEvent;
    std::atomic<bool> m_tcpActive{false};
    std::atomic<bool> m_closeRequest{false};
    std::atomic<bool> m_settingsChanged{false};
    std::atomic<bool> m_connected{false};
    std::unique_ptr<CMbSerialLink> m_serial;  // worker thread only
    std::unique_ptr<CMbTcpLink> m_tcp;        // worker thread only
    bool m_linkTcp = false;                   // the link of the current turn, worker only
    std::atomic<bool> m_serialOpen{false};
    QString m_openPortName;                   // under m_settingsLock
    sMbResult m_probe;

    std::mutex m_queueLock;
    std::deque<sMbQueue*> m_queue;

    std::mutex m_valueLock;
    sWert* m_values = nullptr;
};

// The worker thread's function.
void ModbusWorkerThread(CModbusMaster* master);

// Whether an inter-character time-out in ms is allowed (50..1000).
bool IsValidCharTimeout(int ms);
