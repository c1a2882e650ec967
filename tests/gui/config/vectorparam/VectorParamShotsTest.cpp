// Pictures of the vector parametrisation against the simulator with the test plug-in, for a
// person to look at, written to build/gallery/config/: both grids with the tick, the
// triangle and the cross, a modified row, the settings dialog, the tick after a write, and
// the grids in Russian and English.
// Headless by default; under a display with
// QT_QPA_PLATFORM=xcb xvfb-run -a build/test_gui_config_vectorparam_shots.
#include "core/util/LangStrings.h"
#include "gui/config/vectorparam/DlgVectorParamSettings.h"
#include "VectorParamTestSupport.h"

namespace {

QString Gallery(const QString& name)
{
    QDir dir(QStringLiteral(QV_GALLERY_DIR "/config"));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name + QStringLiteral(".png"));
}

void Save(QWidget& window, const QString& name)
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(Gallery(name))) << name.toStdString();
}

class VectorParamShots : public VectorParamSimTest
{
protected:
    void SetUp() override
    {
        VectorParamSimTest::SetUp();
        // A laptop's screen.
        if (!HasFailure())
            Open()->resize(1280, 760);
    }
};

TEST_F(VectorParamShots, GridsWithEveryStatusAndAModifiedRow)
{
    // A body with a path beyond its limits: the cross in both grids, the triangle and ticks.
    FillIn("4712");
    ASSERT_EQ(m_dialog->GetWriteGrid()->GetRowCount(), 15);
    Save(*m_dialog, "vectorparam-grids");

    // The length corrected in the grid to write: recalculated and marked as modified.
    ASSERT_TRUE(TypeInto(*m_dialog->GetWriteGrid(), WriteRow("PfadLaenge1"), "300.15"));
    ASSERT_TRUE(TypeInto(*m_dialog->GetStatisticalGrid(), 4, "300.15"));
    ASSERT_EQ(Cell(m_dialog->GetStatisticalGrid(), 4, CGridVectorParam::COLUMN_COMMENT), "Modifizierter Wert");
    Save(*m_dialog, "vectorparam-modified");
}

TEST_F(VectorParamShots, SettingsDialog)
{
    SetModalResponder([](QDialog& dialog) {
        dialog.show();
        Save(dialog, "vectorparam-settings");
        dialog.reject();
        return dialog.result();
    });
    m_dialog->Button(CDlgVectorParam::IDC_SETTINGS)->click();
}

TEST_F(VectorParamShots, TheTickAfterAWrite)
{
    SwitchOpen(true);
    AnswerWriter();
    FillIn("4711", "QV-E Erweitert");
    m_dialog->Button(CDlgVectorParam::IDC_WRITE)->click();
    ASSERT_EQ(m_dialog->GetStatusText(), "Parameter wurden geschrieben.");
    Save(*m_dialog, "vectorparam-written");
}

TEST_F(VectorParamShots, OtherLanguages)
{
    // Russian has the longest labels and buttons of the five languages; English is the
    // manual's.
    const std::pair<const char*, const char*> shots[] = {{"ru_RU", "vectorparam-ru"}, {"en_US", "en-vectorparam-grids"}};
    for (const auto& [language, name] : shots) {
        ASSERT_TRUE(LoadLanguageTable(QCoreApplication::applicationDirPath() + "/lang/" + language));
        delete m_dialog.data();
        Open()->resize(1280, 760);
        FillIn("4712");
        Save(*m_dialog, name);
        UnloadLanguageTable();
    }
}

} // namespace
