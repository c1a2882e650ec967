// The values grid against the meter simulator: live values, a parameter written as one
// function-code-16 request with its history line, text that does not parse, the Monitor's
// read-only cells, and a CSV recording byte for byte.
#include "GridTestSupport.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Clock.h"
#include "core/util/CodePage.h"
#include "support/ExpertPass.h"
#include "support/ScopedCLocale.h"
#include "support/TestLanguages.h"

#include <QTemporaryDir>

namespace {

class GridValuesSimTest : public GridTest
{
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(m_sim.Start({"--map", QV_FIXED_MAP, "--tcp", "0"}));
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "M1", 0, 0, false);
        // The store identifies the meter; the grid then reads its own registrations.
        ASSERT_TRUE(WaitUntil([this] {
            m_meter->GetValueStore()->Poll();
            return m_meter->GetVersionNumber() == 150;
        }, TEST_WAIT_MS));
    }

    void TearDown() override
    {
        Clock::Release();
        GridTest::TearDown();
    }

    // Ticks until every value cell shows what the meter sent.
    bool WaitForValues(CGridValues& grid)
    {
        return WaitUntil([&] {
            grid.Tick();
            for (int row = 1; row < grid.GetRowCount(); ++row)
                if (grid.GetItemText(row, VGC_VALUE) == "???")
                    return false;
            return true;
        }, TEST_WAIT_MS);
    }

    int Writes() { return m_sim.Command("writes").section(u' ', 1).toInt(); }
    int Requests() { return m_sim.Command("count").section(u' ', 1).toInt(); }

    CSimPeer m_sim;
    CUSM* m_meter = nullptr;
};

TEST_F(GridValuesSimTest, AConfiguratorWritesOneRequestAndAMonitorNone)
{
    CGridValues grid;
    const sValueList list = Selected({"Cm", "VwUg", "Vwk"});
    grid.SetValueList(m_meter, &list);
    grid.show();
    ASSERT_TRUE(WaitForValues(grid));
    const int row = RowOf(grid, "VwUg");
    EXPECT_EQ(grid.GetItemText(row, VGC_VALUE), "0,300");
    EXPECT_EQ(grid.GetItemText(row, VGC_UNIT), "m/s");
    EXPECT_EQ(grid.GetItemText(RowOf(grid, "Cm"), VGC_VALUE), "402,50");

    // As Monitor the cell cannot be edited.
    grid.UpdateWriteAccess();
    EXPECT_FALSE(grid.EditCell(row, VGC_VALUE));

    theApp.SetUser(2, {});
    grid.UpdateWriteAccess();
    const QByteArray before = History();
    ASSERT_TRUE(TypeInto(grid, row, "0,5"));
    EXPECT_EQ(grid.GetItemText(row, VGC_VALUE), "0,5");
    ASSERT_TRUE(WaitUntil([this] { return m_sim.Command("get 1 1007") == "value 16128"; }));
    EXPECT_EQ(m_sim.Command("get 1 1006"), "value 0");
    EXPECT_EQ(Writes(), 1);
    // The line follows the meter's answer.
    ASSERT_TRUE(WaitUntil([&] { return History().size() > before.size(); }));
    const QString added = QString::fromUtf8(History().mid(before.size()));
    EXPECT_TRUE(added.endsWith("Schleichmengengrenze (VwUg): alter Wert: 0.300 neuer Wert: 0.5\n")) << added.toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        grid.Tick();
        return grid.GetItemText(row, VGC_VALUE) == "0,500";
    }));

    // Text that does not parse: no request, no history line, the meter's value again.
    const QByteArray history = History();
    ASSERT_TRUE(TypeInto(grid, row, "abc"));
    EXPECT_EQ(grid.GetItemText(row, VGC_VALUE), "0,500");
    const int requests = Requests();
    ASSERT_TRUE(WaitUntil([&] { return Requests() >= requests + 3; }));
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(History(), history);
}

TEST_F(GridValuesSimTest, ARecordingAtRasterFiveHoldsItsLinesByteForByte)
{
    CGridValues grid;
    const sValueList list = Selected({"Cm", "TempC", "VolumenStrom", "DrallWinkel0"});
    grid.SetValueList(m_meter, &list);
    ASSERT_TRUE(WaitForValues(grid));
    QTemporaryDir dir;
    Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));

    const struct
    {
        bool tab, comma;
        const char* sep;
        const char* values;
    } cases[] = {{false, false, ";", "402.50;0.00;1250.000;2.00"}, {true, true, "\t", "402,50\t0,00\t1250,000\t2,00"}};
    for (const auto& c : cases) {
        Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
        theApp.Settings().csvTrennzeichen = c.tab;
        theApp.Settings().csvDezimalpunkt = c.comma;
        const QString path = dir.filePath(c.tab ? "tab.csv" : "semicolon.csv");
        ASSERT_TRUE(grid.StartRecordingTo(path, 5));
        for (int second = 1; second <= 30; ++second) {
            Clock::Advance(1000);
            grid.Tick();
        }
        grid.StopRecording();
        // Three header lines, then a line every 5 s; CR LF, code page 1252 (the degree sign).
        const QByteArray s = c.sep;
        QByteArray expected = s + "M1" + s + "M1" + s + "M1" + s + "M1\r\n";
        expected += "Zeit" + s + "Schallgeschwindigkeit" + s + "Temperatur" + s + "Volumenstrom" + s + "Drallwinkel Ebene 1\r\n";
        expected += s + "m/s" + s + "\xb0" "C" + s + "m3/h" + s + "\xb0\r\n";
        for (int t = 5; t <= 30; t += 5)
            expected += "2026-12-14 10:00:" + QByteArray::number(t).rightJustified(2, '0') + s + c.values + "\r\n";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), expected) << c.sep;
    }
}

