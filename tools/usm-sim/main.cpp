// usm-sim: a simulated meter for tests and for trying the program without a meter.
//
//   usm-sim --map FILE [--catalogue FILE] [--tcp PORT] [--listen ADDRESS] [--rtu DEVICE]
//           [--baud N] [--units 1,2] [--threepath 2] [--reply-ms MS]
//
// TCP listens on the loopback address unless --listen names another (0.0.0.0: every
// interface), so a test's writable meter is not open to the network.
// The map gives registers and their movement (meter-map.txt stands alone; with a catalogue
// source such as data/catalogue/USM_150.txt, meter-fixed.txt gives the fixed points that
// the catalogue does not describe).
//
// Prints "tcp PORT" (the port really used; give 0 for any free one) and "rtu DEVICE",
// then "ready". Commands on standard input, each answered with a line:
//   delay MS | reply MS | noreply on|off | badcrc on|off | exception CODE | partial on|off |
//   echo on|off | wrongunit on|off | trailing on|off | clear | drop | close | open |
//   set UNIT ADDRESS VALUE | get UNIT ADDRESS | count (requests answered) |
//   writes (function-code-16 requests answered) | quit |
//   failfile K [CODE] (the k-th function-20 request from now fails, once) |
//   stale K (the k-th function-20 request from now gets the reply to the one before) |
//   filecount (function-20 requests answered) |
//   archive N (the records archive N holds; with a map that has the logbooks) |
//   logtime SECONDS (the logbooks and archives made anew, their newest entry at that time of
//   the meter's wall clock, counted unsigned from 1970; with a map that has the logbooks)
// With a map that holds the meter's state ("meterstate"):
//   alarm on|off [UNIT] (every unit without UNIT: status error and warning bits, errors
//   0, 26, 111 and 129, path 2 without signal) | error UNIT CODE on|off (one error code,
//   e.g. 110..115: path n failed) | serial UNIT NUMBER (the measuring unit's serial number) |
//   calswitch UNIT open|closed (status bit 15; while closed, closed at start, writes to
//   values under the calibration switch get exception 3) |
//   lowflow on|off|auto (the flow held in or out of its low-flow phase, or cycling: 480 s
//   normal, 10 s down, 60 s below the cut-off, 10 s up, and again) |
//   aga10 UNIT status BITS (the bits of the unit's AGA 10 status, 0x.. for hexadecimal)
// --threepath names the units that are three-path meters (path mask 11100000).
// --reply-ms is how long each reply waits, as a meter's turn-around does (default 5; 0 answers
// at once, for benchmarks); the command "reply MS" changes it, "delay MS" overrides it as a fault.
#include "SimCatalogue.h"
#include "SimControl.h"
#include "SimRegisterMap.h"
#include "SimServer.h"
#include "SimSlave.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("map"), QStringLiteral("Register map file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("catalogue"), QStringLiteral("Catalogue version source (CTSv1) to serve."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("tcp"), QStringLiteral("Modbus TCP port (0: any free port)."), QStringLiteral("port")});
    parser.addOption({QStringLiteral("listen"), QStringLiteral("Address to listen on for TCP."), QStringLiteral("address"), QStringLiteral("127.0.0.1")});
    parser.addOption({QStringLiteral("rtu"), QStringLiteral("Serial device for Modbus RTU."), QStringLiteral("device")});
    parser.addOption({QStringLiteral("baud"), QStringLiteral("Baud rate of the serial device."), QStringLiteral("rate"), QStringLiteral("9600")});
    parser.addOption({QStringLiteral("units"), QStringLiteral("Unit ids served."), QStringLiteral("list"), QStringLiteral("1,2")});
    parser.addOption({QStringLiteral("threepath"), QStringLiteral("Unit ids that are three-path meters."), QStringLiteral("list")});
    parser.addOption({QStringLiteral("reply-ms"), QStringLiteral("Milliseconds each reply waits (0: at once)."), QStringLiteral("ms"),
                      QString::number(SIM_DEFAULT_REPLY_MS)});
    parser.process(app);

    CSimRegisterMap map;
    QString error;
    const bool withCatalogue = parser.isSet(QStringLiteral("catalogue"));
    if (!LoadSimRegisterMap(parser.value(QStringLiteral("map")), map, &error)
        || (withCatalogue && !LoadSimCatalogue(parser.value(QStringLiteral("catalogue")), map, &error))) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    std::vector<int> units;
    for (const QString& u : parser.value(QStringLiteral("units")).split(QLatin1Char(',')))
        units.push_back(u.toInt());
    CSimSlave slave(map, units);
    if (parser.isSet(QStringLiteral("threepath"))) {
        for (const QString& u : parser.value(QStringLiteral("threepath")).split(QLatin1Char(',')))
            slave.State().Unit(u.toInt()).threePath = true;
        slave.ApplyState();
    }
    slave.replyMs = std::max(0, parser.value(QStringLiteral("reply-ms")).toInt());
    CSimServer server(slave);

    if (parser.isSet(QStringLiteral("tcp"))) {
        const QHostAddress address(parser.value(QStringLiteral("listen")));
        if (address.isNull()) {
            std::fprintf(stderr, "not an address: %s\n", qPrintable(parser.value(QStringLiteral("listen"))));
            return 2;
        }
        server.SetListenAddress(address);
        const int port = server.ListenTcp(parser.value(QStringLiteral("tcp")).toInt());
        if (port < 0) {
            std::fprintf(stderr, "cannot listen on TCP port %s\n", qPrintable(parser.value(QStringLiteral("tcp"))));
            return 1;
        }
        std::printf("tcp %d\n", port);
    }
    if (parser.isSet(QStringLiteral("rtu"))) {
        const QString device = parser.value(QStringLiteral("rtu"));
        if (!server.OpenRtu(device, parser.value(QStringLiteral("baud")).toInt())) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(device));
            return 1;
        }
        std::printf("rtu %s\n", qPrintable(device));
    }

    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { slave.Tick(clock.elapsed() / 1000.0); });
    tick.start(1000);

    CSimControl control(slave, server);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
