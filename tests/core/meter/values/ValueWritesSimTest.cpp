// Writes of values against the simulator, as the link and the meter answer them: the meter
// history holds only what the meter acknowledged (or marks a write it may have taken), and
// one box names every value not written with its reason; a text the meter cannot hold is
// never sent.
#include "core/meter/modbus/MbId.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/meter/values/ValueWrites.h"
#include "core/meter/values/WriteValue.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <cmath>

namespace {

class ValueWritesSimTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetLanguage(LANG_DE);
        theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    }

    void TearDown() override
    {
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        MeterTest::TearDown();
    }

    // A meter of the site on a simulator of its own, identified.
    ::testing::AssertionResult Connect(CSimPeer& sim)
    {
        if (!sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0"}))
            return ::testing::AssertionFailure() << "no simulator";
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = sim.Port();
        settings.ignoreSerialNumber = true;
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "M1", 0, 0, false);
        if (!WaitUntil([this] {
                m_meter->GetValueStore()->Poll();
                return m_meter->GetVersionNumber() == 150 && m_meter->IsDataValid();
            }))
            return ::testing::AssertionFailure() << "not identified";
        return ::testing::AssertionSuccess();
    }

    const Cusewert* Def(const QString& macro) const { return s_catalogue->FindByMacro(m_meter, macro); }

    QString History() const
    {
        QFile file(theApp.GetHistoryPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static int Writes(CSimPeer& sim) { return sim.Command("writes").section(u' ', 1).toInt(); }

    CUSM* m_meter = nullptr;
};

TEST_F(ValueWritesSimTest, TheHistoryFollowsTheMetersAnswerAndTheBoxNamesWhatWasNotWritten)
{
    const struct
    {
        const char* what;
        const char* command;  // given to the simulator before the write
        const char* macro;
        const char* text;
        bool sent;            // what WriteText returns
        const char* history;  // the line added, nullptr for none
        const char* box;      // in the box, nullptr for none
    } cases[] = {
        {"acknowledged", nullptr, "Druck", "2.5", true, "Druck (Druck): alter Wert:  neuer Wert: 2.5\n", nullptr},
        {"link closed", "close", "Druck", "2.5", true, nullptr,
         "Der USM M1 hat diese Werte nicht übernommen oder nicht bestätigt:\n"
         "Druck (Druck): neuer Wert 2.5 – keine Verbindung zum USM, nicht gesendet"},
        {"no answer", "noreply on", "Druck", "2.5", true,
         "Druck (Druck): alter Wert:  neuer Wert: 2.5 (vom USM nicht bestätigt)\n",
         "Druck (Druck): neuer Wert 2.5 – gesendet, aber nicht bestätigt"},
        {"refused under the closed calibration switch", nullptr, "Kv_R1", "900", true, nullptr,
         "K-Faktor Richtung 1 (Kv_R1): neuer Wert 900 – vom USM abgelehnt"},
        {"refused with another exception", "exception 4", "Druck", "2.5", true, nullptr,
         "Druck (Druck): neuer Wert 2.5 – vom USM abgelehnt"},
        {"letters outside the code page", nullptr, "Messstelle", "Łęczyca Ż2", false, nullptr,
         "Messstellenname (Messstelle): neuer Wert Łęczyca Ż2 – nicht gesendet: der USM kann diesen Text nicht so "
         "speichern, er hielte „??czyca ?2“"},
        {"longer than the registers", nullptr, "Messstelle", "Messstelle Nord 12", false, nullptr,
         "er hielte „Messstelle Nord “"},
        {"a code with such letters", nullptr, "CodeWort", "Żółw", false, nullptr,
         "Codewort (CodeWort) – nicht gesendet: der USM kann diesen Code nicht so speichern"},
        {"a text the code page holds", nullptr, "Messstelle", "Leczyca Z2", true,
         "(Messstelle): alter Wert:  neuer Wert: Leczyca Z2\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSimPeer sim;
        ASSERT_TRUE(Connect(sim));
        if (c.command) {
            ASSERT_EQ(sim.Command(c.command), "ok");
            // A closed link: the worker has found it down and no longer sends.
            if (QByteArray(c.command) == "close") {
                ASSERT_TRUE(WaitUntil([this] { return !m_meter->GetMaster()->IsTcpReady(); }));
            }
        }
        const QString before = History();
        const int boxes = static_cast<int>(m_boxes.texts.size());
        const int writes = Writes(sim);
        const Cusewert* def = Def(c.macro);
        ASSERT_TRUE(def);
        EXPECT_EQ(WriteText(def, m_meter, QString::fromUtf8(c.text), nullptr, true, false, nullptr), c.sent);
        // Nothing is recorded before the meter answered.
        EXPECT_EQ(History(), before);
        ASSERT_TRUE(WaitUntil([&] {
            return (!c.history || History().size() > before.size()) && (!c.box || m_boxes.texts.size() > boxes);
        }));
        // The box comes once every answer is in: a box, or a line, tells that all are.
        const QString added = History().mid(before.size());
        if (c.history) {
            EXPECT_TRUE(added.endsWith(QString::fromUtf8(c.history))) << added.toStdString();
        } else {
            EXPECT_EQ(added, QString());
        }
        if (c.box) {
            ASSERT_EQ(m_boxes.texts.size(), boxes + 1);
            EXPECT_TRUE(m_boxes.texts.last().contains(QString::fromUtf8(c.box))) << m_boxes.texts.last().toStdString();
        } else {
            EXPECT_EQ(m_boxes.texts.size(), boxes) << m_boxes.texts.join(u'|').toStdString();
        }
        if (!c.sent) {
            EXPECT_EQ(Writes(sim), writes);
        }
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), m_meter);
    }
}

