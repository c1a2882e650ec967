#include "core/meter/dde/DDEServer.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/usm/UsmInterfaces.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/StringUtils.h"
#include "core/util/textids/MeterTextIds.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int ADVISE_INTERVAL_MS = 1000;
constexpr int PROBE_MS = 200;
constexpr int MAX_LINE_BYTES = 1024;   // three fields of at most 256 characters fit easily
const QString TOPIC = QStringLiteral("value");

QString& NameStore()
{
    static QString name = QStringLiteral("quorval");
    return name;
}

} // namespace

void CDDEServer::SetServerName(const QString& name)
{
    NameStore() = name;
}

QString CDDEServer::ServerName()
{
    return NameStore();
}

QString CDDEServer::ServerPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + ServerName();
}

// Whether the entry's meter is still one of the application's: the same object, not a
// later meter that took its address.
bool CDDEServer::IsMeterAlive(const cWert& entry)
{
    const CUsmHost* host = UsmHost();
    if (!host)
        return false;
    const auto& meters = host->GetMeters();
    return std::find(meters.begin(), meters.end(), entry.meter) != meters.end()
           && entry.meter->GetMaster()->Id() == entry.masterId;
}

CDDEServer::CDDEServer() = default;

CDDEServer::~CDDEServer()
{
    Stop();
}

int CDDEServer::Start(QString* why)
{
    if (m_server)
        return 0;
    const QString path = ServerPath();
    // A socket that another running program answers on stays its own; one left behind by a
    // program that ended abnormally refuses the connection, and is taken over. Anything else
    // under the name is no server's: it stays as it is, and the server does not start.
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            if (why)
                *why = Sprintf(LoadLangString(IDS_VALUE_SERVER_NAME_TAKEN), path);
            return 1;
        }
        QLocalSocket probe;
        probe.connectToServer(path);
        // A server that does not answer in time is a running program's too.
        if (probe.waitForConnected(PROBE_MS) || probe.error() == QLocalSocket::SocketTimeoutError)
            return 1;
        if (probe.error() == QLocalSocket::ConnectionRefusedError) {
            unlink(QFile::encodeName(path).constData());
        } else if (probe.error() != QLocalSocket::ServerNotFoundError) {
            if (why)
                *why = probe.errorString();
            return 1;
        }
    }
    auto* server = new QLocalServer(this);
    // Only programs of the same user may read the meters' values.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        if (why)
            *why = server->errorString();
        delete server;
        return 1;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &CDDEServer::OnNewConnection);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CDDEServer::OnTimer);
    m_timer->start(ADVISE_INTERVAL_MS);
    m_clock.start();
    return 0;
}

void CDDEServer::Stop()
{
    delete m_timer;
    m_timer = nullptr;
    for (QLocalSocket* socket : std::as_const(m_conversations)) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_conversations.clear();
    m_lastTaken.clear();
    m_lineStarts.clear();
    delete m_server;
    m_server = nullptr;
    m_advises.clear();
    m_index.clear();
}

CDDEServer::Entries::iterator CDDEServer::Erase(Entries::iterator it)
{
    m_index.remove(Key(it->conversation, it->item));
    return m_advises.erase(it);
}

void CDDEServer::DropMeter(const CUSM* meter)
{
    for (auto it = m_advises.begin(); it != m_advises.end();)
        it = it->meter == meter ? Erase(it) : std::next(it);
}

void CDDEServer::DropStaleEntries()
{
    for (auto it = m_advises.begin(); it != m_advises.end();)
        it = Renew(*it) ? std::next(it) : Erase(it);
}

CUSM* CDDEServer::FindMeter(const QStringList& parts)
{
    const CUsmHost* host = UsmHost();
    if (!host)
        return nullptr;
    const auto& meters = host->GetMeters();
    if (parts.size() == 2)
        return meters.empty() ? nullptr : meters.front();
    const QString& choice = parts[2];
    if (choice.startsWith(u'#')) {
        bool isNumber = false;
        const int index = choice.mid(1).toInt(&isNumber);
        if (isNumber)
            return index >= 0 && index < static_cast<int>(meters.size()) ? meters[static_cast<size_t>(index)] : nullptr;
    }
    for (CUSM* meter : meters) {
        if (meter->GetName() == choice)
            return meter;
    }
    return nullptr;
}