// An English user on a desktop whose C library writes a decimal comma (Qt hands it the
// desktop's LANG): the grid and the status strip show points, and a recording writes the
// decimal point its option asks for.
TEST_F(GridValuesSimTest, EnglishValuesAndRecordingsKeepTheirPointOnADecimalCommaDesktop)
{
    const CScopedCLocale desktop(DECIMAL_COMMA_LOCALE);
    QV_REQUIRE_C_LOCALE(desktop, DECIMAL_COMMA_LOCALE);
    SelectTestLanguage(LANG_EN);
    CGridValues grid;
    const sValueList list = Selected({"Cm", "VolumenStrom"});
    grid.SetValueList(m_meter, &list);
    ASSERT_TRUE(WaitForValues(grid));
    EXPECT_EQ(grid.GetItemText(RowOf(grid, "Cm"), VGC_VALUE), "402.50");
    EXPECT_EQ(grid.GetItemText(RowOf(grid, "VolumenStrom"), VGC_VALUE), "1250.000");
    // The status strip's flow, from the meter's samples.
    m_meter->GetValueStore()->Slot(SLOT_VOLUMENSTROM).Push(1265.232);
    QString flow;
    m_meter->GetValueText(flow, SLOT_VOLUMENSTROM);
    EXPECT_EQ(flow, "1265.232");

    QTemporaryDir dir;
    for (const bool comma : {false, true}) {
        Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
        theApp.Settings().csvDezimalpunkt = comma;
        const QString path = dir.filePath(comma ? "comma.csv" : "point.csv");
        ASSERT_TRUE(grid.StartRecordingTo(path, 1));
        Clock::Advance(1000);
        grid.Tick();
        grid.StopRecording();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray line = comma ? "\r\n2026-12-14 10:00:01;402,50;1250,000\r\n"
                                      : "\r\n2026-12-14 10:00:01;402.50;1250.000\r\n";
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.endsWith(line)) << bytes.toStdString();
    }
}

// A recording's header names its meters, values and units: rows rebuilt under it (another
// meter, list, language or user level) or a unit switched at the meter end it whole, and the
// user is told; no more lines go under a header that no longer names them.
TEST_F(GridValuesSimTest, ARecordingEndsWhenItsRowsOrTheirUnitsChangeUnderItsHeader)
{
    CGridValues grid;
    const sValueList list = Selected({"VolumenStrom"});
    const sValueList other = Selected({"Cm"});
    QTemporaryDir dir;
    for (const bool unitSwitched : {false, true}) {
        SCOPED_TRACE(unitSwitched ? "unit switched at the meter" : "rows rebuilt");
        grid.SetValueList(m_meter, &list);
        ASSERT_TRUE(WaitForValues(grid));
        const QString path = dir.filePath(unitSwitched ? "unit.csv" : "rows.csv");
        ASSERT_TRUE(grid.StartRecordingTo(path, 1));
        grid.Tick();
        m_boxes.texts.clear();
        if (unitSwitched)
            ASSERT_EQ(m_sim.Command("set 1 1021 1"), "ok");
        else
            grid.SetValueList(m_meter, &other);
        EXPECT_TRUE(WaitUntil([&] {
            grid.Tick();
            return !grid.IsRecording();
        }, TEST_WAIT_MS));
        EXPECT_EQ(m_boxes.texts, QStringList{"Die angezeigten Werte oder ihre Einheiten haben sich geändert. Die Aufzeichnung in "
                                             + path + " ist beendet; die Zeilen bis dahin bleiben in der Datei."});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[2], ";m3/h\r");
        for (qsizetype line = 3; line + 1 < lines.size(); ++line)
            EXPECT_TRUE(lines[line].endsWith(";1250.000\r")) << lines[line].toStdString();
        EXPECT_TRUE(lines.last().isEmpty());
    }
    ASSERT_EQ(m_sim.Command("set 1 1021 0"), "ok");
}

} // namespace
