// The value server through a local-socket client: items, requests, advises and their
// registrations on three meters of one simulator.
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/dde/DDEServer.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "ValueServerClient.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/NotAFile.h"
#include "support/OwnCatalogueVersion.h"
#include "support/QtPrinters.h"
#include "support/ScopedCLocale.h"
#include "support/TestLanguages.h"
#include "support/TestWait.h"
#include "support/TimeBound.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

const QString MAP = QStringLiteral(QV_VALUES_FIXTURES "/usm150.map");

class DDEServerTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        CDDEServer::SetServerName(QStringLiteral("quorval-test-%1").arg(QCoreApplication::applicationPid()));
        ASSERT_TRUE(m_sim.Start({"--map", MAP, "--tcp", "0"}));
        AddMeters();
        ASSERT_EQ(m_server.Start(), 0);
        ASSERT_TRUE(m_client.Connect());
    }

    void TearDown() override
    {
        m_server.Stop();
        RemoveMeters();
        MeterTest::TearDown();
    }

    // The site's three meters, of one simulator.
    void AddMeters()
    {
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        for (const char* name : {"M1", "Station A", "M3"})
            theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, name, 0, 0, false);
    }

    static void RemoveMeters()
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
    }

    static const Cusewert* Definition(CUSM* meter, const QString& macro)
    {
        return meter->GetUsmWerte()->FindByMacro(macro);
    }

    // References of the master's value-list entry at the value's register (0: none).
    static int References(CUSM* meter, const QString& macro)
    {
        return ReferencesAt(meter, Definition(meter, macro)->GetRegister(meter));
    }

    static int ReferencesAt(CUSM* meter, int address)
    {
        std::lock_guard guard(meter->GetMaster()->ValueListLock());
        for (auto* e = meter->GetMaster()->ValueListHead(); e; e = e->next) {
            if (e->address == address)
                return e->references;
        }
        return 0;
    }

    CSimPeer m_sim;
    CDDEServer m_server;
    CValueServerClient m_client;
};

TEST_F(DDEServerTest, RequestsAnswerOnlyAdvisedItemsOnTheValueTopic)
{
    EXPECT_EQ(m_client.Ask("REQUEST\tvalue\tVolumenStrom:W"), "DATA\tVolumenStrom:W\tVolumenStrom:W not found");
    EXPECT_EQ(m_client.Ask("ADVISE\tvalue\tVolumenStrom:W"), "ACK\tADVISE\tVolumenStrom:W");
    EXPECT_EQ(m_client.Ask("REQUEST\tother\tVolumenStrom:W"), "NODATA\tVolumenStrom:W");
    EXPECT_EQ(m_client.Ask("HELLO"), "NACK");
    // Items the server cannot resolve are acknowledged all the same but hold no entry.
    for (const QString item : {"VolumenStrom:W:#5", "VolumenStrom:X", "VolumenStrom:WW", "Unbekannt:W",
                               "VolumenStrom:W:Nobody", "VolumenStrom", "VolumenStrom:W:#1:x"}) {
        EXPECT_EQ(m_client.Ask("ADVISE\tvalue\t" + item), "ACK\tADVISE\t" + item);
        EXPECT_EQ(m_client.Ask("REQUEST\tvalue\t" + item), "DATA\t" + item + "\t" + item + " not found");
    }
}

TEST_F(DDEServerTest, KindsAndMeterChoices)
{
    CUSM* stationA = theApp.GetMeters()[1];
    const Cusewert* flow = Definition(stationA, "VolumenStrom");
    const struct { QString item; QString text; } cases[] = {
        {"volumenstrom:k", flow->GetCoordinate()},
        {"VolumenStrom:N:Station A", flow->GetDisplayText(stationA)},
        {"VolumenStrom : e : #1", "m3/h"},
    };
    for (const auto& c : cases) {
        m_client.Ask("ADVISE\tvalue\t" + c.item);
        // The unit follows the meter's unit selector, which reads "???" until it was read.
        const QString expected = "DATA\t" + c.item + "\t" + c.text;
        QString answer;
        EXPECT_TRUE(WaitUntil([&] {
            answer = m_client.Ask("REQUEST\tvalue\t" + c.item);
            return answer == expected;
        })) << answer.toStdString();
    }
    EXPECT_FALSE(flow->GetCoordinate().isEmpty());
}

