/*
 * Takes requests and link changes from other threads and hands them to one worker thread. A
 * request is checked, queued in order, taken out by the worker and ended through its completion
 * record, a posted message and an event. Link changes are left as atomic flags, followed by a wake
 * through the stop event. Settings, queue, register list and the registry of living masters each
 * have their own mutex, and the methods here release the queue's and the list's before taking the
 * other. Writes are tracked from queue to register list, so that a reader can tell whether its
 * values still hold.
 */
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/StopEvent.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/LogCategories.h"
#include "core/util/textids/MeterTextIds.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

constexpr int ALLOWED_BAUD[] = {2400, 4800, 9600, 19200, 38400, 57600};

// A function-local static is built at first use, so even a master that is itself a static object
// finds the registry ready.
std::mutex& LivingLock()
{
    static std::mutex lock;
    return lock;
}

// Under LivingLock.
std::unordered_map<std::uint64_t, CModbusMaster*>& LivingMasters()
{
    static std::unordered_map<std::uint64_t, CModbusMaster*> masters;
    return masters;
}

// Ids start at 1 and are not reused. Relaxed order is enough, since only the uniqueness of the
// number matters and no other data depend on it.
std::uint64_t NextMasterId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

bool IsValidCharTimeout(int ms)
{
    return ms >= MB_CHAR_TIMEOUT_MIN && ms <= MB_CHAR_TIMEOUT_MAX;
}

CModbusMaster::CModbusMaster(CUSM* meter) : m_meter(meter), m_id(NextMasterId())
{
    m_probe.m_embedded = true;
    std::lock_guard guard(LivingLock());
    LivingMasters().emplace(m_id, this);
}

CModbusMaster::~CModbusMaster()
{
    // The worker is joined first, because it works on the members released below. Erasing under
    // the registry's lock then waits for any thread that found this master through FindLiving and
    // still holds the lock.
    Stop();
    {
        std::lock_guard guard(LivingLock());
        LivingMasters().erase(m_id);
    }
    while (m_values) {
        sWert* entry = m_values;
        m_values = entry->next;
        delete[] entry->buffer;
        delete entry;
    }
    // Requests still queued are dropped without a code, message or event; only the queue's
    // references to their records are given back.
    m_queue.clear();
}

std::unique_lock<std::mutex> CModbusMaster::LockLiving()
{
    return std::unique_lock(LivingLock());
}

// Call it with the lock from LockLiving held, and keep that lock for as long as the pointer is
// used.
CModbusMaster* CModbusMaster::FindLiving(std::uint64_t id)
{
    const auto& living = LivingMasters();
    const auto it = living.find(id);
    return it == living.end() ? nullptr : it->second;
}

void CModbusMaster::SetSettings(const sMbSettings& settings)
{
    std::lock_guard guard(m_settingsLock);
    m_settings = settings;
    // An atomic copy, so that Enqueue can fill in the default unit without the settings lock. It
    // applies to requests queued from now on, even before ApplyConnection.
    m_unit = settings.unit;
}

sMbSettings CModbusMaster::Settings() const
{
    std::lock_guard guard(m_settingsLock);
    return m_settings;
}

void CModbusMaster::SetTimeouts(const sMbTimeouts& timeouts)
{
    std::lock_guard guard(m_settingsLock);
    m_timeouts = timeouts;
}

sMbTimeouts CModbusMaster::Timeouts() const
{
    std::lock_guard guard(m_settingsLock);
    return m_timeouts;
}

// The name is copied under the lock and the lock released before any output. A caller must not
// hold m_settingsLock, which is not recursive.
void CModbusMaster::Log(const QString& text) const
{
    QString source;
    {
        std::lock_guard guard(m_settingsLock);
        source = m_settings.name;
    }
    qCInfo(lcModbus).noquote() << source << text;
    CommLogText(source, text);
}

void CModbusMaster::LogLines(const QStringList& lines) const
{
    for (const QString& line : lines)
        Log(line);
}

