// The meter settings dialog: what it refuses, and what it adds, renames and updates.
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "gui/config/DlgUsmSettings.h"
#include "support/MeterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSpinBox>

namespace {

class DlgUsmSettingsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetSiteName("Nord");
    }

    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(theApp.GetMeters().back());
        theApp.SetSiteName({});
        MeterTest::TearDown();
    }

    // OK with the input; the message it showed, empty when it took the input.
    QString Ok(CDlgUsmSettings& dialog)
    {
        m_boxes.texts.clear();
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, m_boxes.texts.isEmpty());
        return m_boxes.texts.value(0);
    }

    static sUsmSettings Tcp(const QString& ip)
    {
        sUsmSettings s;
        s.ipAddress = ip;
        return s;
    }
};

TEST_F(DlgUsmSettingsTest, BadInputIsRefusedWithItsReason)
{
    theApp.AddUsm(Tcp("10.0.0.1"), "M1", 0, 0, false);
    const struct
    {
        QString name;
        QString address;
        QString serial; // a serial link when not empty
        QString message;
    } cases[] = {
        {"", "10.0.0.2", {}, "Bitte geben Sie einen Namen für den USM ein."},
        {"../evil", "10.0.0.2", {}, "Der Name muss ein gültiger Filename sein"},
        {QString(151, u'n'), "10.0.0.2", {}, "Der Name ist zu lang."},
        {"M1", "10.0.0.2", {}, "USM M1 schon vorhanden"},
        {"M2", "", {}, "Bitte geben Sie die IP-Adresse des USM ein."},
        {"M2", "not an ip!", {}, "not an ip! ist keine gültige IP-Adresse."},
        {"M2", "::1", {}, "::1 ist keine gültige IP-Adresse."},
        {"M2", "10.0.0.2:0", {}, "10.0.0.2:0 ist keine gültige IP-Adresse."},
        {"M2", "", " ", "Bitte geben Sie die serielle Schnittstelle des USM ein."},
    };
    for (const auto& c : cases) {
        CDlgUsmSettings dialog;
        dialog.SetMeterName(c.name);
        if (c.serial.isEmpty())
            dialog.SetTcp(c.address);
        else
            dialog.SetSerial(c.serial);
        EXPECT_EQ(Ok(dialog), c.message) << c.name.left(20).toStdString() << " " << c.address.toStdString();
    }
    EXPECT_EQ(theApp.GetMeters().size(), 1u);
}

TEST_F(DlgUsmSettingsTest, AddressWithAPortGoesToThePortField)
{
    CDlgUsmSettings dialog;
    dialog.SetMeterName("Demo");
    dialog.SetTcp("127.0.0.1:1502");
    dialog.show();
    QDir gallery(QStringLiteral(QV_GALLERY_DIR));
    gallery.mkpath(QStringLiteral("."));
    EXPECT_TRUE(dialog.grab().save(gallery.filePath(QStringLiteral("meter-settings.png"))));
    EXPECT_EQ(Ok(dialog), "");
    ASSERT_EQ(theApp.GetMeters().size(), 1u);
    const sUsmSettings& settings = theApp.GetMeters()[0]->GetSettings();
    EXPECT_EQ(settings.ipAddress, "127.0.0.1");
    EXPECT_EQ(settings.tcpPort, 1502);

    CDlgUsmSettings named;
    named.SetMeterName("Zwei");
    named.SetTcp("usm-2.example", 1503);
    EXPECT_EQ(Ok(named), "");
    EXPECT_EQ(theApp.GetMeters()[1]->GetSettings().ipAddress, "usm-2.example");
    EXPECT_EQ(theApp.GetMeters()[1]->GetSettings().tcpPort, 1503);
}

TEST_F(DlgUsmSettingsTest, RenameMovesTheMeterFilesAndKeepsItsOtherSettings)
{
    sUsmSettings settings = Tcp("10.0.0.1");
    settings.limits.agcUsed = true;
    CUSM* meter = theApp.AddUsm(settings, "M1", 0, 0, true);
    for (const char* name : {"M1_isp.xml", "M1.par.cfg"}) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(meter->GetRefValues()->Save());

    CDlgUsmSettings dialog;
    dialog.SetStartMeter(meter);
    dialog.SetMeterName("M9");
    EXPECT_EQ(Ok(dialog), "");
    EXPECT_EQ(meter->GetName(), "M9");
    for (const char* name : {"M9_isp.xml", "M9.par.cfg", "M9.ref.csv"})
        EXPECT_TRUE(QFile::exists(Path(name))) << name;
    for (const char* name : {"M1_isp.xml", "M1.par.cfg", "M1.ref.csv"})
        EXPECT_FALSE(QFile::exists(Path(name))) << name;
    EXPECT_TRUE(meter->GetSettings().limits.agcUsed);

    // Its own name is no duplicate.
    CDlgUsmSettings again;
    again.SetStartMeter(meter);
    EXPECT_EQ(Ok(again), "");
}

} // namespace
