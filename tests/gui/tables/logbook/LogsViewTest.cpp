// The logs screen's content on the simulator's meter: a kind chosen in the list is read
// with its progress in the grid's place, the meter history's filter edits over the columns,
// the archives' date pickers, the refresh request of a meter changed while hidden, the
// delete of an archive, the window configuration, and a picture of every kind.
#include "support/LogsHost.h"
#include "LogsTestSupport.h"
#include "support/QtPrinters.h"
#include "support/TimeBound.h"
#include "core/app/AppCore.h"
#include "core/app/users/UserLevels.h"
#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/platform/AppEvent.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/Xml.h"
#include "gui/tables/lists/ListLogs.h"
#include "gui/tables/logbook/GridLogs.h"
#include "gui/tables/logbook/LogsView.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/AppMessage.h"

#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintEvent>
#include <QRegion>

namespace {

// Whether a paint laid the message box out anew beyond what it painted: the rest of the box
// then shows what was there before until something else paints it.
class CMessagePaints : public QObject
{
public:
    explicit CMessagePaints(CLogsView& view) : m_view(view) { view.installEventFilter(this); }
    ~CMessagePaints() override { m_view.removeEventFilter(this); }

    bool ClippedANewBox() const { return m_clipped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_view || event->type() != QEvent::Paint)
            return false;
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        const QRect before = m_view.GetMessageRect();
        // The paint lays the box out: it is handed on here to see the box it laid out.
        static_cast<QObject&>(m_view).event(event);
        const QRect box = m_view.GetMessageRect();
        // QRegion::contains(QRect) asks only for an overlap.
        m_clipped = m_clipped || (box != before && !(QRegion(box) - region).isEmpty());
        return true;
    }

private:
    CLogsView& m_view;
    bool m_clipped = false;
};

class LogsViewTest : public LogsTest
{
protected:
    void SetUp() override
    {
        LogsTest::SetUp();
        theApp.AddToolWindow(&m_host);
    }
    void TearDown() override
    {
        theApp.RemoveToolWindow(&m_host);
        LogsTest::TearDown();
    }

    // A picture of the screen for the gallery.
    void Snap(QWidget& widget, const QString& name)
    {
        QDir gallery(QStringLiteral(QV_GALLERY_DIR));
        gallery.mkpath(QStringLiteral("."));
        EXPECT_TRUE(widget.grab().save(gallery.filePath(QStringLiteral("logs-%1.png").arg(name))));
    }

    // A read queues each block once the window has taken the last one's answer, and each
    // answer moves the bar: under the thread sanitizer every repaint takes a quarter of a
    // second (it checks each byte the double buffer copies to the window), so a read of
    // forty blocks takes twenty seconds, and more on a busy machine.
    bool WaitForRead()
    {
        return WaitUntil([&] { return !m_view.GetGrid()->IsReading(); }, TimeBoundMs(TEST_WAIT_MS));
    }

    // The screen shown on the simulator's meter, as the frame's meter: its first load.
    bool OpenOnSimMeter()
    {
        m_host.meter = AddSimMeter();
        if (!m_host.meter)
            return false;
        m_host.show();
        m_view.OnMeterChanged(m_host.meter);
        return true;
    }

    // A kind as the user picks it in the list.
    void Pick(int kind) { m_host.m_list.SelectKind(kind); }