// Values written together are named in one box, in the order written.
TEST_F(ValueWritesSimTest, WritesOfOneActionShareOneBox)
{
    CSimPeer sim;
    ASSERT_TRUE(Connect(sim));
    ASSERT_EQ(sim.Command("close"), "ok");
    ASSERT_TRUE(WaitUntil([this] { return !m_meter->GetMaster()->IsTcpReady(); }));
    const QString history = History();
    CValueWrites* writes = CValueWrites::Begin(nullptr);
    EXPECT_TRUE(writes->Write(Def("Druck"), m_meter, "2.5", nullptr, true, false));
    EXPECT_FALSE(writes->Write(Def("Messstelle"), m_meter, QString::fromUtf8("Łódź-Płn 01"), nullptr, true, false));
    EXPECT_TRUE(writes->Write(Def("TempC"), m_meter, "12.5", nullptr, true, false));
    writes->End();
    ASSERT_TRUE(WaitUntil([this] { return !m_boxes.texts.isEmpty(); }));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    const QStringList lines = m_boxes.texts.first().split(u'\n');
    ASSERT_EQ(lines.size(), 4) << m_boxes.texts.first().toStdString();
    EXPECT_TRUE(lines[1].startsWith("Druck (Druck)"));
    EXPECT_TRUE(lines[2].contains(QString::fromUtf8("„?ód?-P?n 01“"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("Temperatur (TempC)"));
    EXPECT_EQ(History(), history);
}

// One register's values read alike in the history whichever language wrote them: numbers
// with a point, as typed with a comma or shown with the language's own mark.
TEST_F(ValueWritesSimTest, TheHistoryWritesNumbersWithAPointInEveryLanguage)
{
    CSimPeer sim;
    ASSERT_TRUE(Connect(sim));
    const Cusewert* cutOff = Def("VwUg");
    ASSERT_TRUE(cutOff);
    CMbId registrations;
    {
        CMbRegisterSet set(registrations, m_meter->GetMaster());
        cutOff->Register(m_meter, &set);
    }
    ASSERT_TRUE(WaitUntil([&] { return registrations.IsUpdated(); }));
    const struct
    {
        int language;
        const char* typed;
        const char* line; // the end of the line
    } cases[] = {
        {LANG_RU, "0,35", " 0.300 "}, {LANG_DE, "0,4", " 0.350 "}, {LANG_EN, "0.45", " 0.400 "}, {LANG_PL, "0,5", " 0.450 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        theApp.SetLanguage(c.language);
        const QString before = History();
        ASSERT_TRUE(WriteText(cutOff, m_meter, QString::fromLatin1(c.typed), &registrations, true, false, nullptr));
        ASSERT_TRUE(WaitUntil([&] { return History().size() > before.size(); }));
        const QString line = History().mid(before.size());
        EXPECT_TRUE(line.contains(QString::fromLatin1(c.line))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(": " + QString::fromLatin1(c.typed).replace(u',', u'.') + "\n")) << line.toStdString();
        // The next line's old value is this one, read back.
        ASSERT_TRUE(WaitUntil([&] {
            double value = 0;
            const CMbRegisterSet set(registrations, m_meter->GetMaster());
            return cutOff->ReadDouble(m_meter, &set, &value)
                && std::abs(value - QString::fromLatin1(c.typed).replace(u',', u'.').toDouble()) < 1e-6;
        }));
    }
    theApp.SetLanguage(LANG_DE);
    registrations.UnregisterAll();
}

} // namespace
