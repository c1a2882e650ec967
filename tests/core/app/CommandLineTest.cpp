/*
 * Feeds argument lists to the command line parser and compares its answer and the fields it fills
 * with expected values. A table drives one parameterised test of the rules for meter, address and
 * matrix version. Two single tests cover the values the table leaves out and the exact usage text.
 */
#include "core/app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Rows are filled by position, so a new field belongs at the end with a default; the defaults are
// what a line that sets no meter is expected to leave.
struct sCase
{
    QStringList args;
    bool accepted;
    bool meter = false;
    QString port = {};
    QString ip = {};
    bool tcp = false;
    int version = -1;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of sCase;
// without it a failing row prints as raw bytes.
void PrintTo(const sCase& c, std::ostream* out)
{
    *out << c.args.join(' ').toStdString();
}

class CommandLineTable : public ::testing::TestWithParam<sCase>
{
};

TEST_P(CommandLineTable, AcceptsOrRefuses)
{
    const sCase& c = GetParam();
    sCommandLine line;
    // The first element takes the place of the program's name, as in argv; the rows list only what
    // follows it.
    const bool accepted = ParseCommandLineArgs(QStringList{"quorvalent"} + c.args, line);
    ASSERT_EQ(c.accepted, accepted) << c.args.join(' ').toStdString();
    if (!accepted)
        return;
    EXPECT_EQ(c.meter, line.commandLineMeter);
    EXPECT_EQ(c.port, line.comPort);
    EXPECT_EQ(c.ip, line.ipAddress);
    EXPECT_EQ(c.tcp, line.useTcp);
    EXPECT_EQ(c.version, line.exportVersion);
}

// "com3" is expected as COM3, while ttyUSB0 keeps its case. For the matrix version "12x" gives 12,
// " 7" gives 7 and "x12" is refused; of two versions the later wins, here 5. A meter name alone is
// accepted but leaves the meter flag false.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTable,
    ::testing::Values(
        sCase{{}, true},
        sCase{{"--port", "com3", "--usmname", "Meter1"}, true, true, "COM3"},
        sCase{{"--port", "ttyUSB0", "--usmname", "Meter1"}, true, true, "ttyUSB0"},
        sCase{{"--port", "/dev/serial/by-id/usb-x", "--usmname", "M"}, true, true, "/dev/serial/by-id/usb-x"},
        sCase{{"--ip", "192.168.0.10", "--usmname", "Meter1"}, true, true, "", "192.168.0.10", true},
        sCase{{"--ip", "192.168.0.10", "--usmname", "Meter1", "--port", "COM1"}, false},
        sCase{{"--ip", "192.168.0.10"}, false},
        sCase{{"--ip", "192.168.0.10", "--usmname", ""}, false},
        sCase{{"--usmname", "Meter1"}, true},
        sCase{{"--wmv", "12x"}, true, false, "", "", false, 12},
        sCase{{"--wmv", " 7"}, true, false, "", "", false, 7},
        sCase{{"--wmv", "x12"}, false},
        sCase{{"--wmv", "3", "--wmv", "5"}, true, false, "", "", false, 5},
        sCase{{"Xanything", "--bogus", "--PORT"}, true},
        sCase{{"--level"}, false},
        sCase{{"--level", "Expert", "--password", "pw"}, true},
        sCase{{"--PORT", "COM1", "--usmname", "M"}, false},
        sCase{{"--haslog"}, false},
        sCase{{"x", "--port"}, false}));

TEST(CommandLine, StoresEveryValue)
{
    sCommandLine line;
    ASSERT_TRUE(ParseCommandLineArgs({"q", "--sitename", "Nord", "--tvk", "a.tvk", "--wfile", "out.tvq", "--wlang",
                                      "en", "--deflang", "de", "--level", "Operator", "--password", "pw"},
                                     line));
    EXPECT_EQ("Nord", line.siteName);
    EXPECT_EQ("a.tvk", line.tvkFile);
    EXPECT_EQ("out.tvq", line.exportFile);
    EXPECT_EQ("en", line.exportLanguage);
    EXPECT_EQ("de", line.exportDefaultLanguage);
    EXPECT_EQ("Operator", line.loginLevel);
    EXPECT_EQ("pw", line.loginPassword);
    EXPECT_FALSE(line.commandLineMeter);
}

// Line ends are part of the comparison: the lines from --level on end in CR LF, those before in LF
// alone.
TEST(CommandLine, UsageTextIsExact)
{
    const QString expected = QString::fromUtf8(
        "error parsing command line\nuse:\n   /opt/q/quorvalent [options]...\n\noptions:\n   --tvk string, tvk file "
        "to use\n--port COM-port, requires --usmname\n--ip   IP-address, requires --usmname\n--usmname string, for "
        "port|ip\n--sitename string for port|ip\n--haslog if the USM has a log module\n--wfile string, tvq file to "
        "write\n--wmv number, matrix version for wfile\n--wlang lang_id, language for wfile\n--deflang lang_id default "
        "language for wfile\n--level Level\r\n        Monitor\r\n        Operator\r\n        Configurator\r\n        "
        "Expert\r\n--password Passsword\r\n");
    EXPECT_EQ(expected, UsageText("/opt/q/quorvalent"));
}

} // namespace