    // The read of a silent meter in every language, in the view's place of the logs screen at
    // 1024 x 768 and 1366 x 768 and in one much narrower: the text wraps within its box, the
    // bar stands below it, as high as its percentage, and the box lies within the view.
    void ExpectTheSilentNoteAndTheBarToFit()
    {
        const struct
        {
            int width, height;
        } places[] = {{784, 588}, {1126, 588}, {380, 400}};
        const QFontMetrics percent(GetStyleFont(0));
        for (const int language : {LANG_DE, LANG_EN, LANG_RU, LANG_PL, LANG_ES}) {
            theApp.SetLanguage(language);
            const QString text = m_view.MessageText();
            ASSERT_TRUE(text.contains(u'\n')) << text.toStdString();
            for (const auto& place : places) {
                SCOPED_TRACE(QStringLiteral("%1: %2 x %3").arg(language).arg(place.width).arg(place.height).toStdString());
                m_host.resize(CLogsHost::PANE + 2 * CLogsHost::MARGIN + place.width,
                              CLogsHost::TOP + CLogsHost::MARGIN + place.height);
                m_view.resize(place.width, place.height);
                m_view.repaint();
                const QRect box = m_view.GetMessageRect();
                const QRect note = m_view.GetNoteRect();
                const QRect bar = m_view.GetBarRect();
                EXPECT_TRUE(m_view.rect().contains(box)) << box.width() << "x" << box.height();
                EXPECT_TRUE(box.contains(note) && box.contains(bar));
                // The whole text as it is drawn there.
                const QRect drawn = QFontMetrics(GetStyleFont(11)).boundingRect(
                    note, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
                EXPECT_TRUE(note.contains(drawn)) << drawn.width() << "x" << drawn.height() << " in " << note.width()
                                                  << "x" << note.height();
                EXPECT_GE(bar.height(), percent.height());
                EXPECT_GT(bar.top(), note.bottom());
            }
        }
        theApp.SetLanguage(LANG_DE);
        m_host.resize(1200, 700);
        m_view.setGeometry(CLogsHost::PANE + CLogsHost::MARGIN, CLogsHost::TOP,
                           m_host.width() - CLogsHost::PANE - 2 * CLogsHost::MARGIN,
                           m_host.height() - CLogsHost::TOP - CLogsHost::MARGIN);
    }

    CLogsHost m_host;
    CLogsView& m_view = m_host.m_view;
    CSimPeer m_otherSim; // a second meter's
};

TEST_F(LogsViewTest, KindReadWithProgressInTheGridsPlace)
{
    ASSERT_TRUE(OpenOnSimMeter()); // the first load: the meter history
    EXPECT_EQ(m_view.GetKind(), LOG_KIND_HISTORY);
    EXPECT_FALSE(m_view.HasExportButton()); // no rows: nothing to export

    m_sim.Command(QStringLiteral("delay 20"));
    Pick(LOG_KIND_EVENTS);
    ASSERT_TRUE(WaitUntil([&] { return m_view.GetProgress() > 0; }));
    EXPECT_FALSE(m_view.GetGrid()->isVisible());
    EXPECT_FALSE(m_view.HasExportButton());
    m_view.repaint();
    const QRect box = m_view.GetMessageRect();
    EXPECT_EQ(box.width(), std::min(m_view.width() - 20, 640));
    EXPECT_NEAR(box.center().x(), m_view.width() / 2, 1);
    Snap(m_host, QStringLiteral("reading"));
    m_sim.Command(QStringLiteral("delay 0"));
    ASSERT_TRUE(WaitForRead());
    EXPECT_TRUE(m_view.GetGrid()->isVisible());
    EXPECT_EQ(m_view.GetProgress(), -1);
    EXPECT_EQ(m_view.GetTitle(), "Nord:  USM Event Log");
    EXPECT_TRUE(m_view.HasExportButton());
    EXPECT_TRUE(m_view.HasRefreshButton());
    EXPECT_FALSE(m_view.HasDeleteButton());

    Pick(LOG_KIND_COMMLOG);
    EXPECT_FALSE(m_view.HasRefreshButton());
    EXPECT_FALSE(m_view.HasExportButton());
    EXPECT_EQ(m_view.GetTitle(), "Modbusmeldungen");
}

// A logbook of a silent meter is read from the start again and again: the view says that
// the meter does not answer and that the read goes on, in a box of two lines, and the read
// ends by itself once the meter answers.
TEST_F(LogsViewTest, AReadOfASilentMeterSaysItWaitsForTheMeter)
{
    ASSERT_TRUE(OpenOnSimMeter());
    // The read starts while the meter answers, slowly enough that its box of one line shows
    // first; then the meter falls silent.
    ASSERT_EQ(m_sim.Command(QStringLiteral("delay 20")), "ok");
    const CMessagePaints paints(m_view);
    Pick(LOG_KIND_EVENTS);
    ASSERT_TRUE(WaitUntil([&] {
        m_host.meter->GetValueStore()->Poll();
        return m_view.GetProgress() != -1 && m_view.MessageText() == "Lese Daten..." && !m_view.GetMessageRect().isEmpty();
    }));
    // Painted with that text (the box is laid out as it is painted).
    m_view.repaint();
    const int oneLine = m_view.GetNoteRect().height();
    ASSERT_EQ(m_sim.Command(QStringLiteral("noreply on")), "ok");
    ASSERT_EQ(m_sim.Command(QStringLiteral("delay 0")), "ok");
    const QString silent = QString::fromUtf8("Lese Daten: der USM antwortet nicht.\r\n"
                                             "Das Lesen geht weiter, sobald er wieder antwortet.");
    // The store samples as the application's tick has it do.
    ASSERT_TRUE(WaitUntil([&] {
        m_host.meter->GetValueStore()->Poll();
        return m_view.MessageText() == silent && m_view.GetProgress() == 0;
    }));
    // Two lines over the bar, painted whole at once: the box of one line painted before is no
    // bound of what the read's progress repaints.
    const QFontMetrics metrics(GetStyleLogFont(11));
    EXPECT_TRUE(WaitUntil([&] {
        m_host.meter->GetValueStore()->Poll();
        return m_view.GetNoteRect().height() > oneLine;
    })) << m_view.GetNoteRect().height();
    EXPECT_GE(m_view.GetNoteRect().height(), metrics.height() + metrics.lineSpacing());
    EXPECT_FALSE(paints.ClippedANewBox());
    EXPECT_GT(m_view.GetBarRect().top(), m_view.GetNoteRect().bottom());
    Snap(m_host, QStringLiteral("reading-silent"));
    ExpectTheSilentNoteAndTheBarToFit();

    ASSERT_EQ(m_sim.Command(QStringLiteral("noreply off")), "ok");
    ASSERT_TRUE(WaitUntil([&] {
        m_host.meter->GetValueStore()->Poll();
        return !m_view.GetGrid()->IsReading();
    }));
    EXPECT_EQ(m_view.GetProgress(), -1);
    EXPECT_TRUE(m_view.GetGrid()->isVisible());
}

TEST_F(LogsViewTest, HistoryFilterEditsFollowTheColumns)
{
    for (int i = 0; i < 3; ++i) {
        AppCore()->AddHistoryEntry(QStringLiteral("Nord"), QStringLiteral("Druck geändert %1").arg(i));
        AppCore()->AddHistoryEntry(QStringLiteral("Süd"), QStringLiteral("Login"));
    }
    m_host.show();
    m_view.OnMeterChanged(nullptr);
    CGridLogs* grid = m_view.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 1 + 6);
    EXPECT_EQ(grid->y(), CLogsView::GRID_TOP_HISTORY);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_view.GetFilter(i)->isVisible());
    EXPECT_EQ(m_view.GetFilter(0)->x(), grid->GetColumnWidth(0));
    EXPECT_EQ(m_view.GetFilter(1)->x(), grid->GetColumnWidth(0) + grid->GetColumnWidth(1));
    EXPECT_EQ(m_view.GetFilter(2)->geometry().right(), m_view.width() - 1);

    m_view.GetFilter(0)->setText(QStringLiteral("  nord "));
    EXPECT_EQ(grid->Table().VisibleRowCount(), 3);
    m_view.GetFilter(2)->setText(QStringLiteral("2"));
    EXPECT_EQ(grid->Table().VisibleRowCount(), 1);

    // Dragging the first divider moves the edits with it.
    grid->horizontalHeader()->resizeSection(0, 200);
    EXPECT_EQ(m_view.GetFilter(0)->x(), 200);

    // Another kind hides them.
    Pick(LOG_KIND_COMMLOG);
    EXPECT_FALSE(m_view.GetFilter(0)->isVisible());
    EXPECT_EQ(grid->y(), 0);
}

