// The bound values of a help page against the meter simulator, without a browser: what the
// binding pass shows at once, the refresh of live and frozen values, inputs and selects
// filled once, their access by user level, and posted values written with their history
// lines only where the level allows.
#include "core/config/workflow/WorkflowBindings.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/HeldValue.h"
#include "core/meter/values/MbRegisterSet.h"
#include "gui/tables/grid/GridSimTestSupport.h"
#include "support/TestLanguages.h"

#include <QUrl>
#include <cstring>
#include <algorithm>
#include <map>

namespace {

class WorkflowBindingsSimTest : public GridSimTest
{
protected:
    WorkflowMacroLookup Lookup() const
    {
        return [this](const QString& macro) { return s_catalogue->FindByMacro(m_meter, macro); };
    }

    // The updates of one kind, by element.
    static std::map<int, sPageUpdate> Of(const std::vector<sPageUpdate>& updates, sPageUpdate::EWhat what)
    {
        std::map<int, sPageUpdate> found;
        for (const sPageUpdate& update : updates)
            if (update.what == what)
                found[update.element] = update;
        return found;
    }

};

TEST_F(WorkflowBindingsSimTest, ThePassShowsFaultsAtOnceAndTheRefreshFillsTheRest)
{
    const std::vector<sPageCandidate> page = {
        {BIND_DISPLAY, "Temp"},          // 0
        {BIND_DISPLAY, "Foo:W"},         // 1
        {BIND_DISPLAY, "Cm:X"},          // 2
        {BIND_DISPLAY, "Cm:K"},          // 3
        {BIND_DISPLAY, "Cm:N"},          // 4
        {BIND_DISPLAY, "Cm:E"},          // 5
        {BIND_DISPLAY, "VolumenStrom:W"}, // 6
        {BIND_DISPLAY, "VolumenStrom:w"}, // 7
        {BIND_INPUT, "TempC"},           // 8
        {BIND_INPUT, "Unbekannt"},       // 9
        {BIND_SELECT, "FlowUnit"},       // 10
        {BIND_SELECT, "Cm"},             // 11: no enumeration
    };
    CWorkflowBindings bindings(m_meter);
    const std::vector<sPageUpdate> first = bindings.Bind(page, Lookup());
    const auto texts = Of(first, sPageUpdate::TEXT);
    EXPECT_EQ(texts.at(0).text, "Temp???");
    EXPECT_EQ(texts.at(1).text, "Foo???");
    EXPECT_EQ(texts.at(2).text, "X???");
    for (int e : {3, 4, 5, 6, 7})
        EXPECT_EQ(texts.at(e).text, "???") << e;
    const auto options = Of(first, sPageUpdate::OPTIONS);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options.at(10).options, QStringList({"m3/h", "acfh"}));
    // At Monitor level the bound input and select are locked.
    const auto locked = Of(first, sPageUpdate::DISABLED);
    ASSERT_EQ(locked.size(), 2u);
    EXPECT_EQ(locked.at(8).number, 1);
    EXPECT_EQ(locked.at(10).number, 1);
    EXPECT_EQ(bindings.Bindings().size(), 7u);

    // Nothing moves before every registration was read.
    std::vector<sPageUpdate> refresh;
    ASSERT_TRUE(WaitUntil([&] {
        refresh = bindings.Refresh();
        return !refresh.empty() && Of(refresh, sPageUpdate::TEXT).at(6).text != "???";
    }));
    auto shown = Of(refresh, sPageUpdate::TEXT);
    EXPECT_EQ(shown.at(3).text, "A-5");
    EXPECT_EQ(shown.at(4).text, "Schallgeschwindigkeit");
    EXPECT_EQ(shown.at(5).text, "m/s");
    const QString frozen = shown.at(7).text;
    EXPECT_NE(frozen, "???");
    EXPECT_EQ(Of(refresh, sPageUpdate::VALUE).at(8).text, "13,00");
    EXPECT_EQ(Of(refresh, sPageUpdate::SELECTED).at(10).number, 0);

    // Afterwards only the upper-case letters follow the meter: the frozen value, the input
    // and the select are left as they are.
    ASSERT_TRUE(WaitUntil([&] {
        refresh = bindings.Refresh();
        const auto live = Of(refresh, sPageUpdate::TEXT);
        EXPECT_EQ(live.count(7), 0u);
        return live.count(6) && live.at(6).text != frozen;
    }));
    EXPECT_TRUE(Of(refresh, sPageUpdate::VALUE).empty());
    EXPECT_TRUE(Of(refresh, sPageUpdate::SELECTED).empty());