// Works on a copy of the settings, so that no lock is held while a message box is open. Nothing is
// changed unless baud rate, frame format and port name all pass.
bool CModbusMaster::CheckSerialSettings()
{
    const sMbSettings s = Settings();
    if (std::find(std::begin(ALLOWED_BAUD), std::end(ALLOWED_BAUD), s.baudRate) == std::end(ALLOWED_BAUD)) {
        ShowMessageBox(MB_ICONWARNING, LoadLangString(IDS_BAUD_INVALID), s.baudRate);
        return false;
    }
    int dataBits = 0, stopBits = 0;
    char parity = 0;
    const QByteArray format = s.frameFormat.toLatin1();
    // "8N1" scans as 8, 'N' and 1; fewer than three matched fields mean an invalid format.
    const bool scanned = std::sscanf(format.constData(), "%d%c%d", &dataBits, &parity, &stopBits) == 3;
    if (!scanned || (dataBits != 7 && dataBits != 8) || (stopBits != 1 && stopBits != 2)
        || (parity != 'E' && parity != 'N' && parity != 'O')) {
        ShowMessageBox(MB_ICONWARNING, LoadLangString(IDS_FRAME_INVALID), s.frameFormat);
        return false;
    }
    if (s.comPort.isEmpty())
        return false;
    std::lock_guard guard(m_settingsLock);
    m_dataBits = dataBits;
    // The link's own codes: "7E2" becomes 7 data bits, parity 2 and stop code 2, while one stop
    // bit is code 0.
    m_parity = parity == 'N' ? 0 : parity == 'O' ? 1 : 2;
    m_stopBits = stopBits == 1 ? 0 : 2;
    if (!IsValidCharTimeout(m_settings.charTimeout))
        m_settings.charTimeout = MB_CHAR_TIMEOUT_DEFAULT;
    m_tcpActive = false;
    // The port already open only needs its new parameters; a different port, or none open, needs a
    // new link.
    if (m_linkState == ELinkState::SerialOpen && m_openPortName == m_settings.comPort) {
        m_requests.reapply = true;
    } else {
        m_requests.reopen = true;
        WantLinkAtOnce();
    }
    return true;
}

// The inner block ends the settings lock before CheckSerialSettings takes it again; holding it
// across that call would deadlock.
bool CModbusMaster::ApplyConnection()
{
    {
        std::lock_guard guard(m_settingsLock);
        if (m_settings.tcp) {
            m_activeIp = m_settings.ipAddress;
            m_activePort = m_settings.tcpPort;
            m_requests.reopen = true;
            m_tcpActive = true;
            // Both requests concern only the serial port, so they are withdrawn when TCP takes
            // over.
            m_requests.close = false;
            m_requests.reapply = false;
            WantLinkAtOnce();
            return true;
        }
    }
    return CheckSerialSettings();
}

bool CModbusMaster::IsTcpReady() const
{
    bool haveAddress;
    {
        std::lock_guard guard(m_settingsLock);
        haveAddress = !m_activeIp.isEmpty();
    }
    // The probe's result is nonzero while it is pending and after a failure, so a connected socket
    // alone does not count as ready.
    return haveAddress && m_linkState == ELinkState::TcpConnected && m_probe.result == 0;
}

// Returns true when a worker already runs, and false only when the thread cannot be created.
// Rejected serial settings do not prevent the start.
bool CModbusMaster::Start()
{
    if (m_worker.joinable())
        return true;
    // No stop event exists yet, so WantLinkAtOnce only leaves its flags, which the new worker
    // finds.
    ApplyConnection();
    {
        std::lock_guard guard(m_settingsLock);
        if (!IsValidCharTimeout(m_settings.charTimeout))
            m_settings.charTimeout = MB_CHAR_TIMEOUT_DEFAULT;
    }
    // Registered at the first start, after the registry of living masters and whatever
    // the program made before its meters: exit handlers run in the reverse order of their
    // registration, interleaved with the statics' destructors.
    static std::once_flag exitHook;
    std::call_once(exitHook, [] { std::atexit(&CModbusMaster::StopAllWorkers); });
    // Both are set before the thread exists, since it may look at them at once; a failed start
    // takes them back.
    m_running = true;
    m_stopEvent = std::make_unique<CStopEvent>();
    try {
        m_worker = std::thread(ModbusWorkerThread, this);
    } catch (const std::system_error&) {
        m_running = false;
        m_stopEvent.reset();
        return false;
    }
    return true;
}