std::optional<CDDEServer::sTarget> CDDEServer::Resolve(const QString& item)
{
    QStringList parts;
    const int n = SplitString(item, u':', parts);
    if (n != 2 && n != 3)
        return std::nullopt;
    CUSM* meter = FindMeter(parts);
    if (!meter)
        return std::nullopt;
    if (parts[1].size() != 1)
        return std::nullopt;
    const QChar kind = parts[1][0].toUpper();
    if (kind != u'K' && kind != u'N' && kind != u'W' && kind != u'E')
        return std::nullopt;
    const CUSMWerte* version = meter->GetUsmWerte();
    if (!version)
        return std::nullopt;
    const auto found = std::find_if(version->begin(), version->end(), [&](const Cusewert* def) {
        return def->macro.compare(parts[0], Qt::CaseInsensitive) == 0;
    });
    if (found == version->end())
        return std::nullopt;
    return sTarget{parts, meter, version, *found, kind};
}

void CDDEServer::Bind(cWert& entry, const sTarget& target)
{
    entry.parts = target.parts;
    entry.meter = target.meter;
    entry.masterId = target.meter->GetMaster()->Id();
    entry.version = target.version;
    entry.definition = target.definition;
    entry.kind = target.kind;
    // The new blocks are held before the old ones go: a block both read stays read.
    auto registers = std::make_unique<CMbId>();
    CMbRegisterSet set(*registers, target.meter->GetMaster());
    target.definition->Register(target.meter, &set);
    entry.registers = std::move(registers);
}

bool CDDEServer::Renew(cWert& entry)
{
    // A name or position found at the advise may stand for another meter now (renamed,
    // moved, replaced by an import): the meter is looked up again as the item names it now.
    if (!IsMeterAlive(entry) || FindMeter(entry.parts) != entry.meter)
        return false;
    // A version's definitions stay as they were loaded; one the meter was identified as
    // since may lack the value or define it otherwise.
    if (entry.meter->GetUsmWerte() == entry.version)
        return true;
    const std::optional<sTarget> target = Resolve(entry.item);
    if (!target || target->meter != entry.meter)
        return false;
    Bind(entry, *target);
    return true;
}

bool CDDEServer::AddAdvise(const QString& item, Conversation conversation)
{
    const std::optional<sTarget> target = Resolve(item);
    if (!target)
        return false;
    if (m_index.contains(Key(conversation, item)))
        return true;
    cWert& entry = m_advises.emplace_back();
    m_index.insert(Key(conversation, item), std::prev(m_advises.end()));
    entry.item = item;
    entry.conversation = conversation;
    Bind(entry, *target);
    return true;
}

void CDDEServer::RemoveAdvise(const QString& item, Conversation conversation)
{
    if (!item.isEmpty()) {
        if (const auto found = m_index.constFind(Key(conversation, item)); found != m_index.constEnd())
            Erase(found.value());
        return;
    }
    for (auto it = m_advises.begin(); it != m_advises.end();)
        it = it->conversation == conversation ? Erase(it) : std::next(it);
}

QString CDDEServer::EntryText(const cWert& entry)
{
    const CMbRegisterSet set(*entry.registers, entry.meter->GetMaster());
    if (entry.kind == u'E')
        return entry.definition->GetUnit(entry.meter, &set);
    if (entry.kind == u'K')
        return entry.definition->GetCoordinate();
    if (entry.kind == u'N')
        return entry.definition->GetDisplayText(entry.meter);
    // A number takes the language's decimal point, as on the screen: the desktop's
    // locale is no rule of the program.
    QString text;
    Cusewert::ReadText(entry.definition, text, entry.meter, &set, nullptr, false);
    return text;
}

QString CDDEServer::GetItemText(const QString& item, Conversation conversation)
{
    const auto found = m_index.constFind(Key(conversation, item));
    if (found == m_index.constEnd())
        return item + QStringLiteral(" not found");
    const Entries::iterator entry = found.value();
    if (!Renew(*entry)) {
        Erase(entry);
        return item + QStringLiteral(" not found");
    }
    return EntryText(*entry);
}

void CDDEServer::OnTimer()
{
    DropStaleEntries();
    // The lines first, then the sending, one write per client. A slow meter's value goes
    // out again once it was read again; a value that is not the meter's current one (its
    // block's last read failed, the meter fell silent or the link is down) is told every
    // pass, so that a client sees "???" as soon as the screens do, rather than the last
    // number. A client still behind on earlier passes gets its news at a later one.
    const QSet<Conversation> behind = ClientsBehind();
    QHash<Conversation, QByteArray> due;
    for (const cWert& entry : m_advises) {
        if (behind.contains(entry.conversation))
            continue;
        if (!entry.registers->IsCurrent() || entry.registers->TakeFreshData())
            due[entry.conversation] += QStringLiteral("ADV\t%1\t%2\n").arg(entry.item, EntryText(entry)).toUtf8();
    }
    for (auto it = due.cbegin(); it != due.cend(); ++it) {
        QLocalSocket* socket = m_conversations.value(it.key());
        if (socket && socket->state() == QLocalSocket::ConnectedState)
            socket->write(it.value());
    }
}

void CDDEServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const Conversation conversation = m_nextConversation++;
        m_conversations.insert(conversation, socket);
        socket->setProperty("conversation", QVariant::fromValue<qulonglong>(conversation));
        // Requests beyond this wait in the system until their answers could go out: the
        // client's send waits, and our memory does not grow with what it sends.
        socket->setReadBufferSize(MAX_PENDING_BYTES);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // Requests that waited for the client to read its answers go on.
        m_lastTaken.insert(socket, m_clock.elapsed());
        connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] {
            m_lastTaken.insert(socket, m_clock.elapsed());
            OnReadyRead(socket);
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { OnDisconnected(socket); });
    }
}

void CDDEServer::OnReadyRead(QLocalSocket* socket)
{
    // The flush of a full client's output reports the bytes it wrote, which comes back here
    // in the middle of a line.
    if (socket->state() != QLocalSocket::ConnectedState || m_answering.contains(socket))
        return;
    m_answering.insert(socket);
    AnswerRequests(socket);
    m_answering.remove(socket);
}

void CDDEServer::AnswerRequests(QLocalSocket* socket)
{
    const Conversation conversation = socket->property("conversation").toULongLong();
    while (socket->canReadLine()) {
        // A burst of requests is answered as the client reads: its answers may run past what
        // a pass lets it leave unread. One that stops reading is dropped by the pass.
        if (!HasRoom(socket))
            return;
        QByteArray& start = m_lineStarts[socket];
        const QByteArray line = start + socket->readLine(MAX_LINE_BYTES + 1);
        start.clear();
        if (line.size() > MAX_LINE_BYTES + 1 || !line.endsWith('\n')) {
            socket->abort(); // a line without end: not a client of ours
            return;
        }
        socket->write(Answer(QString::fromUtf8(line.chopped(1)), conversation));
    }
    // The socket reads no further once its buffer is full, until the buffer was emptied: the
    // start of a line is kept here.
    QByteArray& start = m_lineStarts[socket];
    start += socket->readAll();
    if (start.size() > MAX_LINE_BYTES)
        socket->abort();
}

void CDDEServer::OnDisconnected(QLocalSocket* socket)
{
    const Conversation conversation = socket->property("conversation").toULongLong();
    RemoveAdvise(QString(), conversation);
    m_conversations.remove(conversation);
    m_lastTaken.remove(socket);
    m_lineStarts.remove(socket);
    socket->deleteLater();
}

QByteArray CDDEServer::Answer(const QString& line, Conversation conversation)
{
    const QStringList fields = line.split(u'\t');
    if (fields.size() != 3)
        return "NACK\n";
    const QString& command = fields[0];
    const QString& item = fields[2];
    QString answer;
    if (command == QLatin1String("ADVISE")) {
        AddAdvise(item, conversation);
        answer = QStringLiteral("ACK\tADVISE\t") + item;
    } else if (command == QLatin1String("UNADVISE")) {
        RemoveAdvise(item, conversation);
        answer = QStringLiteral("ACK\tUNADVISE\t") + item;
    } else if (command == QLatin1String("REQUEST")) {
        if (fields[1].compare(TOPIC, Qt::CaseInsensitive) == 0)
            answer = QStringLiteral("DATA\t%1\t%2").arg(item, GetItemText(item, conversation));
        else
            answer = QStringLiteral("NODATA\t") + item;
    } else {
        return "NACK\n";
    }
    return answer.toUtf8() + '\n';
}

QSet<CDDEServer::Conversation> CDDEServer::ClientsBehind()
{
    // The system takes a client's output only as the client reads it. One that took none
    // for a while stopped reading and is dropped: its disconnect ends its advises. One that
    // reads more slowly than the passes come, or whose lines a busy window had no time to
    // write, is given no more until it is less than this far behind, which bounds what it
    // leaves unread.
    QSet<Conversation> behind;
    const auto conversations = m_conversations; // a dropped client leaves the list
    for (auto it = conversations.cbegin(); it != conversations.cend(); ++it) {
        QLocalSocket* socket = it.value();
        if (socket->state() != QLocalSocket::ConnectedState)
            continue;
        if (!HasRoom(socket) && m_clock.elapsed() - m_lastTaken.value(socket) > MAX_STALL_MS)
            socket->abort();
        else if (socket->bytesToWrite() > MAX_BEHIND_BYTES)
            behind.insert(it.key());
    }
    return behind;
}

bool CDDEServer::HasRoom(QLocalSocket* socket)
{
    // Only what the client has not taken counts: what still waits for the event loop to
    // hand it to the system goes first.
    if (socket->bytesToWrite() > MAX_PENDING_BYTES)
        socket->flush();
    return socket->bytesToWrite() <= MAX_PENDING_BYTES;
}