    theApp.SetUser(2, {});
    const auto open = Of(bindings.InputAccess(), sPageUpdate::DISABLED);
    EXPECT_EQ(open.at(8).number, 0);
    EXPECT_EQ(open.at(10).number, 0);

    bindings.Release();
    EXPECT_TRUE(bindings.Bindings().empty());
    EXPECT_TRUE(bindings.Refresh().empty());
}

TEST_F(WorkflowBindingsSimTest, APathTheMeterDoesNotUseShowsItsNameAndNothingElse)
{
    const std::vector<sPageCandidate> page = {
        {BIND_DISPLAY, "G0:W"}, {BIND_DISPLAY, "G4:N"}, {BIND_DISPLAY, "G4:W"}, {BIND_DISPLAY, "G4:E"},
        {BIND_DISPLAY, "G5:W"},
    };
    CWorkflowBindings bindings(m_meter);
    bindings.Bind(page, Lookup());
    std::map<int, sPageUpdate> shown;
    ASSERT_TRUE(WaitUntil([&] {
        // Paths 5 and 6 switched off (a sample of the meter would switch them on again).
        m_meter->SetPathMask(QStringLiteral("11110000"));
        shown = Of(bindings.Refresh(), sPageUpdate::TEXT);
        return shown.count(0) && shown.at(0).text != "???";
    }));
    EXPECT_EQ(shown.at(1).text, "Performance Pfad 5");
    for (int e : {2, 3, 4})
        EXPECT_EQ(shown.at(e).text, "") << e;
    // Path 5 in use again: its value and unit.
    m_meter->SetPathMask(QStringLiteral("11111100"));
    shown = Of(bindings.Refresh(), sPageUpdate::TEXT);
    EXPECT_NE(shown.at(2).text, "");
    EXPECT_EQ(shown.at(3).text, "%");
}

TEST_F(WorkflowBindingsSimTest, PostedValuesAreWrittenOnlyWhereTheLevelAllows)
{
    CWorkflowBindings bindings(m_meter);
    bindings.Bind({{BIND_INPUT, "TempC"}, {BIND_SELECT, "FlowUnit"}}, Lookup());
    ASSERT_TRUE(WaitUntil([&] { return !bindings.Refresh().empty(); }));
    const QString posted = "TempC=12%2C5&Cm=400&FlowUnit=acfh&Druck=viel&Unbekannt=1";

    // A Monitor's page writes nothing, whatever it posts.
    const int before = Writes();
    EXPECT_EQ(bindings.WritePosted(posted, Lookup(), nullptr), 0);

    theApp.SetUser(2, {});
    const QByteArray history = History();
    // Cm is a display value and Druck does not parse: both are left, the others written.
    EXPECT_EQ(bindings.WritePosted(posted, Lookup(), nullptr), 2);
    ASSERT_TRUE(WaitUntil([this] { return m_sim.Command("get 1 1021") == "value 1"; }));
    ASSERT_TRUE(WaitUntil([this] { return m_sim.Command("get 1 503") == "value 16712"; }));
    EXPECT_EQ(Writes(), before + 2);
    // The lines follow the meter's answers.
    ASSERT_TRUE(WaitUntil([&] {
        const QByteArray now = History().mid(history.size());
        return now.contains("(TempC)") && now.contains("(FlowUnit)");
    }));
    const QString added = QString::fromUtf8(History().mid(history.size()));
    EXPECT_TRUE(added.contains("(TempC)") && added.contains("13.00") && added.contains("12.5")) << added.toStdString();
    EXPECT_TRUE(added.contains("(FlowUnit)")) << added.toStdString();
    EXPECT_FALSE(added.contains("(Druck)") || added.contains("(Cm)")) << added.toStdString();
}

