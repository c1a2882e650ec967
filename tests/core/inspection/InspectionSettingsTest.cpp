// The inspection settings: defaults from the meter, the file "<meter>_isp.xml" read field
// by field, written independently of the language, and never replaced by a failed read.
#include "core/inspection/gas/UnitCodes.h"
#include "core/inspection/InspectionSettings.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/Xml.h"
#include "support/MeterTestSupport.h"
#include "support/SmallDisk.h"
#include "support/ToolRun.h"

#include <QDate>
#include <QFile>
#include <cerrno>

namespace {

// Checks where CInspectionSettings gets its values: from the meter at construction, then from
// M1_isp.xml at Load, and what Save leaves on disk. SetUp therefore sets the folder and the
// meter's limits before a test makes its settings object. Write and Read handle raw bytes, so a
// test can plant damaged text and compare exactly what is there afterwards. Whether Load found the
// file damaged matters to the next Save, which then has to keep a copy aside first. The user data
// folder and the locale are global, so TearDown puts them back.
class InspectionSettingsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        // Stored before the ASSERT below: if that fails, gtest skips the test body but still runs
        // TearDown, which needs this value.
        m_previousUserData = theApp.GetUserDataDir();
        ASSERT_TRUE(theApp.SetUserDataDir(Path("documents")));
        sUsmSettings settings;
        // Warning and alarm differ for each limit, so a mix-up shows in the defaults test. For
        // performance and SNR the warning is the higher number, because these are minimums.
        settings.limits.performanceMinWarning = 81;
        settings.limits.performanceMinAlarm = 31;
        settings.limits.sosDeviationWarning = 2.5;
        settings.limits.sosDeviationAlarm = 5.5;
        settings.limits.snrMinWarning = 21;
        settings.limits.snrMinAlarm = 16;
        settings.limits.swirlMaxWarning = 11;
        settings.limits.swirlMaxAlarm = 16;
        settings.limits.turbulenceMaxWarning = 12;
        settings.limits.turbulenceMaxAlarm = 22;
        settings.limits.profileFactorDeviationWarning = 0.21;
        settings.limits.profileFactorDeviationAlarm = 0.31;
        settings.limits.profileFactorTarget = 1.12;
        settings.limits.symmetryDeviationWarning = 0.22;
        settings.limits.symmetryDeviationAlarm = 0.32;
        settings.limits.symmetryTarget = 1.01;
        m_meter.ApplySettings(settings);
    }
    void TearDown() override
    {
        // A test can stop at an ASSERT while locale 0 is selected; without this line the following
        // tests would run with it.
        SelectRuntimeLocale(1);
        theApp.SetUserDataDir(m_previousUserData);
        MeterTest::TearDown();
    }
    // An ASSERT in a helper leaves only the helper, so the test goes on with the failure recorded.
    // The file is closed on return and can be loaded at once.
    void Write(const QString& name, const QByteArray& text) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A file that cannot be opened reads as empty, so an empty result does not tell a missing file
    // from an empty one.
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Dated(const QString& extension) const
    {
        return Path("documents/M1_") + FileNameDatePart(QDateTime::currentDateTime()) + extension;
    }

    CUSM m_meter{"M1", 0, 0};
    QString m_previousUserData;
};

