// Benchmark, not a test: the time from starting the program with one meter on the command
// line to its main window on the screen, with the catalogue's cache in place and the meter
// (the simulator) answering; beside a bare Qt window with one label, and the same window in
// a program that links the browser engine and registers a scheme before its application
// object, each started the same way. The three alternate round by round (the order turns
// each round) and the figures are the medians of the per-round ratios. Goal: at most 1.5
// times the bare window. The program also starts against a simulator that answers at once,
// which leaves out the meter's own reply times (5 ms a reply by default, as over TCP): that
// line is the program's share. Run under a display: xvfb-run -a build/bench_startup.
#include "PeerProcess.h"
#include "support/SideBySide.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>
#include <sys/select.h>

namespace {

constexpr int ROUNDS = 21;
constexpr double GOAL_RATIO = 1.5;
constexpr int MAP_TIMEOUT_MS = 20000;

// Waits for a top-level window whose name contains the text to be mapped; false after the
// time limit.
bool WaitForMap(Display* display, const char* name, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            char* title = nullptr;
            const bool match = XFetchName(display, event.xmap.window, &title) && title && std::strstr(title, name);
            if (title)
                XFree(title);
            if (match)
                return true;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        timeval wait{0, 20000};
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &wait);
    }
    return false;
}

// Starts the program, times it to its window, ends it with SIGTERM as a user's logout would.
double StartToWindow(Display* display, const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment, const char* name)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    while (XPending(display)) {
        XEvent stale;
        XNextEvent(display, &stale);
    }
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    const bool mapped = WaitForMap(display, name, MAP_TIMEOUT_MS);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(10000);
    return mapped ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    bench::TakeOnce(argc, argv);
    QCoreApplication app(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display: run it as  xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(folder), path);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    CSimPeer sim;
    if (!sim.StartTcp()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    CSimPeer quickSim;
    if (!quickSim.Start({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--reply-ms"), QStringLiteral("0")})) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    // A meter of its own for each simulator: its site file keeps its address.
    const auto meterAt = [](const CSimPeer& peer, const QString& name) {
        return QStringList{QStringLiteral("--ip"), QStringLiteral("127.0.0.1:%1").arg(peer.Port()),
                           QStringLiteral("--usmname"), name};
    };
    const QStringList arguments = meterAt(sim, QStringLiteral("Demo"));
    const QStringList quickArguments = meterAt(quickSim, QStringLiteral("Quick"));
    // The first start makes the catalogue's cache and the site file.
    if (StartToWindow(display, QStringLiteral(QUORVALENT_PATH), arguments, environment, " - Quorvalent") < 0) {
        std::fprintf(stderr, "the program's window did not appear\n");
        return 1;
    }
    const std::function<double()> starts[] = {
        [&] { return StartToWindow(display, QStringLiteral(QUORVALENT_PATH), arguments, environment, " - Quorvalent"); },
        [&] { return StartToWindow(display, QStringLiteral(HELLO_PATH), {}, environment, "hello window"); },
        [&] { return StartToWindow(display, QStringLiteral(ENGINE_PATH), {}, environment, "engine window"); },
        [&] {
            return StartToWindow(display, QStringLiteral(QUORVALENT_PATH), quickArguments, environment, " - Quorvalent");
        },
    };
    // Each peer once untimed: the system's caches hold them alike, and each meter has its site file.
    for (const auto& start : starts)
        start();
    constexpr int STARTS = std::size(starts);
    std::vector<double> ms[STARTS], toBare, toEngine, quickToBare;
    const int rounds = bench::Setting(ROUNDS, 1);
    for (int round = 0; round < rounds; ++round) {
        double roundMs[STARTS] = {};
        for (int i = 0; i < STARTS; ++i) {
            const int which = (round + i) % STARTS;
            roundMs[which] = starts[which]();
            if (roundMs[which] < 0) {
                std::fprintf(stderr, "a window did not appear in round %d\n", round);
                return 1;
            }
        }
        for (int i = 0; i < STARTS; ++i)
            ms[i].push_back(roundMs[i]);
        toBare.push_back(roundMs[0] / roundMs[1]);
        toEngine.push_back(roundMs[0] / roundMs[2]);
        quickToBare.push_back(roundMs[3] / roundMs[1]);
    }
    const auto figure = [&](const std::vector<double>& oursMs, const std::vector<double>& peerMs,
                            const std::vector<double>& ratios) {
        bench::sFigure f;
        f.oursMs = bench::Median(oursMs);
        f.peerMs = bench::Median(peerMs);
        f.ratio = bench::Median(ratios);
        f.ratioMin = *std::min_element(ratios.begin(), ratios.end());
        f.ratioMax = *std::max_element(ratios.begin(), ratios.end());
        return f;
    };
    std::printf("%d rounds\n", rounds);
    bench::PrintHeader("peer ms");
    bench::Print("start to the main window / bare window", figure(ms[0], ms[1], toBare), GOAL_RATIO);
    bench::Print("start to the main window / engine window", figure(ms[0], ms[2], toEngine), bench::NO_GOAL);
    bench::Print("meter answering at once / bare window", figure(ms[3], ms[1], quickToBare), bench::NO_GOAL);
    XCloseDisplay(display);
    return 0;
}
