// An exit while a worker reads the meter (a library that gives up, a fatal error of ours)
// ends the process with its own exit code: the workers stop before the statics they use
// are destroyed, never after.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace {

constexpr int EXITS = 8;
constexpr int WORKER_STILL_RUNS = 5;

// Made before the first master starts, so destroyed after the exit hook that the start
// registers has run (an exit runs its handlers and destroys statics in the reverse order of
// their making): a worker that still reads then is one that nothing stopped, and would go
// on into the statics being destroyed.
struct sWorkerWatch
{
    const CModbusMaster* master = nullptr;
    ~sWorkerWatch()
    {
        if (master && master->IsRunning())
            std::_Exit(WORKER_STILL_RUNS);
    }
};

// In a child of the test: a worker that reads the simulator without pause, writing the
// communication log after every pass, and then exit while it runs.
[[noreturn]] void ExitWhileTheWorkerReads()
{
    CSimPeer sim;
    if (!sim.StartTcp() || sim.Command(QStringLiteral("delay 0")).isEmpty())
        std::exit(2);
    static sWorkerWatch watch;
    CModbusMaster master;
    watch.master = &master;
    master.SetSettings(TcpSettings(QStringLiteral("exit"), sim.Port()));
    master.SetTimeouts(TestTimeouts());
    if (!master.Start())
        std::exit(3);
    CMbId set;
    set.Register(&master, 12, 3);
    set.Register(&master, 1004, 2);
    // The log is left to the worker: it is the first to write it.
    if (!WaitUntil([&] { return set.IsUpdated(); }))
        std::exit(4);
    std::exit(1);
}

TEST(MasterExit, AnExitWhileTheWorkerReadsEndsWithItsCode)
{
    // Each exit in a process started afresh: the test process itself has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int run = 0; run < EXITS; ++run)
        EXPECT_EXIT(ExitWhileTheWorkerReads(), ::testing::ExitedWithCode(1), "") << "exit " << run;
}

} // namespace