TEST_F(InspectionSettingsTest, DefaultsComeFromTheMeter)
{
    const CInspectionSettings s(&m_meter);
    EXPECT_EQ(s.usm, &m_meter);
    // In the order of INSPECTION_LIMIT_NAMES. Entries 1, 2 and 7 to 11 are the values SetUp gave
    // the meter, such as 81 and 2.5; the 5s and 10s at the other places do not come from it.
    const double warnings[] = {5, 81, 2.5, 5, 5, 10, 10, 21, 11, 12, 0.21, 0.22};
    const double alarms[] = {10, 31, 5.5, 10, 10, 20, 20, 16, 16, 22, 0.31, 0.32};
    for (std::size_t i = 0; i < INSPECTION_LIMITS; ++i) {
        EXPECT_EQ(s.warning[i], warnings[i]) << INSPECTION_LIMIT_NAMES[i].warning;
        EXPECT_EQ(s.alarm[i], alarms[i]) << INSPECTION_LIMIT_NAMES[i].alarm;
    }
    EXPECT_EQ(s.profile_factor_target, 1.12);
    EXPECT_EQ(s.symmetry_target, 1.01);
    EXPECT_EQ(s.pdf_dir, Path("documents"));
    EXPECT_EQ(s.log_dir, Path("documents"));
    EXPECT_EQ(s.pdf_file, Dated(".pdf"));
    EXPECT_EQ(s.log_file, Dated(".log.csv"));
    EXPECT_EQ(s.ref_mode, REF_MODE_DATABASE);
    EXPECT_EQ(s.log_duration, 10);
    EXPECT_EQ(s.aga10_sos_source, SOS_SOURCE_PROGRAM);
    EXPECT_TRUE(s.show_aga_input);
    EXPECT_EQ(s.pressure, 40.0);
    EXPECT_EQ(s.pamb, 1.013);
    EXPECT_EQ(s.temperature, 10.0);
    // The methane of the Amarillo preset. C6+ is 0 in the preset itself but filled here, with the
    // preset's C6 of 0.0393.
    EXPECT_EQ(s.gu[GAS_C1], 90.6724);
    EXPECT_EQ(s.gu[GAS_C6PLUS], 0.0393);
    EXPECT_EQ(s.pt_source, PT_SOURCE_TYPED);
    EXPECT_EQ(s.normalization_method, GAS_NORMALIZE_PRO_RATA);
    EXPECT_EQ(s.c6_split_c6, 0.5);
    EXPECT_EQ(s.c6_split_c7, 0.25);
    EXPECT_EQ(s.c6_split, GAS_SPLIT_NONE);
    EXPECT_TRUE(s.show_calibration);
    EXPECT_EQ(s.GetFilePath(), Path("M1_isp.xml"));

    // The report name is unique in its folder.
    QFile(Dated(".pdf")).open(QIODevice::WriteOnly);
    // The name is chosen in the constructor, so a new object is needed to see it step aside for
    // the file just created.
    EXPECT_EQ(CInspectionSettings(&m_meter).pdf_file, Dated("_1.pdf"));
}