// May be called repeatedly or without a start. The flag falls before the event is set, so that a
// woken worker sees it, and the event is destroyed only after the join, because the worker may be
// waiting on it until then. The worker itself must not call this, as a thread cannot join itself.
void CModbusMaster::Stop()
{
    m_running = false;
    if (m_worker.joinable()) {
        m_stopEvent->Set();
        m_worker.join();
    }
    m_stopEvent.reset();
}

void CModbusMaster::StopAllWorkers()
{
    // Under the registry's lock no master can be deleted; the workers never take it.
    std::lock_guard guard(LivingLock());
    for (const auto& [id, master] : LivingMasters()) {
        // If the exit was begun on a worker thread, that thread is left out: it would have to join
        // itself.
        if (master->m_worker.get_id() != std::this_thread::get_id())
            master->Stop();
    }
}

void CModbusMaster::OnDeviceChange()
{
    if (!m_tcpActive) {
        m_requests.close = true;
        WantLinkAtOnce();
    }
}

void CModbusMaster::WantLinkAtOnce()
{
    m_requests.atOnce = true;
    // Told after the requests, which the worker reads once it has seen this.
    if (m_stopEvent)
        m_stopEvent->NewLink();
}

bool CModbusMaster::CheckQueueLimits(const sMbQueue& r) const
{
    int maxCount = MB_READ_BLOCK_REGS;
    if (r.type == TYPE_WRITE_REGISTERS)
        maxCount = MB_WRITE_MAX_REGS;
    else if (r.type == TYPE_READ_FILE_RECORD)
        maxCount = MB_FILE_RECORD_MAX_REGS;
    // For register requests the end of the range counts: address 65500 with 36 registers ends at
    // 65536 and passes, with 37 it fails. For a file record the address is a record number and the
    // count its length, so the two are not added.
    const bool inRange = r.count >= 1 && r.count <= maxCount && r.address >= 0
        && r.file >= 0 && r.file < MB_ADDRESS_SPACE
        && (r.type == TYPE_READ_FILE_RECORD ? r.address < MB_ADDRESS_SPACE
                                             : r.address + r.count <= MB_ADDRESS_SPACE);
    if (!inRange)
        Log(Sprintf(u"request type %d address %d count %d rejected: out of range", r.type, r.address, r.count));
    return inRange;
}

// All public and private queue calls end here. The completion record must not be null, because
// Complete writes into it. On a rejected request, that happens on the calling thread before this
// returns.
void CModbusMaster::Enqueue(int type, int address, int count, int file, sMbResult* completion,
                            PostHandle window, int cookie, std::uint8_t unit, std::uint8_t trace)
{
    auto queued = std::make_unique<sMbQueue>();
    queued->type = type;
    queued->address = address;
    queued->count = count;
    queued->file = file;
    queued->completion = CMbRecordRef::Share(completion);
    queued->window = window;
    queued->trace = trace;
    // Unit 0 stands for the configured unit, resolved now, so a later change of settings does not
    // redirect a queued request.
    queued->unit = unit != 0 ? unit : m_unit.load();
    queued->cookie = cookie;
    if (!CheckQueueLimits(*queued)) {
        // A request that can never be framed fails at once, like one the link cannot carry.
        Complete(std::move(queued), MB_DONE_FAILED);
        return;
    }
    std::lock_guard guard(m_queueLock);
    m_queue.push_back(std::move(queued));
}

void CModbusMaster::QueueWriteRegisters(int address, int count, sMbResult* completion,
                                        PostHandle window, int cookie, std::uint8_t unit,
                                        std::uint8_t trace)
{
    Enqueue(TYPE_WRITE_REGISTERS, address, count, 0, completion, window, cookie, unit, trace);
}

// The count argument is ignored; this request type always covers one register.
void CModbusMaster::QueueWriteRegister(int address, int, sMbResult* completion, PostHandle window,
                                       int cookie, std::uint8_t unit, std::uint8_t trace)
{
    Enqueue(TYPE_WRITE_REGISTER, address, 1, 0, completion, window, cookie, unit, trace);
}

