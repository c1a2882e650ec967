// Workflow windows with a real help pane, in the running program against the simulator: the
// shipped workflow from the menu as a new user runs it (with the gallery's pictures), the
// binding language on a page, the window's own rules, and the window configuration.
#include "WorkflowTestSupport.h"
#include "core/config/workflow/WorkflowNavigation.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/platform/AppEvent.h"
#include "core/util/LangStrings.h"
#include "core/util/Monitor.h"
#include "core/util/textids/WorkflowsTextIds.h"
#include "gui/config/Workflows.h"
#include "gui/tables/grid/GridValues.h"
#include "support/OwnCatalogueVersion.h"
#include "support/UrlCatcher.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QXmlStreamReader>
#include <cstring>

namespace {

QString History()
{
    QFile file(theApp.GetHistoryPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool GridShowsValues(CDlgWorkflow* window)
{
    CGridValues* grid = window->GetGrid();
    if (grid->GetRowCount() < 2)
        return false;
    for (int row = 1; row < grid->GetRowCount(); ++row)
        if (grid->GetItemText(row, VGC_VALUE) == QLatin1String("???"))
            return false;
    return true;
}

TEST_F(WorkflowProgram, ANewUserRunsTheShippedWorkflowFromTheMenu)
{
    // The shipped workflows were copied into the user's workflow folder at start.
    EXPECT_TRUE(QFile::exists(Path("appdata/Quorvalent/Workflows_de/Inbetriebnahme.xml")));
    EXPECT_TRUE(QFile::exists(Path("appdata/Quorvalent/Workflows_de/Inbetriebnahme_einstellen.html")));
    ASSERT_NE(WorkflowMenuItem("Signalpruefung"), nullptr);
    CDlgWorkflow* window = OpenFromMenu("Inbetriebnahme");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetMeter(), theApp.GetMeters().front());
    EXPECT_EQ(window->windowTitle(), "Inbetriebnahme - Messwerte prüfen - USM 1");
    EXPECT_EQ(window->size(), QSize(780, 640));
    EXPECT_FALSE(window->GetButton(CDlgWorkflow::IDC_BACK)->isVisibleTo(window));
    EXPECT_EQ(window->GetButton(CDlgWorkflow::IDC_NEXT)->text(), "Weiter");
    EXPECT_EQ(window->GetButton(CDlgWorkflow::IDC_BUTTON1)->text(), "Prüfliste");
    EXPECT_FALSE(window->GetButton(CDlgWorkflow::IDC_BUTTON2)->isVisibleTo(window));

    // Live values in the grid and in the page. The page is read once the window has bound
    // it: a script sent while a screen's page is still loading may go to the one it replaces.
    ASSERT_TRUE(WaitFor([window] { return GridShowsValues(window); }));
    ASSERT_TRUE(WaitForBindings(window));
    EXPECT_EQ(window->GetGrid()->GetRowCount(), 7);
    ASSERT_TRUE(WaitForText(window, "[ReadFromUSM=\"Cm:W\"]", [](const QString& t) { return t.contains(u','); }));
    EXPECT_EQ(Text(window, "[ReadFromUSM=\"Cm:E\"]"), "m/s");
    EXPECT_EQ(Text(window, "[ReadFromUSM=\"Messstelle:w\"]"), "QV-DEMO");
    WindowShot(window, "workflow-1-grid-and-live-page");

    // A link moves to the form, whose inputs a Monitor may not use.
    Click(window, "a[href=\"goto:einstellen\"]");
    ASSERT_TRUE(WaitFor([window] { return window->GetCurrentScreen() == 1; }));
    ASSERT_TRUE(WaitForBindings(window));
    EXPECT_EQ(window->windowTitle(), "Inbetriebnahme - Betriebsbedingungen einstellen - USM 1");
    EXPECT_FALSE(window->GetGrid()->isVisibleTo(window));
    EXPECT_TRUE(window->GetButton(CDlgWorkflow::IDC_BACK)->isEnabled());
    ASSERT_TRUE(WaitFor([window] { return Attribute(window, "input[name=\"Druck\"]", "value").toString() == "40,000"; }));
    EXPECT_EQ(Attribute(window, "input[name=\"Druck\"]", "disabled").toString(), "disabled");
    EXPECT_EQ(Attribute(window, "select[name=\"FlowUnit\"]", "disabled").toString(), "disabled");
    EXPECT_EQ(Js(window, "Array.from(document.querySelector('select').options).map(o => o.text).join('|')").toString(),
              "m3/h|acfh");
    WindowShot(window, "workflow-2-form-as-monitor");

    // Logged in as Configurator, the page opens its inputs without being loaded again.
    Js(window, "window.marker = 'still the same page'");
    theApp.SetUser(2, {});
    ASSERT_TRUE(WaitFor([window] { return Attribute(window, "input[name=\"Druck\"]", "disabled").isNull(); }));
    EXPECT_TRUE(Attribute(window, "select[name=\"FlowUnit\"]", "disabled").isNull());
    EXPECT_EQ(Js(window, "window.marker").toString(), "still the same page");

    // The user writes the site's tag and the flow unit.
    const QString history = History();
    Js(window, "document.querySelector('input[name=\"Messstelle\"]').value = 'NORD 7';"
               "document.querySelector('select[name=\"FlowUnit\"]').selectedIndex = 1; true");
    WindowShot(window, "workflow-3-form-as-configurator");
    Click(window, "input[type=\"submit\"]");
    ASSERT_TRUE(WaitFor([this] { return m_sim.Command("get 1 1021") == "value 1"; }));
    // Each line follows the meter's answer to its write, the flow unit's too.
    ASSERT_TRUE(WaitFor([&history] {
        const QString added = History().mid(history.size());
        return added.contains("(Messstelle)") && added.contains("(FlowUnit)");
    }));
    const QString added = History().mid(history.size());
    EXPECT_TRUE(added.contains("NORD 7")) << added.toStdString();
    EXPECT_TRUE(added.contains("(FlowUnit)")) << added.toStdString();
    ASSERT_TRUE(WaitForText(window, "[ReadFromUSM=\"FlowUnit:W\"]", [](const QString& t) { return t == "acfh"; }));
    EXPECT_EQ(window->GetCurrentScreen(), 1);

    // On to the checklist; its Next reads OK and ends the workflow.
    Click(window, "a[href=\"goto:pruefliste\"]");
    ASSERT_TRUE(WaitFor([window] { return window->GetCurrentScreen() == 2; }));
    ASSERT_TRUE(WaitForBindings(window));
    EXPECT_EQ(window->GetButton(CDlgWorkflow::IDC_NEXT)->text(), "OK");
    ASSERT_TRUE(WaitFor([window] { return GridShowsValues(window); }));
    ASSERT_TRUE(WaitForText(window, "[ReadFromUSM=\"Nennweite:W\"]", [](const QString& t) { return t == "200"; }));
    WindowShot(window, "workflow-4-checklist-after-goto");
    window->GetButton(CDlgWorkflow::IDC_BACK)->click();
    EXPECT_EQ(window->GetCurrentScreen(), 1);
    ASSERT_TRUE(WaitForBindings(window));
    Click(window, "a[href=\"goto:pruefliste\"]");
    ASSERT_TRUE(WaitFor([window] { return window->GetCurrentScreen() == 2; }));
    QPointer<CDlgWorkflow> guard(window);
    window->GetButton(CDlgWorkflow::IDC_NEXT)->click();
    ASSERT_TRUE(WaitFor([&guard] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
}

// A meter that answers slowly: the page says it writes while its values are on their way,
// its button is locked meanwhile, and clicks while it writes queue nothing. Each changed value
// is written once, with one history line.
TEST_F(WorkflowProgram, AFormBeingWrittenSaysSoAndOneClickWritesOnce)
{
    theApp.SetUser(2, {});
    CDlgWorkflow* window = OpenFromMenu("Inbetriebnahme");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForBindings(window));
    Click(window, "a[href=\"goto:einstellen\"]");
    ASSERT_TRUE(WaitFor([window] { return window->GetCurrentScreen() == 1; }));
    ASSERT_TRUE(WaitForBindings(window));
    ASSERT_TRUE(WaitFor([window] { return Attribute(window, "input[name=\"Druck\"]", "value").toString() == "40,000"; }));
    Js(window, "document.querySelector('input[name=\"Messstelle\"]').value = 'SUED 3';"
               "document.querySelector('input[name=\"Druck\"]').value = '41,5';"
               "document.querySelector('input[name=\"TempC\"]').value = '11';"
               "document.querySelector('select[name=\"FlowUnit\"]').selectedIndex = 1; true");
    const QString history = History();
    const auto writes = [this] { return m_sim.Command("writes").section(u' ', 1).toInt(); };
    const int before = writes();
    ASSERT_EQ(m_sim.Command("reply 400"), "ok");
    // Three clicks as a user makes them.
    for (int click = 0; click < 3; ++click) {
        MouseClick(window, "input[type=\"submit\"]");
        QTest::qWait(300);
    }
    ASSERT_TRUE(WaitFor([window] { return window->IsWriting(); }));
    const QString note = LoadLangString(IDS_WORKFLOW_WRITING);
    ASSERT_TRUE(WaitForText(window, "[data-qv-writing]", [&note](const QString& t) { return t == note; }));
    const QString locked = "document.querySelector('input[type=\"submit\"]').disabled";
    EXPECT_TRUE(Js(window, locked).toBool());
    WindowShot(window, "workflow-5-writing");
    MouseClick(window, "input[type=\"submit\"]");
    ASSERT_TRUE(WaitFor([window] { return !window->IsWriting(); }, 60000));
    ASSERT_TRUE(WaitForText(window, "[data-qv-writing]", [](const QString& t) { return t == "(none)"; }));
    EXPECT_FALSE(Js(window, locked).toBool());
    ASSERT_EQ(m_sim.Command("reply 5"), "ok");
    // Whatever the clicks queued has been served once a request queued now is answered.
    const CMbRecordRef last = CMbRecordRef::NewWithEvent();
    window->GetMeter()->GetMaster()->QueueReadRegisters(200, 1, last.get(), 0, 0);
    ASSERT_TRUE(last->event->Wait(TEST_WAIT_MS));
    QCoreApplication::processEvents();
    EXPECT_EQ(writes(), before + 4);
    const QString added = History().mid(history.size());
    for (const char* macro : {"(Messstelle)", "(Druck)", "(TempC)", "(FlowUnit)"})
        EXPECT_EQ(added.count(QLatin1String(macro)), 1) << macro << added.toStdString();
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'\n').toStdString();
}

// The window's own guard, apart from the page's locked button: a form posted while the last
// one is still written (by a script, or before the page's script ran) writes nothing.
TEST_F(WorkflowProgram, AFormPostedWhileTheLastIsWrittenWritesNothing)
{
    theApp.SetUser(2, {});
    CDlgWorkflow* window = OpenFromMenu("Inbetriebnahme");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForBindings(window));
    Click(window, "a[href=\"goto:einstellen\"]");
    ASSERT_TRUE(WaitFor([window] { return window->GetCurrentScreen() == 1; }));
    ASSERT_TRUE(WaitForBindings(window));
    ASSERT_TRUE(WaitFor([window] { return Attribute(window, "input[name=\"Druck\"]", "value").toString() == "40,000"; }));
    const QString history = History();
    const auto writes = [this] { return m_sim.Command("writes").section(u' ', 1).toInt(); };
    const int before = writes();
    ASSERT_EQ(m_sim.Command("reply 400"), "ok");
    const QUrl post(QStringLiteral("%1:%2").arg(QLatin1String(WORKFLOW_POST_SCHEME),
                                                QString::fromLatin1(QUrl::toPercentEncoding("Messstelle=SUED+3&Druck=41%2C5"))));
    for (int posts = 0; posts < 3; ++posts) {
        bool cancel = false;
        emit window->GetBrowser()->Page()->beforeNavigate(post, false, true, &cancel);
        EXPECT_TRUE(cancel);
        EXPECT_TRUE(window->IsWriting());
    }
    ASSERT_TRUE(WaitFor([window] { return !window->IsWriting(); }, 60000));
    ASSERT_EQ(m_sim.Command("reply 5"), "ok");
    const CMbRecordRef last = CMbRecordRef::NewWithEvent();
    window->GetMeter()->GetMaster()->QueueReadRegisters(200, 1, last.get(), 0, 0);
    ASSERT_TRUE(last->event->Wait(TEST_WAIT_MS));
    QCoreApplication::processEvents();
    EXPECT_EQ(writes(), before + 2);
    const QString added = History().mid(history.size());
    for (const char* macro : {"(Messstelle)", "(Druck)"})
        EXPECT_EQ(added.count(QLatin1String(macro)), 1) << macro << added.toStdString();
}

TEST_F(WorkflowProgram, AnotherLanguageBringsItsOwnWorkflows)
{
    // As the user settings change the language.
    theApp.SetLanguage(1);
    EnsureShippedWorkflows();
    EXPECT_TRUE(QFile::exists(Path("appdata/Quorvalent/Workflows_en/Commissioning_settings.html")));
    EXPECT_EQ(WorkflowMenuItem("Inbetriebnahme"), nullptr);
    CDlgWorkflow* window = OpenFromMenu("Commissioning");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Commissioning - Check the readings - USM 1");
    EXPECT_EQ(window->GetButton(CDlgWorkflow::IDC_NEXT)->text(), "Next");
    ASSERT_TRUE(WaitFor([window] { return GridShowsValues(window); }));
    ASSERT_TRUE(WaitForText(window, "[ReadFromUSM=\"Cm:N\"]", [](const QString& t) { return t == "Speed of sound"; }));
    ASSERT_TRUE(WaitForText(window, "[ReadFromUSM=\"Cm:W\"]", [](const QString& t) { return t.contains(u'.'); }));
    WindowShot(window, "workflow-en-commissioning");
    theApp.SetLanguage(0);
}

class WorkflowPage : public WorkflowProgram
{
protected:
    void SetUp() override
    {
        WorkflowProgram::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile(UserData("Testablauf.xml"),
                  "<tqo title='Testablauf' gridheight='80'>"
                  "<screen id='werte' title='Werte'>"
                  "<valuelist><v macro='Cm'/><v macro='VolumenStrom'/></valuelist>"
                  "<help><html><body>"
                  "<p><span id='f1' ReadFromUSM='Temp'>-</span> <span id='f2' ReadFromUSM='Foo:W'>-</span>"
                  " <span id='f3' ReadFromUSM='Cm:X'>-</span></p>"
                  "<p><span id='live' ReadFromUSM='VolumenStrom:W'>-</span> <span id='frozen'"
                  " ReadFromUSM='VolumenStrom:w'>-</span> <span id='name' ReadFromUSM='Cm:N'>-</span>"
                  " <span id='unit' ReadFromUSM='Cm:E'>-</span></p>"
                  "<form action='WriteToUSM' method='post'>"
                  "<input id='temp' name='TempC' type='text'/><input id='druck' name='Druck' type='text'/>"
                  "<select id='unitsel' name='FlowUnit'><option>alt</option></select>"
                  "<select id='cmsel' name='Cm'><option>alt</option></select>"
                  "<input id='send' type='submit' value='Schreiben'/></form>"
                  "<a id='nowhere' href='goto:nirgends'>nirgends</a> <a id='next' href='goto:zwei'>zwei</a>"
                  " <a id='ext' href='https://www.xov.example/hilfe'>Hilfe</a>"
                  " <a id='blank' target='_blank' href='https://www.xov.example/neu'>neu</a>"
                  "<span id='own'>-</span><script>document.getElementById('own').textContent = 'lief';</script>"
                  "</body></html></help>"
                  "<button1 goto='fern'>Fern</button1></screen>"
                  "<screen id='zwei' title='Zwei' gridheight='0'><help src='seite.html'/></screen>"
                  "<screen id='fern' title='Fern' gridheight='0'><help src='"
                      + m_web.Url("fern.html").toUtf8()
                      + "'/></screen>"
                        "</tqo>");
        WriteFile(UserData("seite.html"), "<html><body><span id='k' ReadFromUSM='Cm:K'>-</span></body></html>");
    }