// The Commissioning page's form with the link closed: nothing is recorded and one box names
// each value with its reason; a site tag the meter cannot hold is never sent. With the link
// up again the same form gives one history line for each value.
TEST_F(WorkflowBindingsSimTest, PostedValuesThatDoNotReachTheMeterAreNamedAndNotRecorded)
{
    CWorkflowBindings bindings(m_meter);
    bindings.Bind({{BIND_INPUT, "Messstelle"}, {BIND_INPUT, "Druck"}, {BIND_INPUT, "TempC"}, {BIND_SELECT, "FlowUnit"}},
                  Lookup());
    ASSERT_TRUE(WaitUntil([&] { return !bindings.Refresh().empty(); }));
    theApp.SetUser(2, {});
    const QString posted = "Messstelle=Nord+1&Druck=2%2C5&TempC=12%2C5&FlowUnit=acfh";
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_TRUE(WaitUntil([this] { return !m_meter->GetMaster()->IsTcpReady(); }));
    const QByteArray history = History();
    EXPECT_EQ(bindings.WritePosted(posted + "&Messstelle=%C5%81%C3%B3d%C5%BA-P%C5%82n+01", Lookup(), nullptr),
              4);
    ASSERT_TRUE(WaitUntil([this] { return !m_boxes.texts.isEmpty(); }));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    const QStringList lines = m_boxes.texts.first().split(u'\n');
    ASSERT_EQ(lines.size(), 6) << m_boxes.texts.first().toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8("Der USM M1 hat diese Werte nicht übernommen oder nicht bestätigt:"));
    const QString notSent = QString::fromUtf8(" – keine Verbindung zum USM, nicht gesendet");
    EXPECT_EQ(lines[1], "Messstellenname (Messstelle): neuer Wert Nord 1" + notSent);
    EXPECT_EQ(lines[2], "Druck (Druck): neuer Wert 2,5" + notSent);
    EXPECT_EQ(lines[3], "Temperatur (TempC): neuer Wert 12,5" + notSent);
    EXPECT_EQ(lines[4], "Einheit Durchfluss (FlowUnit): neuer Wert acfh" + notSent);
    EXPECT_TRUE(lines[5].startsWith(QString::fromUtf8("Messstellenname (Messstelle): neuer Wert Łódź-Płn 01 – nicht gesendet")))
        << lines[5].toStdString();
    EXPECT_TRUE(lines[5].endsWith(QString::fromUtf8("„?ód?-P?n 01“"))) << lines[5].toStdString();
    EXPECT_EQ(History(), history);

    ASSERT_EQ(m_sim.Command("open"), "ok");
    ASSERT_TRUE(WaitUntil([this] { return m_meter->GetMaster()->IsTcpReady(); }));
    const int writes = Writes();
    EXPECT_EQ(bindings.WritePosted(posted, Lookup(), nullptr), 4);
    const char* const macros[] = {"(Messstelle)", "(Druck)", "(TempC)", "(FlowUnit)"};
    ASSERT_TRUE(WaitUntil([&] {
        const QByteArray added = History().mid(history.size());
        return std::all_of(std::begin(macros), std::end(macros), [&](const char* m) { return added.contains(m); });
    }));
    const QString added = QString::fromUtf8(History().mid(history.size()));
    for (const char* macro : macros)
        EXPECT_EQ(added.count(QString::fromLatin1(macro)), 1) << macro << added.toStdString();
    EXPECT_EQ(Writes(), writes + 4);
    EXPECT_EQ(m_boxes.texts.size(), 1);
}