TEST_F(LogsViewTest, ArchiveDatePickersAndDelete)
{
    ASSERT_TRUE(OpenOnSimMeter());
    Pick(LOG_KIND_MONTH_ARCHIVE);
    ASSERT_TRUE(WaitForRead());
    CGridLogs* grid = m_view.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 1 + 14);
    QDateEdit* from = m_view.GetFromPicker();
    QDateEdit* to = m_view.GetToPicker();
    ASSERT_TRUE(from->isVisible());
    EXPECT_EQ(grid->y(), CLogsView::GRID_TOP_ARCHIVE);
    EXPECT_EQ(to->y(), CLogsView::ROW_STEP);
    EXPECT_EQ(from->width(), grid->GetColumnWidth(0));
    EXPECT_EQ(from->date(), QDate(2025, 2, 1));
    EXPECT_EQ(to->date(), QDate(2026, 3, 1));
    EXPECT_EQ(from->minimumDate(), QDate(2025, 2, 1));
    EXPECT_EQ(grid->Table().VisibleRowCount(), 14);
    // The pickers write dates as the grid's times do, in the language's form.
    EXPECT_TRUE(grid->GetItemText(1, 0).startsWith(from->text() + u' ')) << from->text().toStdString();
    SelectRuntimeLocale(1);
    SendAppMessage(&m_view, WM_APP_LANGUAGE_CHANGED);
    EXPECT_EQ(from->text(), "2/1/2025");
    SelectRuntimeLocale(0);
    SendAppMessage(&m_view, WM_APP_LANGUAGE_CHANGED);

    // One day covers that whole day.
    from->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(grid->Table().VisibleRowCount(), 1);
    // A to day before the from day hides every row.
    to->setDate(QDate(2026, 2, 1));
    EXPECT_EQ(grid->Table().VisibleRowCount(), 0);

    // At Monitor the delete is not offered; sent all the same, it asks, then deletes nothing and
    // says why.
    EXPECT_FALSE(m_view.HasDeleteButton());
    m_boxes.answers = {IDYES};
    m_view.Delete();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.texts.mid(0, 1), QStringList{"Soll das Archiv „Monatsarchiv“ des USM Nord wirklich gelöscht werden? "
                                                   "Der USM hält seine Einträge danach nicht mehr."});
    EXPECT_TRUE(WaitUntil([&] { return m_boxes.texts.size() == 2; }));
    EXPECT_EQ(m_sim.Command(QStringLiteral("archive 3")), "records 14");
    EXPECT_TRUE(m_boxes.texts.value(1).contains("Monatsarchiv gelöscht – nicht gesendet: Schreiben braucht die "
                                                "Benutzerstufe Konfigurator, angemeldet ist Monitor"))
        << m_boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(grid->Table().VisibleRowCount(), 0);

    // A Configurator deletes it, after the question, and the history names the archive.
    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    ASSERT_TRUE(m_view.HasDeleteButton());
    m_boxes.answers = {IDNO};
    m_view.Delete();
    EXPECT_EQ(m_sim.Command(QStringLiteral("archive 3")), "records 14");
    m_boxes.answers = {IDYES};
    m_view.Delete();
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(m_sim.Command(QStringLiteral("archive 3")), "records 0");
    EXPECT_TRUE(WaitUntil([] {
        std::vector<sUsmHistEntry> history;
        theApp.ReadHistory(history);
        return !history.empty() && history.back().usm == "Nord" && history.back().msg == "Monatsarchiv gelöscht";
    }));
    theApp.SetUser(USER_LEVEL_MONITOR, {});
    EXPECT_FALSE(grid->HasRows());
    EXPECT_FALSE(from->isVisible());
    EXPECT_FALSE(m_view.HasExportButton());
}