    CLocalWebServer m_web{"<html><head><title>Fern</title></head><body><span id='k' ReadFromUSM='Cm:K'>-</span>"
                          "<form action='WriteToUSM'><input id='temp' name='TempC'></form></body></html>"};
};

TEST_F(WorkflowPage, BoundElementsFollowTheirLetters)
{
    CDlgWorkflow* window = OpenFromMenu("Testablauf");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForText(window, "#f1", [](const QString& t) { return t == "Temp???"; }));
    EXPECT_EQ(Text(window, "#f2"), "Foo???");
    EXPECT_EQ(Text(window, "#f3"), "X???");
    ASSERT_TRUE(WaitForText(window, "#name", [](const QString& t) { return t == "Schallgeschwindigkeit"; }));
    EXPECT_EQ(Text(window, "#unit"), "m/s");
    // The page's own scripts do not run.
    EXPECT_EQ(Text(window, "#own"), "-");

    // The select offers the enumeration's texts and shows the meter's; one bound to a value
    // without texts is left empty.
    EXPECT_EQ(Js(window, "Array.from(document.getElementById('unitsel').options).map(o => o.text).join('|')").toString(),
              "m3/h|acfh");
    EXPECT_EQ(Js(window, "document.getElementById('cmsel').options.length").toInt(), 0);
    ASSERT_TRUE(WaitFor([window] { return Attribute(window, "#temp", "value").toString() == "13,00"; }));
    EXPECT_EQ(Js(window, "document.getElementById('unitsel').selectedIndex").toInt(), 0);