TEST_F(DDEServerTest, ValueReadsUnknownUntilFreshThenIsAdvisedEverySecond)
{
    // A meter that never answers has no data for the value.
    sUsmSettings unreachable;
    unreachable.ipAddress = "127.0.0.1";
    unreachable.tcpPort = FreeTcpPort();
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), unreachable, "Dead", 0, 0, false);
    m_client.Ask("ADVISE\tvalue\tVolumenStrom:W:Dead");
    EXPECT_EQ(m_client.Ask("REQUEST\tvalue\tVolumenStrom:W:Dead"), "DATA\tVolumenStrom:W:Dead\t???");
    m_client.Ask("UNADVISE\tvalue\tVolumenStrom:W:Dead");

    CUSM* m1 = theApp.GetMeters()[0];
    m_client.Ask("ADVISE\tvalue\tVolumenStrom:W");
    QString text;
    ASSERT_TRUE(WaitUntil([&] {
        text = m_server.GetItemText("VolumenStrom:W", 1);
        return text != "???";
    }));
    EXPECT_TRUE(text.startsWith("1250")) << text.toStdString();
    EXPECT_EQ(References(m1, "VolumenStrom"), 1);
    m_server.OnTimer();
    EXPECT_EQ(m_client.NextLine(), "ADV\tVolumenStrom:W\t" + text);
}

// A number reads as on the screen, with the language's decimal point: a desktop whose C
// library writes a decimal comma changes neither language's.
TEST_F(DDEServerTest, ANumberTakesTheLanguagesDecimalPointWhateverTheDesktopWrites)
{
    const CScopedCLocale desktop(DECIMAL_COMMA_LOCALE);
    QV_REQUIRE_C_LOCALE(desktop, DECIMAL_COMMA_LOCALE);
    const int before = AppCore()->GetLanguage();
    m_client.Ask("ADVISE\tvalue\tVolumenStrom:W");
    for (const auto& [language, shown] : {std::pair{LANG_EN, "1250."}, std::pair{LANG_DE, "1250,"}}) {
        SelectTestLanguage(language);
        QString text;
        EXPECT_TRUE(WaitUntil([&] {
            text = m_server.GetItemText("VolumenStrom:W", 1);
            return text != "???";
        }));
        EXPECT_TRUE(text.startsWith(shown)) << text.toStdString();
    }
    AppCore()->SetLanguage(before);
}

TEST_F(DDEServerTest, SameItemTwiceIsOneEntryAndDisconnectLeavesNothing)
{
    CUSM* m1 = theApp.GetMeters()[0];
    m_client.Ask("ADVISE\tvalue\tVolumenStrom:W");
    m_client.Ask("ADVISE\tvalue\tVolumenStrom:W");
    m_client.Ask("ADVISE\tvalue\tvolumenstrom:w");
    EXPECT_EQ(References(m1, "VolumenStrom"), 2);
    EXPECT_EQ(m_client.Ask("UNADVISE\tvalue\tVolumenStrom:W"), "ACK\tUNADVISE\tVolumenStrom:W");
    EXPECT_EQ(m_client.Ask("REQUEST\tvalue\tVolumenStrom:W"), "DATA\tVolumenStrom:W\tVolumenStrom:W not found");
    EXPECT_EQ(References(m1, "VolumenStrom"), 1);

    // Another client's entries are its own.
    CValueServerClient other;
    ASSERT_TRUE(other.Connect());
    other.Ask("ADVISE\tvalue\tVolumenStrom:E");
    EXPECT_EQ(m_client.Ask("REQUEST\tvalue\tVolumenStrom:E"), "DATA\tVolumenStrom:E\tVolumenStrom:E not found");
    EXPECT_EQ(References(m1, "VolumenStrom"), 2);

    m_client.m_socket.disconnectFromServer();
    other.m_socket.disconnectFromServer();
    EXPECT_TRUE(WaitUntil([&] { return References(m1, "VolumenStrom") == 0; }));
}