// The frame chooses another meter while an archive is shown: the rows stay the last meter's,
// as an archive is read on demand, and a delete then, or one whose question was answered
// after the frame chose another meter, deletes no archive and says why. Read for the meter
// chosen, its archive is the one deleted.
TEST_F(LogsViewTest, ADeleteReachesOnlyTheMeterWhoseArchiveIsShown)
{
    ASSERT_TRUE(OpenOnSimMeter());
    CUSM* nord = m_host.meter;
    CUSM* sued = AddSimMeter(150, QStringLiteral("Sued"), &m_otherSim);
    ASSERT_NE(sued, nullptr);
    Pick(LOG_KIND_MONTH_ARCHIVE);
    ASSERT_TRUE(WaitForRead());
    CGridLogs* grid = m_view.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 1 + 14);
    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    const auto choose = [&](CUSM* meter) {
        m_host.meter = meter;
        m_view.OnMeterChanged(meter);
    };
    const auto records = [&] {
        return QStringList{m_sim.Command(QStringLiteral("archive 3")), m_otherSim.Command(QStringLiteral("archive 3"))};
    };
    const QStringList both = {"records 14", "records 14"};
    const QString notShown = QString::fromUtf8("Die gezeigten Einträge sind nicht dieses Archiv des gewählten USM %1. "
                                               "Nichts wurde gelöscht. Klicken Sie auf „Aktualisieren“, um es zu lesen.");

    choose(sued);
    EXPECT_EQ(grid->GetRowCount(), 1 + 14);
    m_boxes.answers = {IDYES};
    m_view.Delete();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.texts, QStringList{notShown.arg("Sued")});
    EXPECT_EQ(records(), both);

    // The frame chooses the other meter while the question is open.
    m_view.Refresh();
    ASSERT_TRUE(WaitForRead());
    m_boxes.texts.clear();
    m_boxes.onBox = [&] {
        if (m_boxes.texts.size() == 1)
            choose(nord);
        return IDYES;
    };
    m_view.Delete();
    QCoreApplication::processEvents();
    m_boxes.onBox = {};
    ASSERT_EQ(m_boxes.texts.size(), 2);
    EXPECT_TRUE(m_boxes.texts[0].contains("des USM Sued")) << m_boxes.texts[0].toStdString();
    EXPECT_EQ(m_boxes.texts[1], notShown.arg("Nord"));
    EXPECT_EQ(records(), both);

    choose(sued);
    m_boxes.answers = {IDYES};
    m_view.Delete();
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(records(), QStringList({"records 14", "records 0"}));
    theApp.SetUser(USER_LEVEL_MONITOR, {});
}

