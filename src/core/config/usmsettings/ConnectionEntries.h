#pragma once
// The connection page's entries read into a meter's settings record, with the checks in
// the order the page makes them: the unit address, the IP address (also a duplicate of
// another TCP meter), the TCP port, the serial port (also one another serial meter uses),
// baud rate, frame format and the inter-character time-out.
#include <QString>
#include <vector>

class CUSM;
struct sUsmSettings;

// What the page's controls hold, as texts.
struct sConnectionEntries
{
    QString address;     // the Modbus unit address
    bool tcp = true;
    QString ipAddress;   // a dotted IPv4 address or a host name
    QString ipPort;
    QString comPort;     // the chosen or typed port; empty: none
    QString baud;        // the chosen item; empty: none
    QString frameFormat; // the chosen item; empty: none
    QString timeout;     // ms
};

// How another meter of the site is connected.
struct sOtherConnection
{
    QString name;
    bool tcp = true;
    QString ipAddress;
    int ipPort = 0;
    int unit = 0;
    QString comDevice; // the canonical device of its serial port
};

enum class EConnectionField { None, Address, IpAddress, IpPort, ComPort, Timeout };

struct sConnectionProblem
{
    EConnectionField field = EConnectionField::None;
    QString message;
    explicit operator bool() const { return field != EConnectionField::None; }
};

constexpr int MB_UNIT_MIN = 1; // the highest is MB_UNIT_MAX of the Modbus limits
constexpr int DEFAULT_PAGE_BAUD = 19200;

// The site's meters other than self (null: a row not created yet), as links use them.
std::vector<sOtherConnection> OtherConnections(const std::vector<CUSM*>& meters, const CUSM* self);

// How a record, as a site file holds it, connects its meter.
sOtherConnection OtherConnectionOf(const QString& name, const sUsmSettings& record);

// The other meter whose connection the record would share, by the rule of the connection
// page (address, port and unit of TCP meters; the device of serial ones); null when none.
const sOtherConnection* SharedConnection(const std::vector<sOtherConnection>& others, const sUsmSettings& record);

// Reads the entries into the record. On a problem the record holds what was read up to it
// (the caller restores its copy) and the message names the field.
sConnectionProblem ReadConnectionEntries(const sConnectionEntries& entries,
                                         const std::vector<sOtherConnection>& others, sUsmSettings& record);

// The entries that show a record, as the page fills its controls.
sConnectionEntries EntriesOfRecord(const sUsmSettings& record);