// An advised item stands for what its text names now. A meter renamed or moved from the
// item's name or position, or identified as a catalogue version without the value, ends the
// advise as a removed meter's ends: the passes send nothing more of it, a request answers "not
// found" and its registers are no longer read for it. A version that defines the value
// otherwise is read as that version defines it.
TEST_F(DDEServerTest, AnAdvisedItemStandsForWhatItsTextNamesNow)
{
    const struct
    {
        const char* what;
        const char* item;
        const char* meter; // the meter the item names at the advise
        std::function<void(CUSM* meter, COwnCatalogueVersion& version)> change;
        std::function<QString(CUSM* meter)> after; // what a request answers then; empty: "not found"
    } cases[] = {
        {"renamed", "VolumenStrom:W:M3", "M3", [](CUSM* meter, COwnCatalogueVersion&) { meter->SetName("M4"); }, {}},
        {"moved from its position", "VolumenStrom:W:#1", "Station A",
         [](CUSM*, COwnCatalogueVersion&) { theApp.MoveUsm(ExpertPass<EAct::SiteMeters>(), 1, 2); }, {}},
        {"first no more", "VolumenStrom:N", "M1",
         [](CUSM*, COwnCatalogueVersion&) { theApp.MoveUsm(ExpertPass<EAct::SiteMeters>(), 0, 2); }, {}},
        {"a version without the value", "VolumenStrom:W:Station A", "Station A",
         [](CUSM*, COwnCatalogueVersion& version) {
             version.Drop("VolumenStrom");
             version.Enter();
         },
         {}},
        {"a version that defines the value otherwise", "VolumenStrom:K:M3", "M3",
         [](CUSM*, COwnCatalogueVersion& version) {
             version.Change("VolumenStrom", [](Cusewert& def) { def.coordNumber += 1; });
             version.Enter();
         },
         [](CUSM* meter) { return Definition(meter, "VolumenStrom")->GetCoordinate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CUSM* meter = theApp.FindUsm(c.meter);
        ASSERT_NE(meter, nullptr);
        // Nothing polls the value stores here: no identification changes the version but the case's.
        ASSERT_NE(meter->GetUsmWerte(), nullptr);
        const int address = Definition(meter, "VolumenStrom")->GetRegister(meter);
        const QString before = Definition(meter, "VolumenStrom")->GetCoordinate();
        const QString item = c.item;
        m_client.Ask("ADVISE\tvalue\t" + item);
        ASSERT_EQ(ReferencesAt(meter, address), 1);
        {
            COwnCatalogueVersion version(*MeterCatalogue(), meter);
            c.change(meter, version);
            m_client.advised.clear();
            m_server.OnTimer();
            const QString answer = m_client.Ask("REQUEST\tvalue\t" + item);
            if (c.after) {
                const QString expected = c.after(meter);
                EXPECT_NE(expected, before);
                EXPECT_EQ(answer, "DATA\t" + item + "\t" + expected);
                // Its registers are the new definition's.
                EXPECT_EQ(References(meter, "VolumenStrom"), 1);
            } else {
                EXPECT_EQ(answer, "DATA\t" + item + "\t" + item + " not found");
                EXPECT_TRUE(m_client.advised.isEmpty()) << m_client.advised.join(u'|').toStdString();
                EXPECT_EQ(ReferencesAt(meter, address), 0);
            }
            m_client.Ask("UNADVISE\tvalue\t" + item);
        }
        // The site as it was, for the next case.
        RemoveMeters();
        AddMeters();
    }
}

// The advise lines a client got while the condition was awaited, with their arrival times.
struct sAdvised
{
    QString text;
    qint64 ms;
};

bool CollectAdvises(std::vector<std::pair<CValueServerClient*, std::vector<sAdvised>*>> clients,
                    const std::function<bool()>& enough)
{
    QElapsedTimer clock;
    clock.start();
    return WaitUntil([&] {
        for (auto& [client, lines] : clients) {
            while (client->m_socket.canReadLine()) {
                const QString line = QString::fromUtf8(client->m_socket.readLine().chopped(1));
                if (line.startsWith(QLatin1String("ADV\t")))
                    lines->push_back({line.section(u'\t', 2), clock.elapsed()});
            }
        }
        return enough();
    });
}

qint64 LongestGap(const std::vector<sAdvised>& lines)
{
    qint64 gap = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        gap = std::max(gap, lines[i].ms - lines[i - 1].ms);
    return gap;
}

TEST_F(DDEServerTest, EachItemIsAdvisedOnItsOwnAndAnUnreachableMetersAsUnknown)
{
    sUsmSettings unreachable;
    unreachable.ipAddress = "127.0.0.1";
    unreachable.tcpPort = FreeTcpPort();
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), unreachable, "Dead", 0, 0, false);
    CValueServerClient other;
    ASSERT_TRUE(other.Connect());
    ASSERT_EQ(m_client.Ask("ADVISE\tvalue\tVolumenStrom:W"), "ACK\tADVISE\tVolumenStrom:W");
    ASSERT_EQ(other.Ask("ADVISE\tvalue\tVolumenStrom:W:Dead"), "ACK\tADVISE\tVolumenStrom:W:Dead");
    // The live meter's client is not held up by the other client's dead meter, and that
    // client learns that its value is unknown.
    std::vector<sAdvised> live, dead;
    ASSERT_TRUE(CollectAdvises({{&m_client, &live}, {&other, &dead}}, [&] {
        return live.size() >= 5 && dead.size() >= 3;
    })) << live.size() << " live, " << dead.size() << " unknown";
    for (const sAdvised& line : live)
        EXPECT_TRUE(line.text.startsWith("1250")) << line.text.toStdString();
    for (const sAdvised& line : dead)
        EXPECT_EQ(line.text, "???");
    // The server's pace is one pass a second; a loaded machine may stretch it.
    std::cout << "value server: live item advised " << live.size() << " times, first after " << live.front().ms
              << " ms, longest gap " << LongestGap(live) << " ms; unknown item advised " << dead.size()
              << " times, first after " << dead.front().ms << " ms, longest gap " << LongestGap(dead) << " ms\n";
    EXPECT_LT(LongestGap(live), TimeBoundMs(4000));
    EXPECT_LT(LongestGap(dead), TimeBoundMs(4000));
}