TEST_F(InspectionSettingsTest, RoundTripUnderAnyLanguage)
{
    CInspectionSettings s(&m_meter);
    s.ref_file = QStringLiteral("/data/ref.log.csv");
    s.ref_mode = REF_MODE_LOG_FILE;
    s.pdf_dir = Path("reports");
    s.log_dir = Path("logs");
    s.log_duration = 600;
    s.log_mode = LOG_MODE_EXISTING;
    s.org_data = LOG_ORIGIN_LIVE;
    s.aga10_sos_source = SOS_SOURCE_METER;
    s.aga10_sos_manual = 401.25;
    s.show_aga_input = false;
    // The file holds six decimals. The numbers in this test need no more than that, which is why
    // the exact comparisons after loading can hold.
    for (std::size_t i = 0; i < INSPECTION_LIMITS; ++i) {
        s.warning[i] = 1.5 + static_cast<double>(i);
        s.alarm[i] = 100.125 + static_cast<double>(i);
    }
    s.profile_factor_target = 1.123456;
    s.symmetry_target = 0.987654;
    s.pressure = 61.5;
    s.pamb = 0.998;
    s.temperature = -12.25;
    s.gu = sGasComposition{};
    s.gu[GAS_C1] = 80.0;
    s.gu[GAS_C6] = 1.5;
    s.gu[GAS_C7] = 0.5;
    s.gu[GAS_N2] = 10.0;
    // Contradicts its parts on purpose: C6 and C7 add up to 1.5 + 0.5 = 2.0, so a 9.0 after
    // loading would mean that the stored sum was believed.
    s.gu[GAS_C6PLUS] = 9.0;
    s.pt_source = PT_SOURCE_METER;
    s.pressure_unit = PRESSURE_UNIT_PSIG;
    s.temperature_unit = TEMPERATURE_UNIT_F;
    s.aga10mod = 1;
    s.normalization_method = GAS_NORMALIZE_TO_C1;
    s.c6_split_c6 = 0.4;
    s.c6_split_c7 = 0.35;
    s.c6_split = 3;
    s.show_calibration = false;
    s.pCal.cell[0][0] = QStringLiteral("1");
    s.pCal.cell[4][2] = QStringLiteral("40,5 bar <ok>");
    s.tCal.cell[2][1] = QStringLiteral("10 °C");
    s.gcCal.cell[1][2] = QStringLiteral("ü");
    s.refgas = QStringLiteral("Prüfgas & Co");

    SelectRuntimeLocale(0); // German writes a comma on screen; the file keeps '.'
    ASSERT_TRUE(s.Save());
    // The raw text is checked because the round trip alone would not notice a decimal comma, which
    // Load accepts too.
    const QByteArray text = Read("M1_isp.xml");
    for (const char* form : {"<pressure>61.500000</pressure>", "<pamb>0.998000</pamb>",
                             "<log_duration>600</log_duration>", "<show_aga_input>false</show_aga_input>",
                             "<c6>0.400000</c6>", "<r4_c2>40,5 bar &lt;ok&gt;</r4_c2>"})
        EXPECT_TRUE(text.contains(form)) << form;
    // Neither is stored: the report gets a new dated name in the loaded folder, and the normalized
    // gas is computed again from gu.
    EXPECT_FALSE(text.contains("<pdf_file>"));
    EXPECT_FALSE(text.contains("<gu_normalized>"));
    // An independent reader sees the same numbers.
    const sRunResult xmllint = RunProgram("xmllint", {"--nonet", "--xpath", "string(/isp/temperature)", Path("M1_isp.xml")});
    ASSERT_EQ(xmllint.exitCode, 0) << xmllint.Transcript();
    EXPECT_EQ(xmllint.output.trimmed(), "-12.250000");

    // Loads under another locale than the one the file was saved with.
    SelectRuntimeLocale(1);
    CInspectionSettings back(&m_meter);
    back.Load();
    EXPECT_FALSE(back.WasFileDamaged());
    EXPECT_EQ(back.ref_file, s.ref_file);
    EXPECT_EQ(back.ref_mode, s.ref_mode);
    EXPECT_EQ(back.pdf_dir, s.pdf_dir);
    EXPECT_EQ(back.log_dir, s.log_dir);
    // Only the folder and the meter's name are compared, since the rest of the name is made at
    // loading.
    EXPECT_TRUE(back.pdf_file.startsWith(Path("reports/M1_")));
    EXPECT_TRUE(back.log_file.startsWith(Path("logs/M1_")));
    EXPECT_EQ(back.log_duration, s.log_duration);
    EXPECT_EQ(back.log_mode, s.log_mode);
    EXPECT_EQ(back.org_data, s.org_data);
    EXPECT_EQ(back.aga10_sos_source, s.aga10_sos_source);
    EXPECT_EQ(back.aga10_sos_manual, s.aga10_sos_manual);
    EXPECT_EQ(back.show_aga_input, s.show_aga_input);
    EXPECT_EQ(back.warning, s.warning);
    EXPECT_EQ(back.alarm, s.alarm);
    EXPECT_EQ(back.profile_factor_target, s.profile_factor_target);
    EXPECT_EQ(back.symmetry_target, s.symmetry_target);
    EXPECT_EQ(back.pressure, s.pressure);
    EXPECT_EQ(back.pamb, s.pamb);
    EXPECT_EQ(back.temperature, s.temperature);
    for (int i = 0; i < GAS_COMPONENTS; ++i) {
        if (i != GAS_C6PLUS) {
            EXPECT_EQ(back.gu[i], s.gu[i]) << i;
        }
    }
    EXPECT_EQ(back.gu[GAS_C6PLUS], 2.0); // recomputed as C6 to C10
    // Normalizing to C1 leaves the other components alone and fills up with methane: 100 - 10 -
    // 1.5 - 0.5 = 88. Pro rata would have given 80 / 92, about 86.96.
    EXPECT_EQ(back.gu_normalized[GAS_C1], 88.0);
    EXPECT_EQ(back.gu_normalized[GAS_TOTAL], 100.0);
    EXPECT_EQ(back.pt_source, s.pt_source);
    EXPECT_EQ(back.pressure_unit, s.pressure_unit);
    EXPECT_EQ(back.temperature_unit, s.temperature_unit);
    EXPECT_EQ(back.aga10mod, s.aga10mod);
    EXPECT_EQ(back.normalization_method, s.normalization_method);
    EXPECT_EQ(back.c6_split_c6, s.c6_split_c6);
    EXPECT_EQ(back.c6_split_c7, s.c6_split_c7);
    EXPECT_EQ(back.c6_split, s.c6_split);
    EXPECT_EQ(back.show_calibration, s.show_calibration);
    EXPECT_EQ(back.pCal, s.pCal);
    EXPECT_EQ(back.tCal, s.tCal);
    EXPECT_EQ(back.gcCal, s.gcCal);
    EXPECT_EQ(back.refgas, s.refgas);
}