    // The upper-case letter follows the meter, the lower-case one keeps its first value, and
    // what the user typed stays.
    const QString frozen = Text(window, "#frozen");
    EXPECT_NE(frozen, "???");
    Js(window, "document.getElementById('temp').value = '99'");
    ASSERT_TRUE(WaitForText(window, "#live", [&](const QString& t) { return t != frozen && t != "???"; }));
    const QString moved = Text(window, "#live");
    ASSERT_TRUE(WaitForText(window, "#live", [&](const QString& t) { return t != moved; }));
    EXPECT_EQ(Text(window, "#frozen"), frozen);
    EXPECT_EQ(Js(window, "document.getElementById('temp').value").toString(), "99");
}

TEST_F(WorkflowPage, LinksMoveBetweenScreensOrLeaveForTheDesktopAndRemotePagesStayUnbound)
{
    CUrlCatcher desktop({"http", "https", "file"});
    CDlgWorkflow* window = OpenFromMenu("Testablauf");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForText(window, "#f1", [](const QString& t) { return t == "Temp???"; }));

    // Outside addresses go to the desktop; the pane stays where it is.
    const QUrl page = window->GetBrowser()->url();
    Click(window, "#ext");
    Click(window, "#blank");
    ASSERT_TRUE(WaitFor([&desktop] { return desktop.urls.size() == 2; }));
    EXPECT_EQ(desktop.urls[0], QUrl("https://www.xov.example/hilfe"));
    EXPECT_EQ(desktop.urls[1], QUrl("https://www.xov.example/neu"));
    EXPECT_EQ(window->GetBrowser()->url(), page);
    EXPECT_EQ(Text(window, "#f1"), "Temp???");

    // A link to no screen stays; one to a screen shows it and its page (a file) is bound.
    Click(window, "#nowhere");
    Click(window, "#next");
    ASSERT_TRUE(WaitFor([window] { return window->GetCurrentScreen() == 1; }));
    EXPECT_EQ(window->GetHistory().Screens(), std::vector<int>({0, 1}));
    EXPECT_EQ(window->windowTitle(), "Testablauf - Zwei - USM 1");
    ASSERT_TRUE(WaitForText(window, "#k", [](const QString& t) { return t == "A-5"; }));

    // Back, then the free button to a remote page: shown, but nothing on it is bound.
    window->GetButton(CDlgWorkflow::IDC_BACK)->click();
    ASSERT_EQ(window->GetCurrentScreen(), 0);
    ASSERT_TRUE(WaitForText(window, "#f1", [](const QString& t) { return t == "Temp???"; }));
    QSignalSpy loaded(window->GetBrowser(), &QWebEngineView::loadFinished);
    window->GetButton(CDlgWorkflow::IDC_BUTTON1)->click();
    ASSERT_TRUE(WaitFor([&loaded] { return !loaded.isEmpty(); }));
    EXPECT_TRUE(loaded.first().at(0).toBool());
    EXPECT_EQ(Js(window, "document.title").toString(), "Fern");
    // A second round trip: a binding pass would have shown by now.
    Js(window, "1");
    EXPECT_EQ(Text(window, "#k"), "-");
    EXPECT_TRUE(window->GetBindings().Bindings().empty());
    EXPECT_TRUE(Attribute(window, "#temp", "disabled").isNull());
    EXPECT_EQ(window->GetHistory().Screens(), std::vector<int>({0, 2}));
    EXPECT_TRUE(desktop.urls.size() == 2);
}

