// Writers whose file the user names never write over a file the program keeps: each writer,
// at the lowest and the highest level, onto each kind of kept file is refused with the file's
// name and what it is, and the file stays byte for byte as it was. The acts that keep the files
// still write them.
#include "UsmSettingsTestSupport.h"
#include "core/app/OwnFiles.h"
#include "core/util/Ini.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/config/templates/DlgEditProt.h"
#include "gui/config/usmsettings/DlgUsmSettings.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/chart/ChartExport.h"
#include "gui/widgets/chart/DlgPlotExportJpg.h"
#include "support/IsolatedSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <functional>

namespace {

QByteArray Md5Of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5)
                                          : QByteArray();
}

class OwnFilesWritersTest : public UsmSettingsTest
{
protected:
    void SetUp() override
    {
        UsmSettingsTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path("config/Xov")));
        IsolateSettings(Path("config"));
        Write(Path("config/Xov/quorvalent-own.conf"), "[Settings]\nPasswordDigestConfigurator=x\n");
        theApp.SetIni(std::make_unique<CIni>(QStringLiteral("quorvalent-own")));
        m_meter = Add("Q", 40);
        theApp.SaveSiteFile();
        onModal = [this](QDialog& dialog) {
            if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
                files->selectFile(m_target);
                return int(QDialog::Accepted);
            }
            if (auto* sizes = qobject_cast<CDlgPlotExportJpg*>(&dialog)) {
                sizes->OnOK();
                return sizes->result();
            }
            return int(QDialog::Rejected);
        };
    }

    void TearDown() override
    {
        theApp.SetIni(nullptr);
        UsmSettingsTest::TearDown();
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
    }

    CUSM* m_meter = nullptr;
    QString m_target;
};

// Each writer, given the file the user chose (in a file dialog, which the test answers with it).
const struct
{
    const char* name;
    std::function<void(const QString& target)> write;
} WRITERS[] = {
    {"USM settings Export",
     [](const QString&) {
         CDlgUsmSettings dialog(nullptr);
         dialog.OnExport();
     }},
    {"chart as JPEG",
     [](const QString&) {
         CChart chart(nullptr, 1001);
         chart.resize(64, 48);
         ExportChartJpeg(nullptr, &chart, IDS_PLOT_EXPORT_CAPTION);
     }},
    {"report template",
     [](const QString&) {
         CDlgEditProt editor(nullptr);
         editor.SetLines({"$(TEXT)Prüfschein"});
         editor.OnSave();
     }},
    {"CSV recording", [](const QString& target) { CGridValues().StartRecordingTo(target, 1); }},
};

// Each kind of file the program keeps, by its name in the settings folder (the settings file
// by its own path).
const char* const KEPT_FILES[] = {
    "config/Xov/quorvalent-own.conf", "sites.xml", "Nord.xml", "Süd.xml", "Q.ref.csv", "Q.par.cfg", "Q_isp.xml",
    "Q.ref.csv.4711", "Nord.xml.damaged", "wynhist.csv", "wynhist.csv.writing77-1", "usrlist.xml", "usrplot.ini",
    "BodyDataSettings.xml", "tvqcache.bin", "Workflows_de/Inbetriebnahme.xml", "crash-20261217-221500-77/CRASH.DMP",
    "Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_Süd.lock",
};

TEST_F(OwnFilesWritersTest, EveryWriterAtEveryLevelLeavesEveryKeptFileAsItWas)
{
    for (const char* name : KEPT_FILES) {
        if (!QFile::exists(Path(name)))
            Write(Path(name), QByteArray("kept by the program: ") + name);
    }
    for (const int level : {USER_LEVEL_MONITOR, USER_LEVEL_EXPERT}) {
        theApp.SetUser(level, {});
        for (const auto& writer : WRITERS) {
            for (const char* name : KEPT_FILES) {
                SCOPED_TRACE(std::string(writer.name) + " onto " + name + " at level " + std::to_string(level));
                const QByteArray before = Md5Of(Path(name));
                m_target = Path(name);
                m_boxes.texts.clear();
                writer.write(m_target);
                ASSERT_FALSE(m_boxes.texts.isEmpty());
                EXPECT_TRUE(m_boxes.texts.last().startsWith(m_target + ": dies ist eine eigene Datei des Programms: "))
                    << m_boxes.texts.last().toStdString();
                EXPECT_EQ(Md5Of(Path(name)), before);
            }
        }
    }
}

// The acts that keep the files write them: the history takes its line, the site file its
// save, and Export writes beside them.
TEST_F(OwnFilesWritersTest, TheActsThatKeepTheFilesStillWriteThem)
{
    theApp.AddHistoryEntry("Q", "written");
    const QString history = theApp.GetHistoryPath();
    QFile file(history);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("written"));
    const QByteArray site = Md5Of(theApp.GetSiteFilePath());
    Add("R", 41);
    EXPECT_TRUE(theApp.SaveSiteFile());
    EXPECT_NE(Md5Of(theApp.GetSiteFilePath()), site);

    ASSERT_TRUE(QDir().mkpath(Path("export")));
    m_target = Path("export/Nord.xml");
    theApp.SetUser(USER_LEVEL_MONITOR, {});
    CDlgUsmSettings dialog(nullptr);
    dialog.OnExport();
    EXPECT_EQ(Md5Of(m_target), Md5Of(theApp.GetSiteFilePath()));
}

} // namespace
