// The meter settings record: defaults, the usm element and Differs.
#include "core/meter/usm/UsmSettings.h"
#include "core/util/Xml.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a usm element from words of the form key=value and checks how sUsmSettings reads it,
// writes it and compares itself with another record. Parse adds one text child per word beneath a
// single usm element, so a value can hold neither a blank nor a second '='. It returns the owner
// of the usms parent, which has to outlive the use of parent->children. Name, serial number and
// state travel beside the record as separate arguments, so Differs says nothing about them.
XmlNodeOwner Parse(const char* text)
{
    XmlNodeOwner parent(XmlNewElement("usms"));
    xmlNode* usm = XmlAddChild(parent.get(), "usm");
    const QStringList pairs = QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const QStringList kv = pair.split(u'=');
        XmlAddChildText(usm, kv[0].toUtf8().constData(), kv[1]);
    }
    return parent;
}

TEST(UsmSettings, MissingChildrenKeepTheDefaults)
{
    XmlNodeOwner parent = Parse("name=Nord mbisip=0");
    sUsmSettings s;
    QString name;
    // 7 and 1 do not occur in the element; finding them again afterwards shows that an output
    // whose child is missing is left as it was.
    std::uint32_t serial = 7;
    int state = 1;
    ASSERT_TRUE(s.ReadXml(parent->children, &name, &serial, &state));
    EXPECT_EQ(name, "Nord");
    EXPECT_EQ(serial, 7u);
    EXPECT_EQ(state, 1);
    EXPECT_FALSE(s.useTcp);
    EXPECT_EQ(s.unit, 1);
    EXPECT_EQ(s.baudRate, 38400);
    EXPECT_EQ(s.frameFormat, "8N1");
    EXPECT_EQ(s.charTimeout, 50);
    EXPECT_EQ(s.tcpPort, 502);
    EXPECT_FALSE(s.limits.Differs(sUsmLimits()));
    EXPECT_FALSE(s.ReadXml(nullptr, &name, &serial, &state));
}

TEST(UsmSettings, ElementReadsEveryFieldButAUnitAddressBeyondOneByte)
{
    XmlNodeOwner parent = Parse("mbisip=5 mbadr=258 ipadresse=10.0.0.7 ipport=1502 comport=ttyUSB0 baud=9600 "
                                "bps=8E1 mbtimeout=200 ignore_messwerknr=true performance_min_alarm=30,5 "
                                "symmetry_target=0.9 abw_agc_db_max_used=true messwerknr=4711 state_messwerknr=2");
    sUsmSettings s;
    QString name;
    std::uint32_t serial = 0;
    int state = 0;
    std::vector<sRefusedValue> refused;
    ASSERT_TRUE(s.ReadXml(parent->children, &name, &serial, &state, &refused));
    // mbisip=5 counts as true: a value other than 0 or 1 still selects TCP.
    EXPECT_TRUE(s.useTcp);
    // No unit has address 258: it is not taken as its low byte 2, which may be another meter.
    EXPECT_EQ(s.unit, 1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].element, "mbadr");
    EXPECT_EQ(refused[0].text, "258");
    EXPECT_EQ(s.ipAddress, "10.0.0.7");
    EXPECT_EQ(s.tcpPort, 1502);
    EXPECT_EQ(s.comPort, "ttyUSB0");
    EXPECT_EQ(s.baudRate, 9600);
    EXPECT_EQ(s.frameFormat, "8E1");
    EXPECT_EQ(s.charTimeout, 200);
    EXPECT_TRUE(s.ignoreSerialNumber);
    // The decimal comma in "30,5" reads as 30.5, just as the point in "0.9" does below.
    EXPECT_EQ(s.limits.performanceMinAlarm, 30.5);
    // The element has no child for this limit, so the default stays although its neighbour was
    // read.
    EXPECT_EQ(s.limits.performanceMinWarning, 85.0);
    EXPECT_EQ(s.limits.symmetryTarget, 0.9);
    EXPECT_TRUE(s.limits.agcUsed);
    EXPECT_EQ(serial, 4711u);
    EXPECT_EQ(state, 2);
}

TEST(UsmSettings, WrittenRecordReadsBackEqual)
{
    sUsmSettings written;
    written.useTcp = false;
    written.comPort = "/dev/serial/by-id/usb-1";
    written.limits.turbulenceMaxAlarm = 17.25;
    written.limits.swirlUsed = true;
    XmlNodeOwner parent(XmlNewElement("usms"));
    written.WriteXml(parent.get(), "Süd", 99, 1);
    const QByteArray xml = XmlNodeToString(parent.get());
    EXPECT_LT(xml.indexOf("<performance_min_alarm>"), xml.indexOf("<performance_min_warning>"));
    sUsmSettings read;
    QString name;
    std::uint32_t serial = 0;
    int state = 0;
    ASSERT_TRUE(read.ReadXml(parent->children, &name, &serial, &state));
    // Both records are serial here, so this comparison covers the COM port too; over TCP a lost
    // port name would go unnoticed.
    EXPECT_FALSE(read.Differs(written));
    EXPECT_EQ(name, "Süd");
    EXPECT_EQ(serial, 99u);
    EXPECT_EQ(state, 1);
}

TEST(UsmSettings, DiffersComparesTheComPortOnlyForSerialLinks)
{
    sUsmSettings a, b;
    a.comPort = "ttyS0";
    // Both records still have the default link, for which differing COM ports do not count; they
    // do once both are switched to serial.
    b.comPort = "ttyS1";
    EXPECT_FALSE(a.Differs(b));
    b.useTcp = false;
    a.useTcp = false;
    EXPECT_TRUE(a.Differs(b));
    sUsmSettings c, d;
    // One representable step towards 100 is the smallest possible change, so limits are compared
    // exactly and without a tolerance.
    d.limits.snrMinAlarm = std::nextafter(d.limits.snrMinAlarm, 100.0);
    EXPECT_TRUE(c.Differs(d));
    sUsmSettings e, f;
    f.ipAddress = "Host";
    e.ipAddress = "host";
    EXPECT_TRUE(e.Differs(f));
}

} // namespace
