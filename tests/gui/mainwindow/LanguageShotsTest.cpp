// The program in German, English and Russian as a user meets it: the texts of the values
// grid, the recording and plot dialogs, the errors screen and the status bits, the site
// overview and the screens the user manual shows, written to the gallery as
// <language>-<name>.png.
#include "core/meter/usm/Usm.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/tables/lists/ValueList.h"
#include "core/tables/plots/PlotList.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/screens/ScreenErrors.h"
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"
#include "gui/mainwindow/screens/ScreenValues.h"
#include "gui/mainwindow/WidgetTab.h"
#include "gui/tables/errors/GridErrors.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/tables/plots/DlgAddPlot.h"
#include "gui/tables/plots/DlgEditPlot.h"
#include "gui/tables/recording/DlgAufzeichnen.h"
#include "gui/tables/statusbits/DlgUsmStatusBits.h"
#include "gui/tables/statusbits/GridUsmStatusBits.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/widgets/site/WidgetUsmCombo.h"
#include "ShotsFixture.h"

#include <QApplication>

namespace {

struct sLanguageTexts
{
    int language;
    const char* code;
    const char* valuesTitle;
    const char* coordinate;
    const char* value;
    const char* unit;
    const char* recordCaption;
    const char* addPlotCaption;
    const char* editPlotCaption;
    const char* message;
    const char* allMeters;
    const char* description;
};

void PrintTo(const sLanguageTexts& texts, std::ostream* out)
{
    *out << texts.code;
}

class LanguageShots : public ProgramShots, public ::testing::WithParamInterface<sLanguageTexts>
{
protected:
    LanguageShots() { m_language = GetParam().language; }

    void ShowScreen(int screen)
    {
        CWidgetTab* strip = m_frame->GetForm()->GetTabStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->GetLayout().tabs[static_cast<std::size_t>(screen)].center());
        QCoreApplication::processEvents();
    }

    void LanguageShot(const QString& name, const std::vector<QWidget*>& over = {})
    {
        Shot(QLatin1String(GetParam().code) + u'-' + name, over, !over.empty());
    }

    // The dialog shown over the main window, as the user sees it.
    void DialogShot(QDialog& dialog, const QString& name)
    {
        dialog.show();
        ASSERT_TRUE(WaitFor([&dialog] { return dialog.isVisible(); }));
        LanguageShot(name, {&dialog});
        dialog.hide();
    }
};