TEST_F(InspectionSettingsTest, DamagedValuesKeepTheirDefaultsOneByOne)
{
    // Text that is no number, nan, inf and 1e999, which is too large for a double, each leave
    // their own default standing. An empty folder does the same, and a stored pdf_file is not
    // taken over at all.
    Write("M1_isp.xml", "<isp>"
                        "<pdf_dir></pdf_dir><pdf_file>/etc/passwd</pdf_file>"
                        "<show_aga_input>1</show_aga_input><log_duration>x</log_duration>"
                        "<pressure>abc</pressure><pamb>nan</pamb><temperature>1e999</temperature>"
                        "<abw_sos_aga_alarm>12,5</abw_sos_aga_alarm>"
                        "<gu><ch4>inf</ch4><n2>5</n2></gu>"
                        "<c6_split_4><c6>y</c6><c7>0.3</c7></c6_split_4>"
                        "<pCal><r0_c1>7</r0_c1></pCal>"
                        "</isp>");
    CInspectionSettings s(&m_meter);
    s.Load();
    // The text is well-formed XML with the right root, so bad values alone do not count as damage.
    EXPECT_FALSE(s.WasFileDamaged());
    EXPECT_EQ(s.pdf_dir, Path("documents"));
    EXPECT_EQ(s.pdf_file, Dated(".pdf"));
    EXPECT_TRUE(s.show_aga_input);
    EXPECT_EQ(s.log_duration, 10);
    EXPECT_EQ(s.pressure, 40.0);
    EXPECT_EQ(s.pamb, 1.013);
    EXPECT_EQ(s.temperature, 10.0);
    // A decimal comma is read as a point, whatever the language.
    EXPECT_EQ(s.alarm[LIMIT_SOS_AGA], 12.5);
    EXPECT_EQ(s.gu[GAS_C1], 90.6724);
    // Values are judged singly even inside a group: nitrogen is taken although the methane beside
    // it was not, and below c7 is taken although c6 was not.
    EXPECT_EQ(s.gu[GAS_N2], 5.0);
    EXPECT_EQ(s.c6_split_c6, 0.5);
    EXPECT_EQ(s.c6_split_c7, 0.3);
    EXPECT_EQ(s.pCal.cell[0][1], "7");
}

TEST_F(InspectionSettingsTest, HeatCapacityMethodOtherThanIsoIsReadAsAga10)
{
    // Only "1" is read as 1; other numbers and text fall back to 0, so no unknown method number
    // gets into the settings.
    const struct { const char* stored; int read; } cases[] = {{"-1", 0}, {"0", 0}, {"1", 1}, {"2", 0}, {"x", 0}};
    for (const auto& c : cases) {
        Write("M1_isp.xml", QByteArray("<isp><aga10mod>") + c.stored + "</aga10mod></isp>");
        CInspectionSettings s(&m_meter);
        s.Load();
        EXPECT_EQ(s.aga10mod, c.read) << c.stored;
    }
}