TEST_F(DDEServerTest, AMeterThatStopsAnsweringIsAdvisedAsUnknownUntilItAnswersAgain)
{
    m_client.Ask("ADVISE\tvalue\tVolumenStrom:W");
    std::vector<sAdvised> lines;
    const auto last = [&] { return lines.empty() ? QString() : lines.back().text; };
    ASSERT_TRUE(CollectAdvises({{&m_client, &lines}}, [&] { return last().startsWith("1250"); }));
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    QElapsedTimer outage;
    outage.start();
    ASSERT_TRUE(CollectAdvises({{&m_client, &lines}}, [&] { return last() == "???"; }));
    const qint64 unknownAfter = outage.elapsed();
    // While it stays silent, "???" comes every second, as a request answers.
    lines.clear();
    ASSERT_TRUE(CollectAdvises({{&m_client, &lines}}, [&] { return lines.size() >= 3; }));
    for (const sAdvised& line : lines)
        EXPECT_EQ(line.text, "???");
    EXPECT_EQ(m_client.Ask("REQUEST\tvalue\tVolumenStrom:W"), "DATA\tVolumenStrom:W\t???");
    ASSERT_EQ(m_sim.Command("noreply off"), "ok");
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(CollectAdvises({{&m_client, &lines}}, [&] { return last().startsWith("1250"); }));
    std::cout << "value server: \"???\" advised " << unknownAfter << " ms after the meter fell silent, the value again "
              << back.elapsed() << " ms after it answered again\n";
}

TEST_F(DDEServerTest, AClientThatStopsReadingIsDropped)
{
    CValueServerClient idle;
    ASSERT_TRUE(idle.Connect());
    idle.Ask("ADVISE\tvalue\tVolumenStrom:W");
    // Requests pile up answers the client never reads (its socket takes no more than this).
    idle.m_socket.setReadBufferSize(1024);
    const QByteArray request = "REQUEST\tvalue\tVolumenStrom:W\n";
    qint64 written = 0;
    EXPECT_TRUE(WaitUntil([&] {
        if (written < 8 * CDDEServer::MAX_PENDING_BYTES && idle.m_socket.bytesToWrite() < 65536) {
            idle.m_socket.write(request.repeated(1000));
            written += 1000 * request.size();
        }
        return idle.m_socket.state() == QLocalSocket::UnconnectedState;
    }));
    // The other client is served as before.
    EXPECT_EQ(m_client.Ask("REQUEST\tother\tX:W"), "NODATA\tX:W");
}