TEST_F(LogsViewTest, ArchiveThatFailsShowsWhyInsteadOfReading)
{
    ASSERT_TRUE(OpenOnSimMeter());
    m_sim.Command(QStringLiteral("exception 4"));
    Pick(LOG_KIND_PERIOD_ARCHIVE);
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(m_view.GetProgress(), -1);
    m_view.repaint();
    EXPECT_FALSE(m_view.GetMessageRect().isEmpty());
    Snap(m_host, QStringLiteral("archive-failed"));
    EXPECT_FALSE(m_view.GetGrid()->isVisible());
    EXPECT_TRUE(m_view.HasRefreshButton());
    m_sim.Command(QStringLiteral("clear"));
    m_view.Refresh();
    ASSERT_TRUE(WaitForRead());
    EXPECT_TRUE(m_view.GetGrid()->isVisible());
    EXPECT_TRUE(m_view.GetGrid()->HasRows());
}

// The meter stops and a refresh of the archive fails: the rows shown before stay, with their
// export, and the failure is said beside them. A read that succeeds replaces them.
TEST_F(LogsViewTest, ArchiveRefreshThatFailsKeepsTheRowsShownBefore)
{
    ASSERT_TRUE(OpenOnSimMeter());
    Pick(LOG_KIND_MONTH_ARCHIVE);
    ASSERT_TRUE(WaitForRead());
    CGridLogs* grid = m_view.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 1 + 14);
    const QString last = grid->GetItemText(14, 0);

    ASSERT_EQ(m_sim.Command(QStringLiteral("close")), "ok");
    m_view.Refresh();
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(m_view.GetRefreshFailure(), "Das Archiv konnte nach 5 Versuchen nicht gelesen werden.");
    EXPECT_TRUE(grid->isVisible());
    ASSERT_EQ(grid->GetRowCount(), 1 + 14);
    EXPECT_EQ(grid->GetItemText(14, 0), last);
    EXPECT_EQ(grid->Table().VisibleRowCount(), 14);
    EXPECT_TRUE(m_view.GetFromPicker()->isVisible());
    EXPECT_TRUE(m_view.HasExportButton());
    m_view.repaint();
    EXPECT_FALSE(m_view.GetMessageRect().isEmpty());
    EXPECT_FALSE(m_view.GetMessageRect().intersects(grid->geometry()));
    Snap(m_host, QStringLiteral("archive-refresh-failed"));

    ASSERT_EQ(m_sim.Command(QStringLiteral("open")), "ok");
    ASSERT_TRUE(WaitUntil([&] {
        m_host.meter->GetValueStore()->Poll();
        return m_host.meter->IsDataValid();
    }, TEST_WAIT_MS));
    m_view.Refresh();
    ASSERT_TRUE(WaitForRead());
    EXPECT_TRUE(m_view.GetRefreshFailure().isEmpty());
    EXPECT_EQ(grid->GetRowCount(), 1 + 14);
    m_view.repaint();
    EXPECT_TRUE(m_view.GetMessageRect().isEmpty());
}

