/*
 * Turns the argument list into an sCommandLine in two stages. ParseCommandLineArgs judges the form
 * alone: known options, each followed by a value, and one complete connection if a meter is
 * addressed. CommandLineContentProblem then judges the content of a line that parsed, and relies
 * on useTcp, which is set only once the meter's options have passed. Neither shows anything; the
 * caller gets a result or a text.
 */
#include "core/app/CommandLine.h"
#include "core/app/AppCore.h"
#include "core/app/ReservedSiteNames.h"
#include "core/meter/modbus/TcpAddress.h"
#include "core/platform/Format.h"
#include "core/util/FileNameOfName.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QRegularExpression>
#include <optional>

namespace {

constexpr char16_t USAGE[] =
    u"error parsing command line\nuse:\n   %s [options]...\n\noptions:\n   --tvk string, tvk file to use\n"
    u"--port COM-port, requires --usmname\n--ip   IP-address, requires --usmname\n"
    u"--usmname string, for port|ip\n--sitename string for port|ip\n--haslog if the USM has a log module\n"
    u"--wfile string, tvq file to write\n--wmv number, matrix version for wfile\n"
    u"--wlang lang_id, language for wfile\n--deflang lang_id default language for wfile\n"
    u"--level Level\r\n        Monitor\r\n        Operator\r\n        Configurator\r\n        Expert\r\n"
    u"--password Passsword\r\n";

// Like "%d" of scanf: leading white space, an optional sign, at least one digit; whatever
// follows the number is ignored.
std::optional<int> ScanInt(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern sets no limit on the number of digits, so toInt decides the range: "12abc" gives
    // 12, while "99999999999" matches but overflows int and gives nothing.
    const int value = m.captured(1).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Windows port names are upper-cased ("com3" is COM3); system device names stay as given.
QString PortName(const QString& text)
{
    static const QRegularExpression comPort(QStringLiteral("^com\\d+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comPort.match(text).hasMatch() ? text.toUpper() : text;
}

} // namespace

bool ParseCommandLineArgs(const QStringList& args, sCommandLine& out)
{
    out.exportVersion = -1;
    bool error = false;
    // A first argument that starts with a capital X turns option reading off: nothing is stored
    // and no error is raised.
    if (args.size() > 1 && !args[1].startsWith(u'X')) {
        for (qsizetype i = 1; i < args.size(); ++i) {
            const QString& option = args[i];
            // Stays null for --port and --wmv, whose values are converted before they are stored.
            // A new option must either set target or get its own branch after the value is read,
            // or the last else would write through null.
            QString* target = nullptr;
            if (option == u"--port")
                out.commandLineMeter = true;
            else if (option == u"--ip") {
                target = &out.ipAddress;
                out.commandLineMeter = true;
            } else if (option == u"--usmname")
                target = &out.meterName;
            else if (option == u"--sitename")
                target = &out.siteName;
            else if (option == u"--tvk")
                target = &out.tvkFile;
            else if (option == u"--wfile")
                target = &out.exportFile;
            else if (option == u"--wmv") {
            } else if (option == u"--wlang")
                target = &out.exportLanguage;
            else if (option == u"--deflang")
                target = &out.exportDefaultLanguage;
            else if (option == u"--level")
                target = &out.loginLevel;
            else if (option == u"--password")
                target = &out.loginPassword;
            else {
                error = true;
                break;
            }
            // The options accepted above all take a value, so one that ends the line is an error.
            // Otherwise the next argument is the value whatever it looks like: "--tvk --port"
            // stores "--port" as tvkFile.
            if (i + 1 >= args.size()) {
                error = true;
                break;
            }
            const QString& value = args[++i];
            if (option == u"--port")
                out.comPort = PortName(value);
            else if (option == u"--wmv") {
                // A value without a readable number does not end the loop, but the parse still
                // fails after it; out then keeps whatever was stored.
                if (const auto version = ScanInt(value))
                    out.exportVersion = *version;
                else
                    error = true;
            } else
                *target = value;
        }
    }
    if (error)
        return false;
    if (!out.commandLineMeter)
        return true;
    // Equal emptiness means that neither or both of port and address were given. Exactly one may
    // be set, and only together with a meter name.
    if (out.meterName.isEmpty() || out.comPort.isEmpty() == out.ipAddress.isEmpty())
        return false;
    out.useTcp = !out.ipAddress.isEmpty();
    return true;
}

QString UsageText(const QString& programPath)
{
    return Sprintf(USAGE, programPath);
}

QString CommandLineContentProblem(const sCommandLine& line)
{
    if (!line.commandLineMeter)
        return {};
    QString host;
    int port = 0;
    // host and port merely receive the parsed parts; only the success of the parse counts here.
    if (line.useTcp && !ParseTcpAddress(line.ipAddress, &host, &port))
        return Sprintf(LoadLangString(IDS_TCP_ADDRESS_INVALID), line.ipAddress);
    if (!CAppCore::IsValidMeterName(line.meterName))
        return LoadLangString(IsNameTooLongForFiles(line.meterName) ? IDS_NAME_TOO_LONG : IDS_SITE_NAME_INVALID);
    // Its site file is named after it: a reserved name would load and write a file that is no
    // site file, another meter's inspection settings among them.
    if (IsReservedSiteName(line.meterName))
        return Sprintf(LoadLangString(IDS_SITE_NAME_RESERVED), line.meterName);
    return {};
}