// A screen's page shown while the engine still refuses the link that asked for it may end
// its load reported as failed, or not reported at all, and the engine may report the refusal
// while the page it replaces is still there. Here the view's reports are held back and
// given as each case says: the page shown is bound all the same, and only it.
TEST_F(WorkflowPage, AScreensPageIsBoundHoweverTheEngineReportsItsLoad)
{
    enum class EReport { None, FailedBeforeThePage, FailedOnceShown };
    const struct
    {
        const char* name;
        EReport report;
    } cases[] = {
        {"no report", EReport::None},
        {"failed, reported before the page came", EReport::FailedBeforeThePage},
        {"failed, reported once the page shows", EReport::FailedOnceShown},
    };
    CDlgWorkflow* window = OpenFromMenu("Testablauf");
    ASSERT_NE(window, nullptr);
    CBrowser* browser = window->GetBrowser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->ShowScreen(0);
        ASSERT_TRUE(WaitForText(window, "#f1", [](const QString& t) { return t == "Temp???"; }));
        ASSERT_TRUE(WaitForBindings(window));

        browser->blockSignals(true);
        window->ShowScreen(1);
        if (c.report == EReport::FailedBeforeThePage) {
            browser->blockSignals(false);
            emit browser->loadFinished(false);
            browser->blockSignals(true);
        }
        const bool shown = WaitFor([window] { return Js(window, "!!document.getElementById('k')").toBool(); });
        browser->blockSignals(false);
        ASSERT_TRUE(shown);
        if (c.report == EReport::FailedOnceShown)
            emit browser->loadFinished(false);
        ASSERT_TRUE(WaitForText(window, "#k", [](const QString& t) { return t == "A-5"; }));
        // The one element of the page shown; none of the page it replaced.
        EXPECT_EQ(window->GetBindings().Bindings().size(), 1u);
    }
}