TEST_F(InspectionSettingsTest, UnreadableFileIsKeptUntilTheUserSaves)
{
    struct
    {
        const char* what;
        QByteArray text;
    } const cases[] = {{"not XML", "<isp><pressure>12"}, {"another root", "<site><pressure>12</pressure></site>"}};
    for (const auto& c : cases) {
        // Each round starts without a file or a copy, otherwise the second round's copy would get
        // a numbered name.
        QFile::remove(Path("M1_isp.xml"));
        QFile::remove(Path("M1_isp.xml.damaged"));
        Write("M1_isp.xml", c.text);
        CInspectionSettings s(&m_meter);
        s.Load();
        EXPECT_TRUE(s.WasFileDamaged()) << c.what;
        EXPECT_EQ(s.pressure, 40.0) << c.what;
        // Load leaves the damaged file as it is; the copy is made only by the Save that follows.
        EXPECT_EQ(Read("M1_isp.xml"), c.text) << c.what;
        ASSERT_TRUE(s.Save()) << c.what;
        EXPECT_EQ(Read("M1_isp.xml.damaged"), c.text) << c.what;
        EXPECT_TRUE(Read("M1_isp.xml").contains("<pressure>40.000000</pressure>")) << c.what;
    }
    // An earlier copy is never replaced.
    Write("M1_isp.xml", "broken again");
    CInspectionSettings s(&m_meter);
    s.Load();
    ASSERT_TRUE(s.Save());
    // The last round left its copy under the plain name, so the numbering goes on with 2.
    EXPECT_EQ(Read("M1_isp.xml.damaged.2"), "broken again");
    // No file is no damage.
    QFile::remove(Path("M1_isp.xml"));
    // The same object is loaded again, which shows that each Load sets the damage flag anew.
    s.Load();
    EXPECT_FALSE(s.WasFileDamaged());
}

// Two inspections opened on a damaged file: the second save finds the file the first wrote
// whole, takes it as it is then and keeps nothing aside.
TEST_F(InspectionSettingsTest, ASecondSaveOnAFileDamagedAtItsLoadTakesTheFileAsItIsThen)
{
    Write("M1_isp.xml", "<isp><pressure>12");
    CInspectionSettings first(&m_meter), second(&m_meter);
    first.Load();
    second.Load();
    ASSERT_TRUE(first.WasFileDamaged() && second.WasFileDamaged());
    first.pressure = 61.5;
    ASSERT_TRUE(first.Save());
    ASSERT_EQ(Read("M1_isp.xml.damaged"), "<isp><pressure>12");
    // second still holds the default pressure of 40.0. If its Save wrote all its fields, the 61.5
    // from the first would be lost, so only what was changed in this object may go into the file.
    second.temperature = -3.5;
    ASSERT_TRUE(second.Save());
    EXPECT_FALSE(QFile::exists(Path("M1_isp.xml.damaged.2")));
    CInspectionSettings back(&m_meter);
    back.Load();
    EXPECT_FALSE(back.WasFileDamaged());
    EXPECT_EQ(back.pressure, 61.5);
    EXPECT_EQ(back.temperature, -3.5);
}

TEST_F(InspectionSettingsTest, UnreadableFileThatCannotBeKeptIsNotWrittenOver)
{
    // Every name a copy could take is taken.
    Write("M1_isp.xml.damaged", "old");
    // The names run from ".damaged" over ".damaged.2" to ".damaged.10000", so the loop fills the
    // 9999 numbered ones with empty files.
    for (int n = 2; n <= 10000; ++n)
        Write(QStringLiteral("M1_isp.xml.damaged.%1").arg(n), {});
    Write("M1_isp.xml", "<isp><pressure>12");
    CInspectionSettings s(&m_meter);
    s.Load();
    // With no name left for the copy, Save has to fail, as writing would destroy the only copy of
    // the damaged text.
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Read("M1_isp.xml"), "<isp><pressure>12");
    EXPECT_EQ(Read("M1_isp.xml.damaged"), "old");
}

// On a full disk the settings file keeps what it held, and the reason is given for the box.
TEST_F(InspectionSettingsTest, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    // The settings folder is on the small disk.
    theApp.SetSettingsDir(disk.Path());
    // The path lies on the small disk because the settings folder was changed before the object
    // was made.
    const QString file = disk.Path("M1_isp.xml");
    CInspectionSettings s(&m_meter);
    // Saved once while there is room, so that there is an old content to compare with.
    ASSERT_TRUE(s.Save());
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    // Closed before the failing save and opened again after it, so the second read shows what is
    // under the name then and not what an old handle still refers to.
    old.close();
    s.log_duration += 60;
    // Filled only after the old content was read and a value changed, so the next Save has
    // something new to write and no room for it.
    disk.Fill();
    QString error;
    EXPECT_FALSE(s.Save(&error));
    EXPECT_EQ(error, NoRoomText());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
}

} // namespace
