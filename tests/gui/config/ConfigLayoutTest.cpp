// Every dialog of the meter settings, the parameter sets and the curve correction in each of
// the five languages on a laptop's screen (1366 x 768): no horizontal scroll bar, every
// button inside the window with its whole text, no label cut.
#include "core/meter/modbus/MbId.h"
#include "gui/config/DlgParProt.h"
#include "gui/config/DlgParReaderProgress.h"
#include "gui/config/DlgParWriter.h"
#include "gui/config/curvecorr/DlgKennKorr.h"
#include "gui/config/usmsettings/DlgMesswerkNrUnexpected.h"
#include "gui/config/usmsettings/DlgRenameUsm.h"
#include "gui/config/usmsettings/DlgUsmSettings.h"
#include "gui/config/usmsettings/DlgUsmSettingsModbus.h"
#include "gui/config/usmsettings/UsmSettingsTab.h"
#include "gui/ui/controls/SparkColorTab.h"
#include "support/TestLanguages.h"
#include "support/WindowLayout.h"
#include "UsmSettingsTestSupport.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

namespace {

// Fits the same dialogs once per language of TEST_LANGUAGES. SetUp selects the language and puts
// one meter on the site; a test then builds each dialog for that meter and passes it to Expect,
// which shows it and turns what LayoutFaults returns into a test failure. The language is state
// shared by the whole program, so it must be chosen before a dialog is built, and TearDown sets it
// back.
class ConfigLayoutTest : public UsmSettingsTest, public ::testing::WithParamInterface<sTestLanguage>
{
protected:
    void SetUp() override
    {
        UsmSettingsTest::SetUp();
        SelectTestLanguage(GetParam().index);
        m_meter = Add(QStringLiteral("USM Nordanlage 1"), 1);
        m_meter->SetMatrixVersion(150);
    }

    // Goes back to German before the base class clears up, because tests that compare German texts
    // would otherwise inherit the last language.
    void TearDown() override
    {
        SelectTestLanguage(LANG_DE);
        UsmSettingsTest::TearDown();
    }

    // Shows the window before measuring it, since Qt settles a widget's layout when it is shown. A
    // fault does not end the test, so the dialogs after it are still measured; the trace tells
    // which one failed.
    static void Expect(QWidget& window, const char* name)
    {
        SCOPED_TRACE(name);
        window.show();
        const QStringList faults = LayoutFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }

    CUSM* m_meter = nullptr;
};

TEST_P(ConfigLayoutTest, TheMeterSettingsFitALaptopScreen)
{
    const auto settings = Open(m_meter);
    settings->show();
    // The time-out's unit follows the language too.
    if (GetParam().index == LANG_RU) {
        QStringList texts;
        // The unit is a label of its own, and contains compares whole texts, so a longer label
        // that merely includes the unit would not pass.
        for (const QLabel* label : settings->Tab()->ModbusPage()->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("мс"))) << texts.join(u'|').toStdString();
    }
    // Makes each page current in turn, because a tab page in the background is hidden and is not
    // laid out for the user.
    for (int page = 0; page < CUsmSettingsTab::PAGE_COUNT; ++page) {
        settings->Tab()->TabStrip()->setCurrentIndex(page);
        Expect(*settings, qPrintable(QStringLiteral("meter settings, page %1").arg(page)));
    }
    CDlgRenameUsm rename(nullptr, m_meter, m_meter->GetName());
    Expect(rename, "rename");
    CDlgMesswerkNrUnexpected serial(nullptr, m_meter, 47114711);
    Expect(serial, "serial number changed");
}

TEST_P(ConfigLayoutTest, TheParameterSetDialogsFitALaptopScreen)
{
    const std::unique_ptr<CDlgParProt> madeOpen =
        MakeQtDialog<CDlgParProt>(nullptr, true, QStringLiteral("par.cfg"), QString(), 0,
                                  QStringLiteral("Parameterdatei (*.par.cfg)|*.par.cfg|Alle Dateien (*.*)|*.*||"), nullptr,
                                  m_meter);
    CDlgParProt& open = *madeOpen;
    Expect(open, "parameter file dialog");
    // The report's save dialog in the user's folder of a home folder with a long name, which
    // its places list shows too: whatever the machine's home folder is called.
    const QString home = Path(QStringLiteral("alexandria-longname-of-a-field-engineer"));
    const QString folder = home + QStringLiteral("/Documents/Quorvalent");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::unique_ptr<CDlgParProt> madeReport =
        MakeQtDialog<CDlgParProt>(nullptr, false, QStringLiteral("html"), QString(), OFN_OVERWRITEPROMPT,
                                  QStringLiteral("HTML (*.html)|*.html|PDF (*.pdf)|*.pdf|CSV (*.csv)|*.csv||"), nullptr,
                                  m_meter);
    CDlgParProt& report = *madeReport;
    report.setDirectory(folder);
    // Replaces the machine's own places, so that the widths measured depend on the test's folders
    // alone.
    report.setSidebarUrls({QUrl::fromLocalFile(QDir::rootPath()), QUrl::fromLocalFile(home), QUrl::fromLocalFile(folder)});
    Expect(report, "parameter report");
    CMbId id;
    CDlgParReaderProgress progress(nullptr, id, m_meter);
    Expect(progress, "read progress");
    CDlgParWriter fromFile(nullptr, m_meter);
    Expect(fromFile, "writer, from a file");
    CDlgParWriter preset(nullptr, m_meter);
    // Without this call the writer stays as in the case before; with it the dialog carries a title
    // and a purpose, but an empty parameter list.
    preset.SetParameters(m_meter, {}, QStringLiteral("Kennlinie"), EAct::CurveCorrection);
    Expect(preset, "writer, curve correction");
}

TEST_P(ConfigLayoutTest, TheCurveCorrectionFitsALaptopScreen)
{
    // The guarded pointer turns null if the window deletes itself, which keeps the delete below
    // harmless in that case.
    QPointer<CDlgKennKorr> window = CDlgKennKorr::Create(nullptr, m_meter);
    Expect(*window, "curve correction");
    delete window.data();
}

// The language code becomes the end of the test's name, where GoogleTest accepts letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, ConfigLayoutTest, ::testing::ValuesIn(TEST_LANGUAGES),
                         [](const auto& info) { return std::string(info.param.code); });

} // namespace