// A screen's page the engine drops before it shows (as it may when it is asked for while
// another page's load still ends): the page replaced stays and the engine loads nothing, so
// the window asks for the page again, a written one and a file alike.
TEST_F(WorkflowPage, AScreensPageTheEngineDropsIsAskedForAgain)
{
    const struct
    {
        int from;
        int to;
        const char* element;
        const char* text;
    } cases[] = {
        {0, 1, "#k", "A-5"},
        {1, 0, "#f1", "Temp???"},
    };
    CDlgWorkflow* window = OpenFromMenu("Testablauf");
    ASSERT_NE(window, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        window->ShowScreen(c.from);
        ASSERT_TRUE(WaitForBindings(window));
        window->ShowScreen(c.to);
        // Before the engine's event loop takes the navigation a step further.
        window->GetBrowser()->stop();
        ASSERT_TRUE(WaitForText(window, c.element, [&c](const QString& t) { return t == QLatin1String(c.text); }));
        EXPECT_EQ(window->GetCurrentScreen(), c.to);
    }
}

// The meter identified anew with another catalogue version: the page is bound again by that
// version's definitions. A value at another register shows that register's value (its input
// too), a macro the version does not hold shows its fault and its field is locked, and a
// select offers the new texts only; back on the shipped version all is as before.
TEST_F(WorkflowProgram, ThePageFollowsTheMetersCatalogueVersion)
{
    theApp.SetUser(2, {});
    WriteFile(UserData("Versionen.xml"),
              "<tqo title='Versionen' gridheight='0'><screen id='a' title='A' gridheight='0'><help><html><body>"
              "<span id='temp' ReadFromUSM='TempC:W'>-</span> <span id='druck' ReadFromUSM='Druck:W'>-</span>"
              "<form action='WriteToUSM' method='post'><input id='tempin' name='TempC' type='text'/>"
              "<input id='druckin' name='Druck' type='text'/>"
              "<select id='unitsel' name='FlowUnit'><option>alt</option></select>"
              "<input id='send' type='submit' value='Schreiben'/></form>"
              "</body></html></help></screen></tqo>");
    CDlgWorkflow* window = OpenFromMenu("Versionen");
    ASSERT_NE(window, nullptr);
    CUSM* meter = window->GetMeter();
    const auto options = [window] {
        return Js(window, "Array.from(document.getElementById('unitsel').options).map(o => o.text).join('|')").toString();
    };
    const auto shipped = [&] {
        ASSERT_TRUE(WaitForText(window, "#temp", [](const QString& t) { return t == "13,00"; }));
        ASSERT_TRUE(WaitFor([window] { return Attribute(window, "#tempin", "value").toString() == "13,00"; }));
        ASSERT_TRUE(WaitForText(window, "#druck", [](const QString& t) { return t == "40,000"; }));
        EXPECT_TRUE(Attribute(window, "#druckin", "disabled").isNull());
        EXPECT_EQ(options(), "m3/h|acfh");
    };
    shipped();

    // The new temperature's register: one nothing else on the site reads, holding 21.5.
    const int moved = MeterCatalogue()->FindByMacro(meter, "PfadLaenge3")->reg;
    const float value = 21.5f;
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(moved).arg(bits & 0xFFFF)), "ok");
    ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(moved + 1).arg(bits >> 16)), "ok");
    {
        COwnCatalogueVersion version(*MeterCatalogue(), meter);
        version.Change("TempC", [moved](Cusewert& def) { def.reg = moved; });
        version.Drop("Druck");
        version.Change("FlowUnit", [](Cusewert& def) {
            for (QStringList& texts : def.enums)
                texts = QStringList({"m3/s", "cfs"});
        });
        version.Enter();
        EXPECT_TRUE(WaitForText(window, "#temp", [](const QString& t) { return t == "21,50"; })) << Text(window, "#temp").toStdString();
        EXPECT_TRUE(WaitFor([window] { return Attribute(window, "#tempin", "value").toString() == "21,50"; }));
        EXPECT_EQ(Text(window, "#druck"), "Druck???");
        EXPECT_EQ(Attribute(window, "#druckin", "disabled").toString(), "disabled");
        EXPECT_EQ(options(), "m3/s|cfs");
        version.Leave();
        shipped();
    }
}

