// Meter addresses as users type them: host names and IPv4 addresses with an optional port.
#include "core/meter/modbus/TcpAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(TcpAddress, SplitsHostAndPortAndRefusesWhatTheLinkCannotReach)
{
    const struct { const char* text; bool ok; const char* host; int port; } cases[] = {
        {"127.0.0.1", true, "127.0.0.1", 502},
        {" 192.168.0.10:5020 ", true, "192.168.0.10", 5020},
        {"meter-7.site.example", true, "meter-7.site.example", 502},
        {"localhost:65535", true, "localhost", 65535},
        {"not an ip!", false, "", 0},
        {"::1", false, "", 0},              // the link speaks IPv4 only
        {"[::1]:502", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:80:81", false, "", 0},
        {"999.1.1.1", false, "", 0},        // looks like an address, is none
        {"-meter", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        QString host = QStringLiteral("kept");
        int port = -1;
        EXPECT_EQ(ParseTcpAddress(QString::fromUtf8(c.text), &host, &port), c.ok) << c.text;
        EXPECT_EQ(host, c.ok ? QString::fromUtf8(c.host) : QStringLiteral("kept")) << c.text;
        EXPECT_EQ(port, c.ok ? c.port : -1) << c.text;
    }
}

} // namespace