TEST_P(LanguageShots, ValuesRecordingPlotErrorAndStatusBitTextsFollowTheLanguage)
{
    const sLanguageTexts& texts = GetParam();
    ASSERT_TRUE(WaitFor([] {
        return std::all_of(theApp.GetMeters().begin(), theApp.GetMeters().end(),
                           [](const CUSM* meter) { return meter->IsDataValid(); });
    })) << "the simulator's meters never answered";
    CMainForm* form = m_frame->GetForm();

    // The screens the manual shows.
    for (int screen : {SCREEN_SITE, SCREEN_DASHBOARD, SCREEN_PLOTS, SCREEN_RAWDATA, SCREEN_LOGS}) {
        ShowScreen(screen);
        if (screen == SCREEN_RAWDATA) {
            // The first path's signals, ticked as the user ticks them.
            auto* raw = static_cast<CScreenRawData*>(form->GetScreen(screen));
            CWidgetRawDataSelector* selector = raw->GetSelector();
            ASSERT_TRUE(WaitFor([selector] { return selector->Layout().size() == 6; }));
            const QPoint scroll(selector->GetScrollPos(Qt::Horizontal), selector->GetScrollPos(Qt::Vertical));
            // The rows are a copy: a loop over a member of the returned one would outlive it.
            const auto rows = selector->Layout();
            for (const QRect& box : rows.front().boxes)
                QTest::mouseClick(selector, Qt::LeftButton, {}, box.center() - scroll);
            CWidgetPERawData* chart = raw->GetChart();
            EXPECT_TRUE(WaitFor([chart] { return chart->Signals().Path(0).hasData && chart->Outstanding() == 0; }, 120000));
        }
        QTest::qWait(1500); // a second's samples in the widgets and charts
        LanguageShot(QStringLiteral("screen%1").arg(screen));
    }

    ShowScreen(SCREEN_VALUES);
    EXPECT_TRUE(m_frame->windowTitle().startsWith(QString::fromUtf8(texts.valuesTitle))) << m_frame->windowTitle().toStdString();
    auto* grid = static_cast<CGridValues*>(static_cast<CScreenValues*>(form->GetScreen(SCREEN_VALUES))->GetGrid());
    EXPECT_EQ(grid->GetItemText(0, VGC_COORDINATE), QString::fromUtf8(texts.coordinate));
    EXPECT_EQ(grid->GetItemText(0, VGC_VALUE), QString::fromUtf8(texts.value));
    EXPECT_EQ(grid->GetItemText(0, VGC_UNIT), QString::fromUtf8(texts.unit));
    EXPECT_TRUE(WaitFor([grid] { return !grid->GetItemText(1, VGC_VALUE).isEmpty(); }));
    LanguageShot(QStringLiteral("values"));

    CDlgAufzeichnen record(m_frame, QStringLiteral("USM 1"), 1);
    DialogShot(record, QStringLiteral("record"));
    EXPECT_EQ(record.windowTitle(), QString::fromUtf8(texts.recordCaption));

    ShowScreen(SCREEN_PLOTS);
    CDlgAddPlot add(m_frame);
    DialogShot(add, QStringLiteral("plot-add"));
    EXPECT_EQ(add.windowTitle(), QString::fromUtf8(texts.addPlotCaption));
    sPlotList plot;
    plot.kind = PLOT_USER;
    plot.title = QStringLiteral("Flow");
    plot.scope = SCOPE_CHOSEN;
    CDlgEditPlot edit(m_frame, CDlgEditPlot::IDD_CHOSEN_METERS, true, &plot);
    DialogShot(edit, QStringLiteral("plot-editor"));
    EXPECT_TRUE(edit.windowTitle().startsWith(QString::fromUtf8(texts.editPlotCaption))) << edit.windowTitle().toStdString();

    ShowScreen(SCREEN_ERRORS);
    SendAppMessage(m_frame, WM_APP_METER_SELECTED, 0, 0);
    auto* errors = static_cast<CScreenErrors*>(form->GetScreen(SCREEN_ERRORS))->GetGrid();
    errors->Refresh();
    EXPECT_EQ(errors->GetItemText(0, 1), QString::fromUtf8(texts.message));
    EXPECT_EQ(static_cast<CWidgetUsmCombo*>(form->GetUsmPicker())->GetCombo()->currentText(),
              QString::fromUtf8(texts.allMeters));
    LanguageShot(QStringLiteral("errors-all"));

    m_frame->OnCommand(CMD_STATUS_BITS);
    CDlgUsmStatusBits* bits = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CDlgUsmStatusBits*>(window))
            bits = found;
    ASSERT_NE(bits, nullptr);
    const CGridUsmStatusBits* bitGrid = bits->GetGrid();
    ASSERT_TRUE(WaitFor([bitGrid] { return bitGrid->GetRowCount() > 1; }));
    EXPECT_EQ(bitGrid->GetItemText(0, bitGrid->GetValueColumns() + 1), QString::fromUtf8(texts.description));
    QCoreApplication::processEvents();
    EXPECT_TRUE(bits->grab().save(Gallery().filePath(QLatin1String(texts.code) + QStringLiteral("-status-bits.png"))));
    bits->close();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageShots,
    ::testing::Values(sLanguageTexts{0, "de", "Werte - USM 1", "Koordinate", "Wert", "Einheit", "Daten aufzeichnen",
                                     "neuen Plot definieren", "Plot bearbeiten - Flow (mehrere USMs, anlagenspezifisch)",
                                     "Meldung", "Alle USMs", "Beschreibung"},
                      sLanguageTexts{1, "en", "Values - USM 1", "Coordinate", "Value", "Unit", "Record data",
                                     "define a new plot", "Edit plot - Flow (several USMs, site-specific)", "Message",
                                     "All USMs", "Description"},
                      sLanguageTexts{2, "ru", "Значения - USM 1", "Координата", "Значение", "Единица", "Запись данных",
                                     "создать новый график", "Изменить график - Flow (несколько USM, для объекта)",
                                     "Сообщение", "Все USM", "Описание"}),
    [](const ::testing::TestParamInfo<sLanguageTexts>& info) { return std::string(info.param.code); });

} // namespace