TEST_F(WorkflowProgram, WindowRulesForOneScreenNoScreensAndTheLanguage)
{
    WriteFile(UserData("Einzeln.xml"), "<tqo title='Einzeln'><screen id='a' title='A'>"
                                       "<button2 goto='a'>Nochmal</button2></screen></tqo>");
    WriteFile(UserData("Falsch.xml"), "<?xml version='1.0'?>\n<!-- <tqo> -->\n<workflow/>\n");
    CDlgWorkflow* single = OpenFromMenu("Einzeln");
    ASSERT_NE(single, nullptr);
    QPushButton* next = single->GetButton(CDlgWorkflow::IDC_NEXT);
    EXPECT_EQ(next->text(), "OK");
    EXPECT_FALSE(single->GetButton(CDlgWorkflow::IDC_BACK)->isEnabled());
    // No grid height in the file: the template's grid; a screen without help has no pane minimum.
    EXPECT_EQ(single->GetGridBottom(), single->GetMeasures().gridTop + single->GetMeasures().gridHeight);
    // A free button to the same screen: Back returns to where it was pressed.
    single->GetButton(CDlgWorkflow::IDC_BUTTON2)->click();
    EXPECT_EQ(single->GetHistory().Screens(), std::vector<int>({0, 0}));
    EXPECT_TRUE(single->GetButton(CDlgWorkflow::IDC_BACK)->isEnabled());

    // The language of the buttons follows the program's.
    theApp.SetLanguage(1);
    EXPECT_EQ(next->text(), "OK");
    EXPECT_EQ(single->GetButton(CDlgWorkflow::IDC_BACK)->text(), "Back");
    theApp.SetLanguage(0);
    EXPECT_EQ(single->GetButton(CDlgWorkflow::IDC_BACK)->text(), "Zurück");

    // A file whose root is not a workflow's: no screens, a blank pane, buttons that do nothing.
    CDlgWorkflow* wrong = OpenFromMenu("Falsch");
    ASSERT_NE(wrong, nullptr);
    EXPECT_TRUE(wrong->GetWorkflow().screens.empty());
    ASSERT_TRUE(WaitFor([wrong] { return wrong->GetBrowser()->url() == QUrl("about:blank"); }));
    EXPECT_EQ(wrong->GetGrid()->GetRowCount(), 1);
    wrong->OnNext();
    wrong->OnBack();
    wrong->OnButton(0);
    EXPECT_EQ(wrong->GetCurrentScreen(), -1);
    EXPECT_EQ(wrong->windowTitle(), "Falsch - USM 1");
    EXPECT_TRUE(m_boxes.isEmpty());

    // A file that is not well formed: the XML loader's box, and no window at all.
    WriteFile(UserData("Kaputt.xml"), "<tqo title='Kaputt'><screen id='a'>\n");
    const std::size_t windows = Windows(false).size();
    EXPECT_EQ(OpenFromMenu("Kaputt"), nullptr);
    EXPECT_EQ(Windows(false).size(), windows);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].contains("Kaputt.xml")) << m_boxes[0].toStdString();
    m_boxes.clear();

    // Next on the final screen closes the window.
    QPointer<CDlgWorkflow> guard(single);
    next->click();
    ASSERT_TRUE(WaitFor([&guard] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
}

TEST_F(WorkflowProgram, TheSplitterMovesTheGridWithinItsBounds)
{
    WriteFile(UserData("Teiler.xml"), "<tqo title='Teiler' width='780' height='640'><screen gridheight='150'>"
                                      "<valuelist><v macro='Druck'/></valuelist><help><p>Hilfe</p></help></screen></tqo>");
    CDlgWorkflow* window = OpenFromMenu("Teiler");
    ASSERT_NE(window, nullptr);
    // The grid's write access follows the user's level.
    CGridValues* grid = window->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 2);
    EXPECT_FALSE(grid->EditCell(1, VGC_VALUE));
    theApp.SetUser(2, {});
    EXPECT_TRUE(grid->EditCell(1, VGC_VALUE));
    grid->EndEditing();
    theApp.SetUser(0, {});
    QWidget* client = window->GetClient();
    const sWorkflowMeasures& m = window->GetMeasures();
    EXPECT_TRUE(window->IsSplitterEnabled());
    EXPECT_EQ(window->GetGridBottom(), m.gridTop + 150);
    const int band = window->GetGridBottom() + m.splitterGap / 2;
    // Outside the band nothing moves.
    Drag(window, band + 8, band + 100);
    EXPECT_EQ(window->GetGridBottom(), m.gridTop + 150);
    Drag(window, band, band + 100);
    EXPECT_EQ(window->GetGridBottom(), m.gridTop + 250);
    EXPECT_EQ(window->GetGrid()->geometry().bottom() + 1, m.gridTop + 250);
    EXPECT_EQ(window->GetBrowser()->geometry().top(), m.gridTop + 250 + m.splitterGap);
    // Not above the grid's minimum.
    Drag(window, window->GetGridBottom() + m.splitterGap / 2, m.gridTop + 10);
    EXPECT_EQ(window->GetGridBottom(), m.gridTop + 250);
    // A smaller window keeps the help pane's minimum.
    window->resize(600, 300);
    ASSERT_TRUE(WaitFor([client] { return client->height() == 300; }));
    EXPECT_EQ(window->GetGridBottom(), 300 - m.splitterGap - m.bottomMargin - 40);
    EXPECT_EQ(window->GetBrowser()->geometry().height(), 40);
    // Growing again keeps the grid where it was.
    window->resize(600, 700);
    ASSERT_TRUE(WaitFor([client] { return client->height() == 700; }));
    EXPECT_EQ(window->GetGridBottom(), 300 - m.splitterGap - m.bottomMargin - 40);
}