void CModbusMaster::QueueRawPathSelect(const CMbRawPathSelect& select, sMbResult* completion)
{
    // Filled before queueing, since the worker may take the request at once. Window 0 means that
    // no message is posted.
    completion->data[0] = select.Value();
    Enqueue(TYPE_WRITE_REGISTERS, select.Register(), 1, 0, completion, 0, 0, 0, 0);
}

void CModbusMaster::QueueReadRegisters(int address, int count, sMbResult* completion,
                                       PostHandle window, int cookie, std::uint8_t unit,
                                       std::uint8_t trace)
{
    Enqueue(TYPE_READ_REGISTERS, address, count, 0, completion, window, cookie, unit, trace);
}

void CModbusMaster::QueueReadRegister(int address, sMbResult* completion, PostHandle window,
                                      int cookie, std::uint8_t unit, std::uint8_t trace)
{
    Enqueue(TYPE_READ_REGISTER, address, 1, 0, completion, window, cookie, unit, trace);
}

void CModbusMaster::QueueReadFileRecord(int file, int record, int length, sMbResult* completion,
                                        PostHandle window, int cookie, std::uint8_t unit,
                                        std::uint8_t trace)
{
    Enqueue(TYPE_READ_FILE_RECORD, record, length, file, completion, window, cookie, unit, trace);
}

// Queues n independent requests, each with its own completion record. The queue lock is taken anew
// for each, so requests of other threads may fall between them.
void CModbusMaster::QueueReadFileRecords(int file, int firstRecord, int n, int length,
                                         sMbResult* const* completions, PostHandle window,
                                         int cookie, std::uint8_t unit, std::uint8_t trace)
{
    for (int i = 0; i < n; ++i)
        QueueReadFileRecord(file, firstRecord + i, length, completions[i], window, cookie, unit, trace);
}

int CModbusMaster::CancelQueued(PostHandle window)
{
    if (window == 0)
        return 0; // requests without a receiver belong to nobody who could cancel them
    std::vector<std::unique_ptr<sMbQueue>> dropped; // released outside the lock
    {
        std::lock_guard guard(m_queueLock);
        // The stable partition keeps the remaining requests in the order they were queued, which
        // is the order they are served in.
        const auto kept = std::stable_partition(m_queue.begin(), m_queue.end(),
                                                [window](const std::unique_ptr<sMbQueue>& r) { return r->window != window; });
        std::move(kept, m_queue.end(), std::back_inserter(dropped));
        m_queue.erase(kept, m_queue.end());
    }
    return static_cast<int>(dropped.size());
}

// Code and result are written before the message and the event, so whoever they wake finds them in
// place. The request is owned here until the end, which keeps the record referenced while its
// event is set.
void CModbusMaster::Complete(std::unique_ptr<sMbQueue> request, int code)
{
    sMbResult* completion = request->completion.get();
    completion->code = code;
    completion->result = code == MB_DONE_OK ? 0 : 1;
    if (request->window != 0)
        CPostTarget::Post(request->window, new CAppEvent(WM_APP_MODBUS_DONE, static_cast<std::uintptr_t>(code), request->cookie));
    if (completion->event)
        completion->event->Set();
}

namespace {

bool IsWrite(int type)
{
    return type == CModbusMaster::TYPE_WRITE_REGISTERS || type == CModbusMaster::TYPE_WRITE_REGISTER;
}

// Treats both ranges as half-open: 100 with count 10 overlaps 109 but not 110. The cleared
// m_writeUnderWay, address 0 and count 0, overlaps no range with a nonnegative address.
bool Overlap(int address1, int count1, int address2, int count2)
{
    return address1 < address2 + count2 && address2 < address1 + count1;
}

} // namespace

std::unique_ptr<CModbusMaster::sMbQueue> CModbusMaster::TakeOldest(bool toServe)
{
    std::lock_guard guard(m_queueLock);
    if (m_queue.empty())
        return nullptr;
    // A change of the link is asked for before a request queued after it: while the worker
    // has not taken it, a request stays queued for the changed link, instead of going out on
    // the one it replaces (with the old settings, or ended at once by the new link's wake).
    if (toServe && (m_requests.reopen || m_requests.reapply || m_requests.close))
        return nullptr;
    std::unique_ptr<sMbQueue> request = std::move(m_queue.front());
    m_queue.pop_front();
    // Taken out of the queue and not yet marked on the registers: still a write to wait for.
    if (toServe && IsWrite(request->type))
        m_writeUnderWay = {request->address, request->count};
    return request;
}

