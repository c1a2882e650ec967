// The serial-port list of the connection page: natural order, the merge of the two sources
// by device, the texts, and the by-id source read from a folder of links.
#include "core/config/usmsettings/SerialPorts.h"
#include "core/meter/modbus/SerialDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SerialPorts, NaturalOrderComparesNumbersByValue)
{
    const struct
    {
        const char16_t* a;
        const char16_t* b;
        bool less;
    } cases[] = {
        {u"ttyUSB2", u"ttyUSB10", true},   {u"ttyUSB10", u"ttyUSB2", false}, {u"ttyS9", u"ttyS10", true},
        {u"ttyACM0", u"ttyS0", true},      {u"ttyS0", u"ttyS0", false},      {u"ttyS", u"ttyS0", true},
        {u"ttyS007", u"ttyS8", true},      {u"ttyS1a", u"ttyS1b", true},     {u"COM9", u"COM10", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NaturalLess(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.less)
            << QString::fromUtf16(c.a).toStdString() << " < " << QString::fromUtf16(c.b).toStdString();
}

TEST(SerialPorts, MergeListsEachDeviceOnceInNaturalOrder)
{
    const std::vector<sSerialPortSource> described = {
        {"ttyUSB10", "FT232R USB UART", "/dev/ttyUSB10"},
        {"ttyUSB2", "CP2102 USB to UART", "/dev/ttyUSB2"},
        {"ttyS0", "", "/dev/ttyS0"},
        {"ttyUSB2", "again", "/dev/ttyUSB2"},
    };
    const std::vector<sSerialPortSource> byId = {
        // The adapter of ttyUSB2 under its link: listed once, with the first source's text.
        {"/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00", "", "/dev/ttyUSB2"},
        // A device only the links know.
        {"/dev/serial/by-id/usb-FTDI_FT4232H-if03", "", "/dev/ttyUSB7"},
    };
    const std::vector<sSerialPortItem> items = MergeSerialPorts(described, byId);
    QStringList texts;
    for (const sSerialPortItem& item : items)
        texts << item.text;
    EXPECT_EQ(texts, (QStringList{"/dev/serial/by-id/usb-FTDI_FT4232H-if03", "ttyS0", "ttyUSB2 (CP2102 USB to UART)",
                                  "ttyUSB10 (FT232R USB UART)"}));
    EXPECT_EQ(items[2].name, "ttyUSB2");
    EXPECT_TRUE(MergeSerialPorts({}, {}).empty());
}

TEST(SerialPorts, ByIdSourceFollowsTheLinksToTheirDevices)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile device(dir.filePath("ttyFAKE3"));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();
    ASSERT_TRUE(QDir().mkpath(dir.filePath("by-id")));
    ASSERT_TRUE(QFile::link("../ttyFAKE3", dir.filePath("by-id/usb-Test_Adapter-if00")));
    const std::vector<sSerialPortSource> ports = EnumSerialPortsById(dir.filePath("by-id"));
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].name, dir.filePath("by-id/usb-Test_Adapter-if00"));
    EXPECT_EQ(ports[0].canonical, CanonicalSerialDevice(device.fileName()));
    // Two spellings of one device are one device; a missing one compares by its clean path.
    EXPECT_EQ(CanonicalSerialDevice(dir.filePath("by-id/../ttyFAKE3")), ports[0].canonical);
    EXPECT_EQ(CanonicalSerialDevice("ttyNOPE9"), "/dev/ttyNOPE9");
    EXPECT_TRUE(SerialDeviceExists(ports[0].name));
    EXPECT_FALSE(SerialDeviceExists("ttyNOPE9"));
    EXPECT_TRUE(EnumSerialPortsById(dir.filePath("missing")).empty());
}

} // namespace