// A burst of requests whose answers run past what a pass lets a client leave unread is
// answered as the client reads, not ended: the client was dropped at the first answer
// beyond the limit.
// Connects the client and sends it requests for items that are not found, whose answers are
// long: about 2 MB of them for 1 MB of requests. The client reads none until ReadAnswers.
bool SendBurst(CValueServerClient& burst, int requests)
{
    if (!burst.Connect())
        return false;
    burst.m_socket.setReadBufferSize(1024);
    burst.m_socket.write(("REQUEST\tvalue\t" + QByteArray(240, 'x') + "\n").repeated(requests));
    return true;
}

// Reads the client's answers until all came or it was dropped, and says how many came.
int ReadAnswers(CValueServerClient& burst, int requests)
{
    burst.m_socket.setReadBufferSize(0);
    int answers = 0;
    WaitUntil([&] {
        while (burst.m_socket.canReadLine())
            answers += burst.m_socket.readLine().startsWith("DATA\t");
        return answers == requests || burst.m_socket.state() != QLocalSocket::ConnectedState;
    });
    return answers;
}

TEST_F(DDEServerTest, ABurstOfRequestsIsAnsweredAsTheClientReads)
{
    CValueServerClient burst;
    constexpr int REQUESTS = 4000;
    ASSERT_TRUE(SendBurst(burst, REQUESTS));
    ASSERT_TRUE(WaitUntil([&] {
        return burst.m_socket.bytesToWrite() == 0 || burst.m_socket.state() != QLocalSocket::ConnectedState;
    }));
    EXPECT_EQ(ReadAnswers(burst, REQUESTS), REQUESTS);
    EXPECT_EQ(burst.m_socket.state(), QLocalSocket::ConnectedState);
}

// The server's end of a conversation.
QLocalSocket* ServerSocket(CDDEServer& server, CDDEServer::Conversation conversation)
{
    for (QLocalSocket* socket : server.findChildren<QLocalSocket*>()) {
        if (socket->property("conversation").toULongLong() == conversation)
            return socket;
    }
    return nullptr;
}

// Requests that come while the client's answers wait for it to read (a pass's lines came
// first, or the client reads only once it has sent all) are read no further ahead than the
// answers may wait, and answered as it reads: the client is not dropped for them.
TEST_F(DDEServerTest, RequestsSentWhileTheAnswersWaitAreAnsweredAsTheClientReads)
{
    CValueServerClient burst;
    // About 2 MB of requests for 4 MB of answers.
    constexpr int REQUESTS = 8000;
    ASSERT_TRUE(SendBurst(burst, REQUESTS));
    QPointer<QLocalSocket> server;
    ASSERT_TRUE(WaitUntil([&] { return (server = ServerSocket(m_server, 2)) != nullptr; }));
    // The answers run past what may wait and the server holds as many requests as it reads ahead.
    EXPECT_TRUE(WaitUntil([&] {
        return !server || burst.m_socket.state() != QLocalSocket::ConnectedState
               || (server->bytesToWrite() > CDDEServer::MAX_PENDING_BYTES
                   && server->bytesAvailable() >= CDDEServer::MAX_PENDING_BYTES);
    }));
    ASSERT_TRUE(server) << "the client was dropped while its answers waited";
    EXPECT_LE(server->bytesAvailable(), CDDEServer::MAX_PENDING_BYTES);
    EXPECT_EQ(ReadAnswers(burst, REQUESTS), REQUESTS);
    EXPECT_EQ(burst.m_socket.state(), QLocalSocket::ConnectedState);
}