void CModbusMaster::EndWrite(const sMbQueue& request)
{
    if (!IsWrite(request.type))
        return;
    // The registers are marked before the write stops being under way, so that a look in
    // between finds the one or the other.
    {
        std::lock_guard guard(m_valueLock);
        for (sWert* entry = m_values; entry; entry = entry->next) {
            // One shared register is enough to mark the whole entry, since freshness is kept per
            // entry and not per register.
            if (Overlap(entry->address, entry->count, request.address, request.count))
                entry->writtenSinceRead = true;
        }
    }
    std::lock_guard guard(m_queueLock);
    m_writeUnderWay = {};
}

// Looks at pending writes first and at the entries' marks second, the reverse of EndWrite, which
// marks and then clears. In the other order, a write ending between the two looks could be missed
// in both.
bool CModbusMaster::IsReadCurrent(int address, int count, int ms)
{
    if (!IsDataValid() || !AnsweredWithin(ms))
        return false;
    {
        std::lock_guard guard(m_queueLock);
        if (Overlap(m_writeUnderWay.address, m_writeUnderWay.count, address, count))
            return false;
        for (const std::unique_ptr<sMbQueue>& queued : m_queue) {
            if (IsWrite(queued->type) && Overlap(queued->address, queued->count, address, count))
                return false;
        }
    }
    std::lock_guard guard(m_valueLock);
    bool read = false;
    // The list is sorted by address, so the walk can stop at the first entry that starts beyond
    // the range.
    for (const sWert* entry = m_values; entry && entry->address < address + count; entry = entry->next) {
        if (!Overlap(entry->address, entry->count, address, count))
            continue;
        if (!entry->updated || entry->writtenSinceRead)
            return false;
        // One entry must cover the whole range. For 100 to 109, an entry at 90 with 20 registers
        // does, while entries 100 to 104 and 105 to 109 do not, even together. Every overlapping
        // entry must still be up to date.
        read = read || (entry->address <= address && entry->address + entry->count >= address + count);
    }
    return read;
}

void CModbusMaster::FailAllQueued()
{
    // Runs with the queue lock released, as TakeOldest holds it only while taking. Taken without
    // toServe, requests are ended even when a link change is pending.
    while (std::unique_ptr<sMbQueue> request = TakeOldest())
        Complete(std::move(request), MB_DONE_FAILED);
}

// Keeps one entry per address, in ascending order. An existing entry comes back with its count and
// buffer unchanged; a new one has count 0 and no buffer until the caller sets them.
CModbusMaster::sWert* CModbusMaster::FindOrInsertValue(int address)
{
    sWert* before = m_values;
    sWert* last = nullptr;
    while (before && before->address < address) {
        last = before;
        before = before->next;
    }
    if (before && before->address == address)
        return before;
    auto* entry = new sWert;
    entry->address = address;
    entry->master = this;
    entry->next = before;
    entry->previous = last;
    if (before)
        before->previous = entry;
    if (last)
        last->next = entry;
    else
        m_values = entry;
    return entry;
}

// Unlinks and deletes the entry only; its register buffer is not released here, unlike in the
// destructor.
void CModbusMaster::RemoveValue(sWert* entry)
{
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        m_values = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    delete entry;
}

bool CModbusMaster::IsCurrent(const sWert& entry) const
{
    return entry.updated && IsDataValid() && AnsweredWithin(MB_FRESH_ANSWER_MS);
}

bool CModbusMaster::AnsweredWithin(int ms) const
{
    const std::int64_t last = m_lastAnswerMs.load();
    // The lowest value means no answer yet and is tested first, because subtracting it would
    // overflow. With ms 1000 and an answer at 5000, the result is true until 6000 and false from
    // 6001.
    return last != std::numeric_limits<std::int64_t>::min() && MbNowMs() - last <= ms;
}