// A form posts its untouched fields too: what the meter holds, as the page shows it or as
// the same number typed otherwise, is not written again and gets no history line. A value
// written but not read back since is the meter's no longer: the page's old text is written.
TEST_F(WorkflowBindingsSimTest, PostedValuesTheMeterHoldsAreNotWrittenAgain)
{
    CWorkflowBindings bindings(m_meter);
    bindings.Bind({{BIND_INPUT, "Messstelle"}, {BIND_INPUT, "Druck"}, {BIND_INPUT, "TempC"}, {BIND_SELECT, "FlowUnit"}},
                  Lookup());
    std::map<int, sPageUpdate> shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown = Of(bindings.Refresh(), sPageUpdate::VALUE);
        return shown.size() == 3;
    }));
    ASSERT_EQ(shown.at(2).text, "13,00");
    theApp.SetUser(2, {});
    const QByteArray history = History();
    const int writes = Writes();
    const auto posted = [&shown](int element) { return QString::fromLatin1(QUrl::toPercentEncoding(shown.at(element).text)); };
    const QString asShown = "Messstelle=" + posted(0) + "&Druck=" + posted(1) + "&TempC=13%2C00&FlowUnit=m3%2Fh";
    EXPECT_EQ(bindings.WritePosted(asShown, Lookup(), nullptr), 0);
    EXPECT_EQ(bindings.WritePosted("TempC=13", Lookup(), nullptr), 0);

    // A changed value is written; the page's old text right after it is written too, and
    // the meter ends with it.
    EXPECT_EQ(bindings.WritePosted("TempC=12%2C5&Druck=" + posted(1), Lookup(), nullptr),
              1);
    EXPECT_EQ(bindings.WritePosted("TempC=13%2C00", Lookup(), nullptr), 1);
    ASSERT_TRUE(WaitUntil([&] { return Writes() == writes + 2; }));
    ASSERT_TRUE(WaitUntil([&] { return History().mid(history.size()).count("(TempC)") == 2; }));
    ASSERT_TRUE(WaitUntil([&] {
        const CMbRegisterSet set(bindings.Registrations(), m_meter->GetMaster());
        QString text;
        return m_meter->GetMaster()->IsReadCurrent(502, 2, HELD_ANSWER_MS)
               && Cusewert::ReadText(s_catalogue->FindByMacro(m_meter, "TempC"), text, m_meter, &set) == "13,00";
    }));
    EXPECT_EQ(Writes(), writes + 2);
    EXPECT_FALSE(History().mid(history.size()).contains("(Druck)"));
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

// The meter changes its pressure itself while the page is open; the user changes only the
// site tag. The form posts the pressure the page showed, which is not written back: the
// meter keeps its own, the page shows it, and the history names only the tag.
TEST_F(WorkflowBindingsSimTest, AFieldTheUserLeftAloneIsNotWrittenAndShowsTheMetersNewValue)
{
    CWorkflowBindings bindings(m_meter);
    bindings.Bind({{BIND_INPUT, "Messstelle"}, {BIND_INPUT, "Druck"}, {BIND_SELECT, "FlowUnit"}}, Lookup());
    std::map<int, sPageUpdate> shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown = Of(bindings.Refresh(), sPageUpdate::VALUE);
        return shown.size() == 2;
    }));
    const QString pressure = shown.at(1).text;
    theApp.SetUser(2, {});
    // 45 bar, as the meter keeps a float: low word first.
    const float meters = 45.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &meters, 4);
    ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 500 %1").arg(bits & 0xFFFF)), "ok");
    ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 501 %1").arg(bits >> 16)), "ok");
    // The program has read the meter's new pressure; the page was not refreshed since.
    ASSERT_TRUE(WaitUntil([&] {
        const CMbRegisterSet set(bindings.Registrations(), m_meter->GetMaster());
        QString text;
        return Cusewert::ReadText(s_catalogue->FindByMacro(m_meter, "Druck"), text, m_meter, &set) == "45,000";
    }));
    const QByteArray history = History();
    const int writes = Writes();
    const QString posted = "Messstelle=SUED+3&Druck=" + QString::fromLatin1(QUrl::toPercentEncoding(pressure)) + "&FlowUnit=m3%2Fh";
    EXPECT_EQ(bindings.WritePosted(posted, Lookup(), nullptr), 1);
    ASSERT_TRUE(WaitUntil([&] { return History().mid(history.size()).contains("(Messstelle)"); }));
    // The page is given the meter's new pressure, the tag it was written, and nothing else.
    std::vector<sPageUpdate> refresh;
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<sPageUpdate> more = bindings.Refresh();
        refresh.insert(refresh.end(), more.begin(), more.end());
        const auto values = Of(refresh, sPageUpdate::VALUE);
        return values.count(0) && values.at(0).text == "SUED 3" && values.count(1) && values.at(1).text == "45,000";
    }));
    EXPECT_TRUE(Of(refresh, sPageUpdate::SELECTED).empty());
    EXPECT_EQ(Writes(), writes + 1);
    EXPECT_EQ(m_sim.Command("get 1 501"), QStringLiteral("value %1").arg(bits >> 16));
    const QByteArray added = History().mid(history.size());
    EXPECT_FALSE(added.contains("(Druck)")) << added.constData();
    // Posted again as the page now shows it: nothing is written.
    EXPECT_EQ(bindings.WritePosted("Messstelle=SUED+3&Druck=45%2C000&FlowUnit=m3%2Fh", Lookup(), nullptr), 0);
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(u'|').toStdString();
}