TEST_F(DDEServerTest, ItemsOfARemovedMeterAreDroppedEvenWhenAnotherTakesItsPlace)
{
    sUsmSettings settings;
    settings.ipAddress = "127.0.0.1";
    settings.tcpPort = m_sim.Port();
    CUSM* gone = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "Gone", 0, 0, false);
    m_client.Ask("ADVISE\tvalue\tVolumenStrom:W:Gone");
    EXPECT_EQ(References(gone, "VolumenStrom"), 1);
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), gone);
    // The next meter usually gets the removed one's memory.
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "Gone", 0, 0, false);
    EXPECT_EQ(m_client.Ask("REQUEST\tvalue\tVolumenStrom:W:Gone"),
              "DATA\tVolumenStrom:W:Gone\tVolumenStrom:W:Gone not found");
    m_server.OnTimer();
    m_server.Stop(); // must not release the removed meter's registration a second time

    // A meter the application drops with the server's help leaves no registration behind.
    ASSERT_EQ(m_server.Start(), 0);
    CValueServerClient client;
    ASSERT_TRUE(client.Connect());
    CUSM* m3 = theApp.GetMeters()[2];
    client.Ask("ADVISE\tvalue\tVolumenStrom:W:M3");
    EXPECT_EQ(References(m3, "VolumenStrom"), 1);
    m_server.DropMeter(m3);
    EXPECT_EQ(References(m3, "VolumenStrom"), 0);
}

TEST_F(DDEServerTest, TheSocketLiesInTheUsersRuntimeFolder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_TRUE(CDDEServer::ServerPath().startsWith(runtime + '/')) << CDDEServer::ServerPath().toStdString();
    EXPECT_TRUE(QFileInfo::exists(CDDEServer::ServerPath()));
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + '/' + CDDEServer::ServerName()));
    EXPECT_EQ(QFileInfo(runtime).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), 0);
}

TEST_F(DDEServerTest, SecondServerDoesNotTakeARunningName)
{
    CDDEServer second;
    QString why;
    EXPECT_EQ(second.Start(&why), 1);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(m_client.Ask("REQUEST\tvalue\tX:W"), "DATA\tX:W\tX:W not found");
}

// A name taken by what is no server's socket (a folder, a file, a pipe, a link): the server
// does not start, says why, and leaves it as it is. A socket that no program answers on, as a
// program that ended abnormally leaves it, is taken over.
TEST_F(DDEServerTest, ANameTakenByWhatIsNoSocketIsToldAndLeftAsItIs)
{
    CDDEServer::SetServerName(CDDEServer::ServerName() + "-taken");
    const QString path = CDDEServer::ServerPath();
    const QByteArray name = QFile::encodeName(path);
    const struct
    {
        const char* what;
        std::optional<eNotAFile> kind;
        mode_t mode;
    } cases[] = {{"a folder", eNotAFile::Folder, S_IFDIR},
                 {"a pipe", eNotAFile::Fifo, S_IFIFO},
                 {"a link", eNotAFile::DevZeroLink, S_IFLNK},
                 {"a file", std::nullopt, S_IFREG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind) {
            ASSERT_TRUE(MakeNotAFile(*c.kind, path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
        }
        CDDEServer server;
        QString why;
        EXPECT_EQ(server.Start(&why), 1);
        EXPECT_EQ(why, Sprintf(LoadLangString(IDS_VALUE_SERVER_NAME_TAKEN), path));
        struct stat there {};
        ASSERT_EQ(lstat(name.constData(), &there), 0);
        EXPECT_EQ(there.st_mode & S_IFMT, c.mode);
        ASSERT_TRUE(QFile::remove(path) || QDir().rmdir(path));
    }
    const int left = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(left, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(left);
    CDDEServer server;
    QString why;
    EXPECT_EQ(server.Start(&why), 0) << why.toStdString();
    QLocalSocket client;
    client.connectToServer(path);
    EXPECT_TRUE(client.waitForConnected(TEST_WAIT_MS));
    server.Stop();
}

// The processor time of one advise pass: the time the thread waited for a busy machine does
// not count.
double PassNs(CDDEServer& server)
{
    const auto threadNs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    };
    const double start = threadNs();
    server.OnTimer();
    return threadNs() - start;
}

TEST_F(DDEServerTest, TheAdvisePassGrowsInProportionToTheAdvisedItems)
{
    sUsmSettings unreachable;
    unreachable.ipAddress = "127.0.0.1";
    unreachable.tcpPort = FreeTcpPort();
    theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), unreachable, "Far", 0, 0, false);
    // One item in many conversations (numbers no client has), long enough that finding its
    // entry by comparing texts would show; its meter has no data, so every entry is due in
    // every pass. Two servers that no client reaches hold the few and the many entries.
    const QString item = "VolumenStrom" + QString(200, u' ') + ":W:Far";
    constexpr CDDEServer::Conversation FIRST = 1000000;
    constexpr int FEW = 1250, MANY = 32 * FEW;
    CDDEServer few, many;
    for (int i = 0; i < MANY; ++i) {
        const auto conversation = FIRST + static_cast<CDDEServer::Conversation>(i);
        ASSERT_TRUE(many.AddAdvise(item, conversation));
        if (i < FEW) {
            ASSERT_TRUE(few.AddAdvise(item, conversation));
        }
    }
    // 32 times the items: 32 times the work, up to ten times that again where the entries
    // outgrow the processor's caches and other programs share them. A pass that looked each
    // due item up among all the items takes a thousand times as long, in every pass.
    constexpr double BOUND = 320;
    // The fastest of alternating passes, until they keep to the bound: a busy machine slows
    // the large pass more than the small one, for a while, but not for forty rounds.
    double fewNs = std::numeric_limits<double>::max(), manyNs = fewNs;
    QElapsedTimer waited;
    waited.start();
    for (int round = 0; round < 40 && !(round >= 5 && manyNs / fewNs < BOUND) && waited.elapsed() < TEST_WAIT_MS;
         ++round) {
        fewNs = std::min(fewNs, PassNs(few));
        manyNs = std::min(manyNs, PassNs(many));
    }
    std::cout << "value server: a pass over " << FEW << " items took " << fewNs / 1e6 << " ms, over " << MANY
              << " items " << manyNs / 1e6 << " ms\n";
    EXPECT_LT(manyNs / fewNs, BOUND);
}

