#pragma once
// Live meter values for other programs on this machine: a local socket server (name
// "quorval") with the one topic "value". A client advises items and requests their current
// texts; once a second it is sent each advised item whose value was read again, and each
// item whose value is not the meter's current one (it then reads "???"). The protocol is
// described in the README ("Value server").
#include "core/meter/modbus/MbId.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <utility>

class CUSM;
class CUSMWerte;
class Cusewert;
class QLocalServer;
class QLocalSocket;
class QTimer;

class CDDEServer : public QObject
{
public:
    using Conversation = std::uint64_t;

    struct cWert
    {
        QString item;                  // as the client sent it
        QStringList parts;             // its fields
        Conversation conversation = 0;
        // The meter's catalogue version the definition was taken from.
        const CUSMWerte* version = nullptr;
        const Cusewert* definition = nullptr;
        CUSM* meter = nullptr;
        std::uint64_t masterId = 0;    // tells this meter from a later one at its address
        QChar kind;                    // K, N, W or E
        // The entry's own registrations: it is due when its own blocks were read again,
        // whatever other entries wait for. They go with it.
        std::unique_ptr<CMbId> registers;
    };

    CDDEServer();
    ~CDDEServer() override;
    CDDEServer(const CDDEServer&) = delete;
    CDDEServer& operator=(const CDDEServer&) = delete;

    // Listens; 0, or 1 when the name cannot be taken: another running program serves on it
    // (nothing to tell), or why, in the program's language, when given.
    int Start(QString* why = nullptr);
    void Stop();

    bool AddAdvise(const QString& item, Conversation conversation);
    // An empty item removes every entry of the conversation.
    void RemoveAdvise(const QString& item, Conversation conversation);
    // An item whose text names another meter now than at its advise, or a value the meter's
    // catalogue version no longer has, is no longer advised: it reads "not found".
    QString GetItemText(const QString& item, Conversation conversation);
    // Drops the entries of a meter that is about to be removed from the site.
    void DropMeter(const CUSM* meter);

    // The advise pass of the timer: sends each advised item whose own value was read again
    // since it was last sent, and each item whose value is not the meter's current one.
    void OnTimer();

    // The server name; tests take names of their own.
    static void SetServerName(const QString& name);
    static QString ServerName();
    // Where clients connect: the name in the user's runtime folder, which no other user
    // can enter.
    static QString ServerPath();
    // Output a client may leave unread before its requests wait until it reads, and the
    // requests read ahead of their answers; a client that a pass finds with more than this
    // unread and nothing taken for MAX_STALL_MS is dropped (a pass writes all of a client's
    // lines at once, however long they are).
    static constexpr qint64 MAX_PENDING_BYTES = 1 << 20;
    static constexpr qint64 MAX_STALL_MS = 5000;
    // Output a client that reads, more slowly than the passes come, may leave unread before
    // passes skip it; what it leaves unread stays below this and one pass.
    static constexpr qint64 MAX_BEHIND_BYTES = 8 * MAX_PENDING_BYTES;

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void AnswerRequests(QLocalSocket* socket);
    void OnDisconnected(QLocalSocket* socket);
    QByteArray Answer(const QString& line, Conversation conversation);
    using Entries = std::list<cWert>;
    using Key = std::pair<Conversation, QString>;

    // What an item names now: its meter, that meter's catalogue version and the value's
    // definition in it.
    struct sTarget
    {
        QStringList parts;
        CUSM* meter;
        const CUSMWerte* version;
        const Cusewert* definition;
        QChar kind;
    };
    static std::optional<sTarget> Resolve(const QString& item);
    static CUSM* FindMeter(const QStringList& parts);
    static bool IsMeterAlive(const cWert& entry);
    // Binds the entry to the target and registers its value's blocks.
    static void Bind(cWert& entry, const sTarget& target);
    // Whether the entry's item still names its meter and the meter's version has the value;
    // the definition is taken again when the meter was identified as another version.
    static bool Renew(cWert& entry);
    // The current text of an entry by its kind.
    static QString EntryText(const cWert& entry);
    // Takes the entry off the list and the index.
    Entries::iterator Erase(Entries::iterator it);
    // Forgets the entries of meters that left the site and of items that name another meter
    // or value now.
    void DropStaleEntries();
    // Drops the clients that stopped reading and returns those too far behind to be given
    // this pass's lines.
    QSet<Conversation> ClientsBehind();
    // Whether the client has taken enough of its output to be given more answers.
    static bool HasRoom(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QTimer* m_timer = nullptr;
    Entries m_advises;
    // Each entry by its conversation and item: a pass and a request find their entry at
    // once, however many items the clients advised.
    QHash<Key, Entries::iterator> m_index;
    QHash<Conversation, QLocalSocket*> m_conversations;
    // Clients whose requests are being answered.
    QSet<QLocalSocket*> m_answering;
    // When each client last took some of its output, on m_clock.
    QHash<QLocalSocket*, qint64> m_lastTaken;
    QElapsedTimer m_clock;
    // The start of each client's next request, read while the rest had not come.
    QHash<QLocalSocket*, QByteArray> m_lineStarts;
    Conversation m_nextConversation = 1;
};