TEST_F(WorkflowProgram, WindowConfigurationKeepsWorkflowWindows)
{
    CDlgWorkflow* first = OpenFromMenu("Inbetriebnahme");
    ASSERT_NE(first, nullptr);
    first->setGeometry(100, 120, 700, 450);
    CAppEvent select(WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(theApp.GetMeters()[1]));
    QCoreApplication::sendEvent(m_frame, &select);
    CDlgWorkflow* second = OpenFromMenu("Signalpruefung");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetMeter(), theApp.GetMeters()[1]);
    second->showMaximized();
    const QString path = Path("fenster.tvk");
    ASSERT_TRUE(theApp.SaveWindowConfig(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(xml.contains("<workflow>Inbetriebnahme</workflow>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<usm>USM 1</usm>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<left>100</left>") && xml.contains("<right>800</right>") && xml.contains("<bottom>570</bottom>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<show>3</show>")) << xml.toStdString();

    for (CDlgWorkflow* window : Windows(false))
        delete window;
    ASSERT_TRUE(Windows(false).empty());
    theApp.RestoreWindowConfig(nullptr, path);
    std::vector<CDlgWorkflow*> restored = Windows();
    ASSERT_EQ(restored.size(), 2u);
    std::sort(restored.begin(), restored.end(),
              [](CDlgWorkflow* a, CDlgWorkflow* b) { return a->windowTitle() < b->windowTitle(); });
    EXPECT_EQ(restored[0]->windowTitle(), "Inbetriebnahme - Messwerte prüfen - USM 1");
    EXPECT_EQ(restored[0]->geometry(), QRect(100, 120, 700, 450));
    EXPECT_FALSE(restored[0]->isMaximized());
    EXPECT_EQ(restored[1]->GetMeter(), theApp.GetMeters()[1]);
    EXPECT_TRUE(restored[1]->isMaximized());
    // Restored windows are saved again, like those the menu opened.
    ASSERT_TRUE(theApp.SaveWindowConfig(Path("wieder.tvk")));
    QFile again(Path("wieder.tvk"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(again.readAll()).count("<dlgworkflow>"), 2);

    // A workflow or meter that is gone restores nothing.
    QFile gone(Path("weg.tvk"));
    ASSERT_TRUE(gone.open(QIODevice::WriteOnly));
    gone.write("<winconf version='1'><dlgworkflow><workflow>Weg</workflow><usm>USM 1</usm></dlgworkflow>"
               "<dlgworkflow><workflow>Inbetriebnahme</workflow><usm>USM 9</usm></dlgworkflow></winconf>");
    gone.close();
    theApp.RestoreWindowConfig(nullptr, Path("weg.tvk"));
    EXPECT_EQ(Windows().size(), 2u);

    // Edges beyond every screen: the window comes back on the screen.
    QFile far(Path("fern.tvk"));
    ASSERT_TRUE(far.open(QIODevice::WriteOnly));
    far.write("<winconf version='1'><dlgworkflow><workflow>Inbetriebnahme</workflow><usm>USM 1</usm>"
              "<left>-2147483648</left><top>2147483647</top><right>2147483647</right><bottom>-2147483648</bottom>"
              "</dlgworkflow></winconf>");
    far.close();
    theApp.RestoreWindowConfig(nullptr, Path("fern.tvk"));
    ASSERT_EQ(Windows().size(), 3u);
    const QRect screen = MonitorRects().front();
    for (CDlgWorkflow* window : Windows()) {
        const QRect place = window->geometry();
        EXPECT_TRUE(screen.contains(place.topLeft()) && place.width() <= screen.width() && place.height() <= screen.height())
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    }
}

} // namespace