// A client on its own thread that advises its items and reads everything the server sends,
// as fast as it comes or at most bytesPerSecond.
class CReadingClient
{
public:
    CReadingClient(const QString& path, const QStringList& items, long long bytesPerSecond = 0)
        : m_bytesPerSecond(bytesPerSecond)
    {
        for (const QString& item : items)
            m_out += "ADVISE\tvalue\t" + item.toUtf8() + '\n';
        m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        std::copy_n(name.constData(), std::min<std::size_t>(name.size(), sizeof address.sun_path - 1), address.sun_path);
        m_connected = m_socket >= 0 && connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (m_connected) {
            fcntl(m_socket, F_SETFL, O_NONBLOCK);
            m_thread = std::thread([this] { Run(); });
        }
    }
    ~CReadingClient()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            close(m_socket);
    }

    bool Connected() const { return m_connected; }
    bool Dropped() const { return m_dropped; }
    long long Advised() const { return m_advised; }
    // The longest advise line it read, with its end.
    long long LongestLine() const { return m_longestLine; }

private:
    void Run()
    {
        QByteArray partial;
        qsizetype sent = 0;
        const auto start = std::chrono::steady_clock::now();
        long long taken = 0;
        while (!m_stop) {
            if (m_bytesPerSecond > 0) {
                // Keeps to its rate: reads only what the time since its start allows.
                const auto allowed = std::chrono::steady_clock::now() - start;
                if (taken > std::chrono::duration<double>(allowed).count() * m_bytesPerSecond) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
            }
            pollfd p{m_socket, static_cast<short>(POLLIN | (sent < m_out.size() ? POLLOUT : 0)), 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            if (p.revents & POLLOUT) {
                const ssize_t n = send(m_socket, m_out.constData() + sent, static_cast<size_t>(m_out.size() - sent), MSG_NOSIGNAL);
                if (n > 0)
                    sent += n;
            }
            char bytes[65536];
            const ssize_t n = read(m_socket, bytes, m_bytesPerSecond > 0 ? 16384 : sizeof bytes);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                m_dropped = true;
                return;
            }
            if (n < 0)
                continue;
            taken += n;
            partial.append(bytes, n);
            qsizetype start = 0;
            for (qsizetype end; (end = partial.indexOf('\n', start)) >= 0; start = end + 1) {
                if (partial.mid(start, 4) == "ADV\t") {
                    ++m_advised;
                    m_longestLine = std::max<long long>(m_longestLine, end + 1 - start);
                }
            }
            partial.remove(0, start);
        }
    }

    QByteArray m_out;
    const long long m_bytesPerSecond;
    int m_socket = -1;
    bool m_connected = false;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_dropped{false};
    std::atomic<long long> m_advised{0};
    std::atomic<long long> m_longestLine{0};
};