// A page's whole numbers and dates the meter cannot hold are named in the box with their
// reasons and not written; a date past 2038 is written and the page shows it as typed, not
// read back as a signed count (1903).
TEST_F(WorkflowBindingsSimTest, PostedNumbersAndDatesTheMeterCannotHoldAreNamedAndADateIn2040ShowsAsTyped)
{
    SelectTestLanguage(LANG_EN);
    CWorkflowBindings bindings(m_meter);
    bindings.Bind({{BIND_INPUT, "Nennweite"}, {BIND_INPUT, "MesswerkNr"}, {BIND_INPUT, "Uhrzeit"},
                   {BIND_DISPLAY, "Uhrzeit:W"}},
                  Lookup());
    ASSERT_TRUE(WaitUntil([&] { return Of(bindings.Refresh(), sPageUpdate::VALUE).size() == 3; }));
    theApp.SetUser(2, {});
    const QByteArray history = History();
    const int writes = Writes();
    EXPECT_EQ(bindings.WritePosted("Nennweite=70000&MesswerkNr=-1&Uhrzeit=1%2F1%2F1899+12%3A00%3A00+AM", Lookup(), nullptr),
              0);
    ASSERT_TRUE(WaitUntil([this] { return !m_boxes.texts.isEmpty(); }));
    const QStringList lines = m_boxes.texts.first().split(u'\n');
    ASSERT_EQ(lines.size(), 4) << m_boxes.texts.first().toStdString();
    EXPECT_EQ(lines[1], QString::fromUtf8("Nominal diameter (Nennweite): new value 70000 – not sent: outside -32768 … 32767"));
    EXPECT_EQ(lines[2], QString::fromUtf8("Meter body number (MesswerkNr): new value -1 – not sent: outside 0 … 4294967295"));
    EXPECT_EQ(lines[3], QString::fromUtf8("Device clock (Uhrzeit): new value 1/1/1899 12:00:00 AM – not sent: a date the USM "
                                          "cannot hold (1/1/1970 12:00:00 AM … 2/7/2106 6:28:15 AM)"));
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(History(), history);

    EXPECT_EQ(bindings.WritePosted("Uhrzeit=1%2F1%2F2040+12%3A00%3A00+AM", Lookup(), nullptr), 1);
    ASSERT_TRUE(WaitUntil([this] { return m_sim.Command("get 1 220") == "value 32384"; }));
    EXPECT_EQ(m_sim.Command("get 1 221"), "value 33706");
    ASSERT_TRUE(WaitUntil([&] {
        const auto shown = Of(bindings.Refresh(), sPageUpdate::TEXT);
        return shown.count(3) && shown.at(3).text == "1/1/2040 12:00:00 AM";
    }));
    ASSERT_TRUE(WaitUntil([&] { return History().size() > history.size(); }));
    EXPECT_TRUE(History().endsWith("new value: 1/1/2040 12:00:00 AM\n")) << History().constData();
    EXPECT_EQ(m_boxes.texts.size(), 1);

    // -1 over an unsigned 4294967295 leaves the same bits, yet is no value the meter holds:
    // named, not passed over as held already.
    ASSERT_EQ(m_sim.Command("set 1 100 65535"), "ok");
    ASSERT_EQ(m_sim.Command("set 1 101 65535"), "ok");
    ASSERT_TRUE(WaitUntil([&] {
        const CMbRegisterSet set(bindings.Registrations(), m_meter->GetMaster());
        QString text;
        return Cusewert::ReadText(s_catalogue->FindByMacro(m_meter, "MesswerkNr"), text, m_meter, &set) == "4294967295";
    }));
    EXPECT_EQ(bindings.WritePosted("MesswerkNr=-1", Lookup(), nullptr), 0);
    ASSERT_TRUE(WaitUntil([this] { return m_boxes.texts.size() == 2; }));
    EXPECT_TRUE(m_boxes.texts.last().endsWith(QString::fromUtf8("new value -1 – not sent: outside 0 … 4294967295")))
        << m_boxes.texts.last().toStdString();
    SelectTestLanguage(LANG_DE);
}

} // namespace
