// The raw-data panel against the simulator, as a field engineer uses it: every path of a
// six-path meter ticked, read, drawn and shown with its arrival time; a path exported as a
// file, the display cleared and the file dropped back in; a recording with the default
// pattern writing files that read back as shown.
#include "support/MeterTestSupport.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/raw/RawDataFile.h"
#include "core/meter/raw/RawReader.h"
#include "core/meter/usm/Usm.h"
#include "core/ui/images/PngIds.h"
#include "core/widgets/rawsignal/RawFileNamePattern.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/widgets/chart/DlgPlotExportJpg.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "gui/widgets/rawsignal/RawDataPanel.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <qcustomplot.h>

namespace {

constexpr int kSixPaths = 6;
// The longest wait for the read of one path, in milliseconds. It is a limit and not a delay: a
// wait ends as soon as its condition holds.
constexpr int kReadMs = 60000;

// Gives the folder for the pictures and creates it if needed: mkpath(".") makes the directory
// itself with its missing parents.
QDir GalleryDir()
{
    QDir dir(QStringLiteral(QV_GALLERY_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir;
}

// Runs the panel with a real meter object that talks Modbus TCP to a simulator in a process of its
// own. Reads therefore finish asynchronously, and a test has to wait for them with WaitUntil
// before it looks at the chart.
class RawDataSimTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        // A static setting that outlives the test, so TearDown sets it back to 200.
        CRawReader::SetRetryPauseMs(20);
        // Port 0 lets the system choose a free port. The simulator has to run before the settings
        // are filled in, because Port() supplies the number.
        ASSERT_TRUE(m_sim.Start({"--map", QV_PROGRAM_DATA "/usm-sim-fixed.txt", "--catalogue",
                                 QV_SOURCE_DIR "/data/catalogue/USM_150.txt", "--tcp", "0"}));
        m_meter = std::make_unique<CUSM>("Nordstrang", 0, 0);
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        m_meter->ApplySettings(settings, false);
        // The six leading ones make paths 0 to 5 active. The mask is set before the panel gets the
        // meter, so the selector is laid out with six rows from the start.
        m_meter->SetPathMask(QStringLiteral("11111100"));
        m_meter->GetMaster()->SetTimeouts(PatientTimeouts()); // every reply arrives
        m_meter->GetMaster()->Start();
        m_panel.resize(1100, 700);
        m_panel.SetMeter(m_meter.get());
        m_panel.show();
    }

    void TearDown() override
    {
        // The panel is a member and outlives the meter, so it drops its pointer first; the meter
        // is then stopped before it is destroyed.
        m_panel.SetMeter(nullptr);
        m_meter->Stop();
        m_meter.reset();
        // The responders capture locals of the test body by reference, and those are gone by now.
        SetModalResponder({});
        CRawReader::SetRetryPauseMs(200);
        MeterTest::TearDown();
    }

    CWidgetPERawData& Chart() { return *m_panel.Chart(); }
    CWidgetRawDataSelector& Selector() { return *m_panel.Selector(); }

    // A click on a direction box of a path, as the user ticks it.
    void Tick(int path, int direction)
    {
        for (const sRawSelectorRow& row : Selector().Layout())
            if (row.path == path) {
                // The layout is in content coordinates, the click in widget coordinates, so the
                // scroll position comes off: a box at y 400 in a selector scrolled down by 100 is
                // clicked at 300.
                const QPoint at = row.boxes[direction].center() -
                                  QPoint(Selector().GetScrollPos(Qt::Horizontal), Selector().GetScrollPos(Qt::Vertical));
                QTest::mouseClick(&Selector(), Qt::LeftButton, {}, at);
                return;
            }
        ADD_FAILURE() << "no row for path " << path;
    }

    // True once the first paths all have data and no read is outstanding. The second condition
    // matters because data can be there while a further read is still under way, which would
    // change the chart during the checks.
    bool AllRead(int paths)
    {
        for (int p = 0; p < paths; ++p)
            if (!Chart().Signals().Path(p).hasData)
                return false;
        return Chart().Outstanding() == 0;
    }

    void Shoot(const QString& name)
    {
        // Handles waiting events and redraws the plot first, so the picture shows the present
        // state.
        QCoreApplication::processEvents();
        Chart().Chart()->Plot()->replot();
        ASSERT_TRUE(m_panel.grab().save(GalleryDir().filePath(name + QStringLiteral(".png"))));
    }

    CSimPeer m_sim;
    std::unique_ptr<CUSM> m_meter;
    CRawDataPanel m_panel;
};

// Drops the files on the middle of the target, with the enter event ahead of the drop because Qt
// needs an accepted enter to deliver it.
void Drop(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
}

TEST_F(RawDataSimTest, EveryPathIsReadDrawnExportedAndDroppedBackIn)
{
    // Six rows, no results yet: a path is first read by ticking a box.
    ASSERT_EQ(Selector().Layout().size(), static_cast<size_t>(kSixPaths));
    for (int p = 0; p < kSixPaths; ++p) {
        EXPECT_TRUE(Selector().Layout()[static_cast<size_t>(p)].refresh.isEmpty());
        Tick(p, 0);
        Tick(p, 1);
    }
    // Both ticks of a path are served by one record, so there are six reads to wait for, with a
    // limit of 6 * 60000 / 2 = 180000 ms.
    ASSERT_TRUE(WaitUntil([&] { return AllRead(kSixPaths); }, kSixPaths * kReadMs / 2));
    for (int p = 0; p < kSixPaths; ++p) {
        const CRaw& raw = Chart().Signals().Path(p);
        EXPECT_EQ(raw.sampleCount, RAW_SAMPLE_COUNT);
        EXPECT_GT(raw.arrival, 0);
        EXPECT_EQ(Selector().ResultTip(p), QStringLiteral("Letztes Update")) << p;
        EXPECT_FALSE(Selector().ResultText(p).isEmpty());
        EXPECT_EQ(Chart().Chart()->DrawnPoints(raw.CurveNumber(0)), RAW_SAMPLE_COUNT);
        EXPECT_EQ(Chart().Chart()->DrawnPoints(raw.CurveNumber(1)), RAW_SAMPLE_COUNT);
    }
    // Six paths with two directions each: twelve legend rows and as many markers.
    EXPECT_EQ(Chart().Chart()->LegendRowCount(), 2 * kSixPaths);
    EXPECT_EQ(Chart().Chart()->MarkerCount(), 2 * kSixPaths);
    EXPECT_TRUE(Chart().HasLiveData());
    // The read-out cursor over the chart, as the mouse puts it there.
    Chart().MoveCursor(700);
    EXPECT_EQ(Chart().Chart()->LegendCell(0, 1), QStringLiteral("x: 700"));
    Shoot(QStringLiteral("raw_data_six_paths"));

    // The picture of the chart (button 644): the chart's own JPEG export at the typed size.
    const QString picture = Path(QStringLiteral("rohdaten.jpg"));
    QString caption;
    // Answers two dialogs in turn: the file dialog gets the name, and the next one must be the
    // size dialog, since the cast to a reference throws for any other type. OnOK() runs the
    // dialog's own check of the typed sizes, and its result is what the caller sees.
    SetModalResponder([&](QDialog& dialog) {
        if (auto* files = dynamic_cast<CSparkFileDialog*>(&dialog)) {
            files->selectFile(picture);
            return static_cast<int>(QDialog::Accepted);
        }
        auto& sizes = dynamic_cast<CDlgPlotExportJpg&>(dialog);
        caption = sizes.windowTitle();
        sizes.WidthEdit()->setText(QStringLiteral("900"));
        sizes.HeightEdit()->setText(QStringLiteral("500"));
        sizes.OnOK();
        return sizes.result();
    });
    m_panel.OnButton(IDP_SAVE_IMAGE);
    EXPECT_EQ(caption, QStringLiteral("Rohdaten als Bild speichern"));
    const QImage jpeg(picture);
    ASSERT_EQ(jpeg.size(), QSize(900, 500));
    // Path 2's downstream curve is pure red: some pixel of the picture is.
    bool red = false;
    for (int y = 0; y < jpeg.height() && !red; ++y)
        for (int x = 0; x < jpeg.width() && !red; ++x) {
            const QColor c = jpeg.pixelColor(x, y);
            // JPEG is lossy and the line is smoothed at its edges, so the test looks for a strong
            // red and not for the exact colour.
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_TRUE(red);

    // Export only path 2: the others are switched off first.
    for (int p = 0; p < kSixPaths; ++p)
        if (p != 1) {
            // The boxes are ticked already, so a further click switches the direction off.
            Tick(p, 0);
            Tick(p, 1);
        }
    // A copy, taken before the clear below, to compare with what the file brings back. Path 2 is
    // the only one still shown, so it is the first entry.
    const sRawFilePath shown = Chart().Signals().ShownPaths().at(0);
    const QString file = Path(QStringLiteral("pfad2.bin"));
    SetModalResponder([&](QDialog& dialog) {
        auto* files = dynamic_cast<CSparkFileDialog*>(&dialog);
        EXPECT_NE(files, nullptr);
        // The lambda has to return a value, so the check above is an EXPECT and the pointer is
        // tested again before use.
        if (files)
            files->selectFile(file);
        return static_cast<int>(QDialog::Accepted);
    });
    const std::vector<int> buttons = m_panel.TitleButtons(0);
    ASSERT_NE(std::find(buttons.begin(), buttons.end(), IDP_EXPORT), buttons.end());
    m_panel.OnButton(IDP_EXPORT);
    ASSERT_TRUE(QFile::exists(file));

    Chart().Clear();
    EXPECT_EQ(Chart().Chart()->LegendRowCount(), 0);
    EXPECT_FALSE(Chart().HasLiveData());

    // Two files at once are ignored; the one file loads and shows as imported.
    Drop(&Chart(), {QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
    EXPECT_FALSE(Chart().IsFromFile());
    Drop(&Chart(), {QUrl::fromLocalFile(file)});
    ASSERT_TRUE(Chart().IsFromFile());
    EXPECT_EQ(Chart().GetFileComment(), QStringLiteral("Nordstrang"));
    EXPECT_TRUE(Selector().IsLoadedFileMode());
    ASSERT_EQ(Selector().Layout().size(), 1u);
    EXPECT_EQ(Selector().Layout()[0].path, 1);
    // Compared without a tolerance: export and import must give back the very same sample values.
    EXPECT_TRUE(std::equal(shown.up.begin(), shown.up.end(), Chart().Signals().Path(1).samples[0].begin()));
    EXPECT_TRUE(std::equal(shown.down.begin(), shown.down.end(), Chart().Signals().Path(1).samples[1].begin()));
    EXPECT_TRUE(m_panel.InfoText().contains(QStringLiteral("importiert aus: pfad2.bin")));
    const std::vector<int> fileButtons = m_panel.TitleButtons(0);
    EXPECT_NE(std::find(fileButtons.begin(), fileButtons.end(), IDP_END_IMPORT), fileButtons.end());
    // Recording is not offered while an imported file is shown; the button to end the import is.
    EXPECT_EQ(std::find(fileButtons.begin(), fileButtons.end(), IDP_RECORD_START), fileButtons.end());
    Shoot(QStringLiteral("raw_data_imported"));

    // A damaged file: the format's error, nothing drawn.
    QFile damaged(Path(QStringLiteral("kaputt.BIN")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Starts with the right tag, so the load is refused for what follows it and not as a foreign
    // file.
    damaged.write(QByteArray(RAW_FILE_TAG) + QByteArray(200, '\x7f'));
    damaged.close();
    // Drops earlier messages, so the count below is that of this load alone.
    m_boxes.texts.clear();
    Drop(&Chart(), {QUrl::fromLocalFile(damaged.fileName())});
    ASSERT_EQ(m_boxes.texts.size(), 1);
    // The failed load also ends the display of the file imported before it.
    EXPECT_FALSE(Chart().IsFromFile());
    EXPECT_EQ(Chart().Chart()->LegendRowCount(), 0);
}

TEST_F(RawDataSimTest, RecordingWritesFilesThatReadBackAsShown)
{
    Tick(0, 0);
    ASSERT_TRUE(WaitUntil([&] { return AllRead(1); }, kReadMs));

    // Each save: the file's name and what the chart showed then.
    std::vector<std::pair<QString, sRawFilePath>> saved;
    int files = 0;
    // The watch ends with this case: the tear-down changes the chart's state again.
    QObject watch;
    // The signal also comes for other changes, so a save is recognised by a changed file count.
    // The name and the shown samples are taken together inside the signal, because the next read
    // replaces what the chart shows.
    QObject::connect(&Chart(), &CWidgetPERawData::StateChanged, &watch, [&] {
        if (Chart().GetRecordedFiles() == files)
            return;
        files = Chart().GetRecordedFiles();
        QDir dir(m_dir.path());
        // QDir::Time sorts the newest file first, so front() is the one just written.
        const QStringList names = dir.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Time);
        if (!names.isEmpty() && !Chart().Signals().ShownPaths().empty())
            saved.emplace_back(dir.filePath(names.front()), Chart().Signals().ShownPaths().front());
    });
    SetModalResponder([&](QDialog& dialog) {
        // The folder's edit field comes first and the pattern's second. Only the folder is
        // changed; the pattern must already hold the default.
        const QList<QLineEdit*> folder = dialog.findChildren<QLineEdit*>();
        EXPECT_GE(folder.size(), 2);
        folder[0]->setText(m_dir.path());
        EXPECT_EQ(folder[1]->text(), QString::fromUtf16(RAW_DEFAULT_PATTERN));
        dialog.accept();
        return dialog.result();
    });
    m_panel.OnButton(IDP_RECORD_START);
    ASSERT_TRUE(Chart().IsRecording());
    // Two saves are needed for the comparison at the end, hence twice the limit of a single read.
    ASSERT_TRUE(WaitUntil([&] { return saved.size() >= 2; }, 2 * kReadMs));
    m_panel.OnButton(IDP_RECORD_STOP);
    EXPECT_FALSE(Chart().IsRecording());

    for (const auto& [path, shown] : saved) {
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Nordstrang_"))) << path.toStdString();
        sRawDataFile file;
        ASSERT_TRUE(LoadRawDataFile(path, RAW_PATHS, file)) << path.toStdString();
        // Only the first path was ticked, so each file holds that one record, with index 0.
        ASSERT_EQ(file.paths.size(), 1u);
        EXPECT_EQ(file.paths[0].index, 0);
        EXPECT_EQ(file.paths[0].header, shown.header);
        EXPECT_EQ(file.paths[0].up, shown.up);
        EXPECT_EQ(file.paths[0].down, shown.down);
    }
    // The two recordings must differ, which shows that the second file comes from a new read and
    // not from the same samples saved twice.
    EXPECT_NE(saved[0].second.up, saved[1].second.up);
}

} // namespace