// Twelve thousand items that differ in their spacing, kind and meter choice: about 1.8 MB of
// advise lines a pass.
QStringList ManyItems()
{
    QStringList items;
    for (int pad = 0; items.size() < 12000; ++pad) {
        for (const char* kind : {"K", "N", "W", "E", "k", "n", "w", "e"}) {
            for (const char* meter : {"#0", "#1", "#2", "M1", "Station A", "M3"})
                items << "VolumenStrom" + QString(pad, u' ') + ':' + kind + ':' + meter;
        }
    }
    return items.mid(0, 12000);
}

// The client takes the lines as they come.
TEST_F(DDEServerTest, AClientThatReadsTwelveThousandItemsIsServedPassAfterPass)
{
    const QStringList items = ManyItems();
    const qsizetype ITEMS = items.size();
    CReadingClient reader(CDDEServer::ServerPath(), items);
    ASSERT_TRUE(reader.Connected());
    EXPECT_TRUE(WaitUntil([&] { return reader.Advised() >= 3 * ITEMS || reader.Dropped(); }));
    EXPECT_FALSE(reader.Dropped()) << reader.Advised() << " advise lines before the client was dropped";
}

// A pass that comes before the window got to writing the last one's lines (a busy window, a
// sanitizer's build) finds more than a megabyte unread through no fault of the client's: a
// client that reads is not dropped for it.
TEST_F(DDEServerTest, AReadingClientIsNotDroppedForPassesTheWindowHadNoTimeToWrite)
{
    const QStringList items = ManyItems();
    CReadingClient reader(CDDEServer::ServerPath(), items);
    ASSERT_TRUE(reader.Connected());
    ASSERT_TRUE(WaitUntil([&] { return reader.Advised() >= items.size() || reader.Dropped(); }));
    const long long before = reader.Advised();
    m_server.OnTimer();
    m_server.OnTimer();
    m_server.OnTimer();
    EXPECT_TRUE(WaitUntil([&] { return reader.Advised() >= before + 3 * items.size() || reader.Dropped(); }));
    EXPECT_FALSE(reader.Dropped()) << reader.Advised() - before << " advise lines before the client was dropped";
}

// A client that reads, but more slowly than the passes come (a pass is about 1.8 MB here,
// the client takes 0.6 MB a second), is not dropped: passes skip it while it is far behind,
// and it goes on getting lines. What it leaves unread stays below the bound of a client far
// behind and one pass (with the answers to its requests, which wait while it has more than
// the pending bound unread).
TEST_F(DDEServerTest, AClientThatReadsMoreSlowlyThanThePassesComeIsNotDroppedAndLeavesABoundUnread)
{
    const QStringList items = ManyItems();
    CReadingClient reader(CDDEServer::ServerPath(), items, 600 * 1024);
    ASSERT_TRUE(reader.Connected());
    // The server's output that its clients have not taken yet.
    const auto unread = [this] {
        qint64 bytes = 0;
        for (const QLocalSocket* socket : m_server.findChildren<QLocalSocket*>())
            bytes += socket->bytesToWrite();
        return bytes;
    };
    qint64 mostUnread = 0;
    // Eight megabytes behind after about seven seconds: this takes some seconds past it.
    EXPECT_TRUE(WaitUntil([&] {
        mostUnread = std::max(mostUnread, unread());
        return reader.Advised() >= 5 * items.size() || reader.Dropped();
    }));
    EXPECT_FALSE(reader.Dropped()) << reader.Advised() << " advise lines before the client was dropped";
    const qint64 pass = items.size() * reader.LongestLine();
    const qint64 bound = CDDEServer::MAX_BEHIND_BYTES + pass + CDDEServer::MAX_PENDING_BYTES;
    EXPECT_LE(mostUnread, bound) << "a pass: at most " << pass << " bytes";
    std::cout << "unread at most " << mostUnread << " bytes of " << bound << "\n";
}

} // namespace