TEST_F(LogsViewTest, MeterChangedWhileHiddenAsksForRefresh)
{
    ASSERT_TRUE(OpenOnSimMeter());
    Pick(LOG_KIND_PARAMETERS);
    ASSERT_TRUE(WaitForRead());

    m_host.hide();
    m_view.OnMeterChanged(m_host.meter);
    EXPECT_TRUE(m_view.IsRefreshNeeded());
    m_host.show();
    EXPECT_FALSE(m_view.GetGrid()->isVisible());
    // A read's progress does not take the request away.
    m_view.SetReadProgress(-1);
    EXPECT_FALSE(m_view.GetGrid()->isVisible());

    m_view.Refresh();
    EXPECT_FALSE(m_view.IsRefreshNeeded());
    ASSERT_TRUE(WaitForRead());
    EXPECT_TRUE(m_view.GetGrid()->isVisible());
    EXPECT_EQ(m_view.GetGrid()->GetRowCount(), 1 + 8);

    // The meter history is not read again when the meter changes.
    Pick(LOG_KIND_HISTORY);
    m_host.hide();
    m_view.OnMeterChanged(m_host.meter);
    EXPECT_FALSE(m_view.IsRefreshNeeded());
}

TEST_F(LogsViewTest, WindowConfiguration)
{
    m_host.meter = AddSimMeter();
    ASSERT_TRUE(m_host.meter);
    m_view.OnShown(m_host.meter);
    m_view.GetFilter(1)->setText(QStringLiteral(" admin "));
    m_host.m_list.SelectKind(LOG_KIND_DAY_ARCHIVE);
    ASSERT_TRUE(WaitForRead());

    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNode* element = xmlNewNode(nullptr, BAD_CAST "CScreenLogs");
    xmlDocSetRootElement(doc, element);
    m_view.WriteSettings(element);
    QString text;
    EXPECT_TRUE(XmlGetChildText(element, "filter_1", text));
    EXPECT_EQ(text, "admin");
    int kind = -1;
    EXPECT_TRUE(XmlGetChildInt(element, "logtype", kind));
    EXPECT_EQ(kind, LOG_KIND_DAY_ARCHIVE);

    CLogsHost restored;
    restored.meter = m_host.meter;
    restored.m_view.OnShown(m_host.meter);
    restored.m_view.ReadSettings(element);
    EXPECT_EQ(restored.m_list.GetCurSelKind(), LOG_KIND_DAY_ARCHIVE);
    EXPECT_EQ(restored.m_view.GetKind(), LOG_KIND_DAY_ARCHIVE);
    EXPECT_EQ(restored.m_view.GetFilter(1)->text(), "admin");
    xmlFreeDoc(doc);
    ASSERT_TRUE(WaitUntil([&] { return !restored.m_view.GetGrid()->IsReading(); }, 30000));
}

// Every kind on the screen as a user sees it, for the gallery.
TEST_F(LogsViewTest, GalleryOfEveryKind)
{
    AppCore()->AddHistoryEntry(QStringLiteral("Nord"), QStringLiteral("Parameter J-45 geschrieben"));
    AppCore()->AddHistoryEntry(QStringLiteral("Nord"), QStringLiteral("Login Experte"));
    AppCore()->SetUser(USER_LEVEL_EXPERT, {});
    ASSERT_TRUE(OpenOnSimMeter());
    const char* names[] = {"history", "parameter-log", "event-log", "modbus-messages", "substitute-values",
                           "period-archive", "day-archive", "month-archive"};
    for (int kind = 0; kind < LOG_KIND_COUNT; ++kind) {
        Pick(kind);
        ASSERT_EQ(m_view.GetKind(), kind);
        ASSERT_TRUE(WaitForRead());
        EXPECT_TRUE(m_view.GetGrid()->HasRows()) << names[kind];
        EXPECT_EQ(m_view.HasExportButton(), kind != LOG_KIND_COMMLOG) << names[kind];
        Snap(m_host, QLatin1String(names[kind]));
    }
    AppCore()->SetUser(0, {});
}

} // namespace
