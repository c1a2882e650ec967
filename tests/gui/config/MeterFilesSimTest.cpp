// A meter's files beside those of another meter of the same name (a site "Q" in one program,
// another site's "Q" in the other): for every file the program keeps per meter, a file of this
// meter, one of another meter body number and one from before without a number, each used,
// written and renamed with the meter, against the simulator. Only the meter's own file (and
// one without a number, taken as the meter's) is used, written, and moves with the meter;
// another's stays as it is, and the user hears whose it is.
#include "core/config/ParCheck.h"
#include "core/config/parsets/ParFileReader.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/procedure/ScriptedPages.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/RefValuesFile.h"
#include "core/util/CommLog.h"
#include "gui/config/ParCheckMenu.h"
#include "support/MeterFilesNamed.h"
#include "support/ParSimTestSupport.h"
#include "support/QtPrinters.h"
#include "support/ExpertPass.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

constexpr std::uint32_t OWN = 12345678; // the simulator's meter body number
constexpr std::uint32_t OTHER = 22220002;
constexpr int FILLED_CLASS = 11;        // the flow class of 1 m/s
constexpr double CM_IN_FILE = 401.5;
constexpr double PRESSURE_IN_FILE = 41;
const QString OLD_NAME = QStringLiteral("Nord-1");
const QString NEW_NAME = QStringLiteral("Nord-2");

enum class EHolder { Own, Other, Unnumbered };
enum class EAct { Use, Write, Rename };

class MeterFilesSimTest : public ParSimTest
{
protected:
    void SetUp() override
    {
        ParSimTest::SetUp();
        ASSERT_TRUE(PollUntil([this] { return m_meter->GetSerialNumber() == OWN; }));
        m_check = theApp.GetParCheck(m_meter);
        ASSERT_NE(m_check, nullptr);
        ASSERT_TRUE(Idle());
        // The meter's own parameter set as the program stores it, with a time of writing of its own.
        ASSERT_TRUE(CParProtCore().ReadAndExport(m_meter, PAR_EXPORT_PARFILE, Path("set.par.cfg"), true, nullptr, nullptr));
        m_ownSet = Bytes(Path("set.par.cfg"));
        m_ownSet.replace(m_ownSet.indexOf(" 20") + 1, 19, "2001-01-01 00:00:00");
        ASSERT_TRUE(m_ownSet.contains("\r\nC-1;"));
        QFile::remove(Path("set.par.cfg"));
    }

    bool Idle() { return WaitUntil([this] { return !m_check->IsRunning(); }); }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString FileOf(const QString& name, EMeterFile kind) const { return MeterFilePath(MeterFilesNamed(name), kind); }

    // The file of the kind as the holder has it.
    QByteArray Fixture(EMeterFile kind, EHolder holder)
    {
        QByteArray own;
        QByteArray numbered;
        switch (kind) {
        case EMeterFile::RefValues: {
            RefClasses classes;
            classes[FILLED_CLASS].empty = false;
            classes[FILLED_CLASS].time = 1'700'000'000;
            classes[FILLED_CLASS].values.fill(NO_VALUE);
            for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
                if (m_meter->GetValueStore()->IsCyclicSlot(slot))
                    classes[FILLED_CLASS].values[slot] = slot == SLOT_CM ? CM_IN_FILE : 1.0;
            }
            own = WriteRefValuesFile(*m_meter, classes);
            numbered = "MesswerkNr " + QByteArray::number(OWN) + "\r\n";
            break;
        }
        case EMeterFile::ParameterSet:
            own = m_ownSet;
            numbered = m_ownSet.mid(m_ownSet.indexOf("\r\nC-1;") + 2);
            numbered.truncate(numbered.indexOf("\r\n") + 2);
            break;
        case EMeterFile::InspectionSettings:
            own = "<isp messwerknr=\"" + QByteArray::number(OWN) + "\"><pressure>41.000000</pressure></isp>\n";
            numbered = "messwerknr=\"" + QByteArray::number(OWN) + "\"";
            break;
        }
        if (holder == EHolder::Own)
            return own;
        QByteArray other = numbered;
        other.replace(QByteArray::number(OWN), QByteArray::number(OTHER));
        // The parameter set's registers too, in either word order, so that the row reads whole.
        const auto hex = [](std::uint32_t number, bool swapped) {
            const QByteArray digits = QByteArray::number(number, 16).toUpper().rightJustified(8, '0');
            return swapped ? digits.mid(4) + digits.left(4) : digits;
        };
        for (const bool swapped : {false, true})
            other.replace(hex(OWN, swapped), hex(OTHER, swapped));
        // Without a number: the reference values' line 2 keeps only its name.
        const QByteArray none = kind == EMeterFile::RefValues ? QByteArray("MesswerkNr\r\n") : QByteArray();
        return QByteArray(own).replace(numbered, holder == EHolder::Other ? other : none);
    }

    // Whether the meter, with the file there, uses what it holds.
    bool Uses(EMeterFile kind)
    {
        switch (kind) {
        case EMeterFile::RefValues:
            m_meter->GetRefValues()->Load();
            return m_meter->GetRefValues()->GetValue(SLOT_CM, 1.0) == CM_IN_FILE;
        case EMeterFile::ParameterSet:
            m_check->CheckAgain();
            EXPECT_TRUE(Idle());
            return m_check->GetStatus() == CParCheck::STATUS_OK || m_check->GetStatus() == CParCheck::STATUS_CHANGED;
        case EMeterFile::InspectionSettings: {
            CScriptedPages pages;
            double pressure = 0;
            pages.start = [&pressure](CInspectionSettings& settings) {
                pressure = settings.pressure;
                return 0;
            };
            RunInspectionProcedure(m_meter, pages);
            return pressure == PRESSURE_IN_FILE;
        }
        }
        return false;
    }

    // Writes the meter's file of the kind as the program does; whether the file changed.
    bool Writes(EMeterFile kind, const QString& path)
    {
        const QByteArray before = Bytes(path);
        switch (kind) {
        case EMeterFile::RefValues:
            m_meter->GetRefValues()->Load();
            m_meter->GetRefValues()->Clear(ExpertPass<::EAct::ReferenceReset>());
            break;
        case EMeterFile::ParameterSet:
            // "create new cfg file"; a question is answered "no".
            m_boxes.answer = IDNO;
            RunParCheckCommand(nullptr, m_meter, *m_check, PARCHECK_CMD_NEW_REFERENCE);
            EXPECT_TRUE(Idle());
            m_boxes.answer = IDOK;
            break;
        case EMeterFile::InspectionSettings: {
            CInspectionSettings settings(m_meter);
            settings.Load();
            settings.pressure = 42;
            settings.Save();
            break;
        }
        }
        return Bytes(path) != before;
    }

    // What the user was told since the last call: boxes and queued warnings.
    QStringList Told()
    {
        QStringList told = m_boxes.texts;
        m_boxes.texts.clear();
        while (const std::optional<sLog> message = TakeUserMessage())
            told << message->text;
        return told;
    }

    void Clean()
    {
        for (const QString& name : QDir(m_dir.path()).entryList({"Nord-*"}, QDir::Files))
            QFile::remove(Path(name));
        if (m_meter->GetName() != OLD_NAME) {
            ASSERT_TRUE(theApp.RenameUsm(ExpertPass<::EAct::SiteMeters>(), m_meter, OLD_NAME));
        }
        m_meter->GetRefValues()->Load();
        Told();
    }

    CParCheck* m_check = nullptr;
    QByteArray m_ownSet;
};

TEST_F(MeterFilesSimTest, AMetersFileIsUsedWrittenAndRenamedOnlyWhenItIsTheMetersOwn)
{
    const struct
    {
        EMeterFile kind;
        EHolder holder;
        EAct act;
        bool done; // used, written, moved with the meter
        const char* why;
    } cases[] = {
        {EMeterFile::RefValues, EHolder::Own, EAct::Use, true, "the meter's reference values"},
        {EMeterFile::RefValues, EHolder::Own, EAct::Write, true, "a class emptied goes from the file"},
        {EMeterFile::RefValues, EHolder::Own, EAct::Rename, true, "they follow the meter"},
        {EMeterFile::RefValues, EHolder::Other, EAct::Use, false, "another measuring unit's values"},
        {EMeterFile::RefValues, EHolder::Other, EAct::Write, false, "never written over"},
        {EMeterFile::RefValues, EHolder::Other, EAct::Rename, false, "they stay with the other meter's name"},
        // No version of the file was without its number: it is damaged, never used, kept aside
        // before a new one takes its place, and moves with the meter like its own.
        {EMeterFile::RefValues, EHolder::Unnumbered, EAct::Use, false, "a file without a number does not read"},
        {EMeterFile::RefValues, EHolder::Unnumbered, EAct::Write, true, "kept aside, then written anew"},
        {EMeterFile::RefValues, EHolder::Unnumbered, EAct::Rename, true, "taken as the meter's"},
        {EMeterFile::ParameterSet, EHolder::Own, EAct::Use, true, "the check compares the meter with its set"},
        {EMeterFile::ParameterSet, EHolder::Own, EAct::Write, true, "create new cfg file replaces it"},
        {EMeterFile::ParameterSet, EHolder::Own, EAct::Rename, true, "it follows the meter"},
        {EMeterFile::ParameterSet, EHolder::Other, EAct::Use, false, "never compared with another meter's set"},
        {EMeterFile::ParameterSet, EHolder::Other, EAct::Write, false, "replaced only when the user chooses to"},
        {EMeterFile::ParameterSet, EHolder::Other, EAct::Rename, false, "it stays with the other meter's name"},
        {EMeterFile::ParameterSet, EHolder::Unnumbered, EAct::Use, true, "a set without a number is the meter's"},
        {EMeterFile::ParameterSet, EHolder::Unnumbered, EAct::Write, true, "replaced as the meter's"},
        {EMeterFile::ParameterSet, EHolder::Unnumbered, EAct::Rename, true, "it follows the meter"},
        {EMeterFile::InspectionSettings, EHolder::Own, EAct::Use, true, "the inspection starts from them"},
        {EMeterFile::InspectionSettings, EHolder::Own, EAct::Write, true, "saved"},
        {EMeterFile::InspectionSettings, EHolder::Own, EAct::Rename, true, "they follow the meter"},
        {EMeterFile::InspectionSettings, EHolder::Other, EAct::Use, false, "the inspection starts from the defaults"},
        {EMeterFile::InspectionSettings, EHolder::Other, EAct::Write, false, "never written over"},
        {EMeterFile::InspectionSettings, EHolder::Other, EAct::Rename, false, "they stay with the other meter's name"},
        {EMeterFile::InspectionSettings, EHolder::Unnumbered, EAct::Use, true, "a file from before is the meter's"},
        {EMeterFile::InspectionSettings, EHolder::Unnumbered, EAct::Write, true, "saved, with the meter's number"},
        {EMeterFile::InspectionSettings, EHolder::Unnumbered, EAct::Rename, true, "they follow the meter"},
    };
    const char* const kinds[] = {".ref.csv", ".par.cfg", "_isp.xml"};
    const char* const holders[] = {"this meter's", "another meter body number's", "from before, without a number"};
    const char* const acts[] = {"use", "write", "rename"};
    for (const auto& c : cases) {
        const QString path = FileOf(OLD_NAME, c.kind);
        SCOPED_TRACE(std::string(kinds[static_cast<int>(c.kind)]) + ", " + holders[static_cast<int>(c.holder)] + ", "
                     + acts[static_cast<int>(c.act)] + ": " + c.why);
        Clean();
        const QByteArray fixture = Fixture(c.kind, c.holder);
        ASSERT_NE(fixture, Fixture(c.kind, EHolder::Own == c.holder ? EHolder::Other : EHolder::Own));
        if (c.kind == EMeterFile::ParameterSet) {
            // Each set reads whole: only whose it is can keep it from the check.
            QBuffer bytes;
            bytes.setData(fixture);
            ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
            CParProtCore::ParList list;
            QString errors;
            ASSERT_TRUE(ReadParameterDevice(m_meter, bytes, path, list, true, errors)) << errors.toStdString();
        }
        Put(path, fixture);
        m_meter->GetRefValues()->Load();
        Told();
        const QString whose = OtherMetersFileText(MeterFilesOf(*m_meter), c.kind, path, OTHER);
        switch (c.act) {
        case EAct::Use: {
            EXPECT_EQ(Uses(c.kind), c.done);
            const QStringList told = Told();
            // Another meter's file is named with whose it is: in the check's result for the set.
            if (c.holder == EHolder::Other && c.kind == EMeterFile::ParameterSet) {
                EXPECT_EQ(m_check->GetDetails(), whose + "\r\n");
            } else if (c.holder == EHolder::Other) {
                EXPECT_EQ(told, QStringList{whose});
            }
            EXPECT_EQ(Bytes(path), fixture);
            break;
        }
        case EAct::Write: {
            EXPECT_EQ(Writes(c.kind, path), c.done);
            const QStringList told = Told();
            if (c.holder == EHolder::Other && c.kind == EMeterFile::ParameterSet) {
                EXPECT_EQ(told.size(), 1) << told.join("\n").toStdString();
                EXPECT_TRUE(told.value(0).startsWith(path + " hält die gespeicherte Konfiguration der Messwerk Nummer 22220002, "
                                               "nicht die des USM Nord-1 (Messwerk Nummer 12345678).\n"))
                    << told.value(0).toStdString();
            }
            if (c.kind == EMeterFile::InspectionSettings && c.done) {
                EXPECT_TRUE(Bytes(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<isp messwerknr=\"12345678\">"))
                    << Bytes(path).toStdString();
            }
            if (c.kind == EMeterFile::RefValues && c.holder == EHolder::Unnumbered) {
                EXPECT_EQ(Bytes(path + ".damaged"), fixture);
            }
            break;
        }
        case EAct::Rename: {
            ASSERT_TRUE(theApp.RenameUsm(ExpertPass<::EAct::SiteMeters>(), m_meter, NEW_NAME));
            const QString renamed = FileOf(NEW_NAME, c.kind);
            EXPECT_EQ(Bytes(renamed) == fixture && !QFile::exists(path), c.done);
            EXPECT_EQ(Bytes(path) == fixture && !QFile::exists(renamed), !c.done);
            const QStringList told = Told();
            if (c.done) {
                EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
            } else {
                EXPECT_EQ(told, QStringList{"Der USM Nord-1 heißt jetzt Nord-2. Diese Dateien des alten Namens gehören "
                                            "nicht zu ihm und bleiben, wo sie sind:\n"
                                            + path + ": die Datei gehört zur Messwerk Nummer 22220002"});
            }
            break;
        }
        }
    }
    Clean();
}

// "create new cfg file" over another meter's set, when the user chooses to replace it: the other
// set is kept aside under a name with its number, and the meter's own set takes its place.
TEST_F(MeterFilesSimTest, TheUserMayReplaceAnotherMetersSetWhichIsKeptAside)
{
    const QString path = FileOf(OLD_NAME, EMeterFile::ParameterSet);
    const QByteArray others = Fixture(EMeterFile::ParameterSet, EHolder::Other);
    Put(path, others);
    m_boxes.answers = {IDYES};
    RunParCheckCommand(nullptr, m_meter, *m_check, PARCHECK_CMD_NEW_REFERENCE);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(m_boxes.texts.size(), 2) << m_boxes.texts.join("\n").toStdString();
    EXPECT_EQ(m_boxes.texts[1], "Die gespeicherte Konfiguration der Messwerk Nummer 22220002 liegt jetzt in " + path
                                    + ".22220002.");
    EXPECT_EQ(Bytes(path + ".22220002"), others);
    EXPECT_EQ(ParameterSetNumber(Bytes(path)), OWN);
    // The check that follows compares the meter with its own set.
    EXPECT_EQ(m_check->GetStatus(), CParCheck::STATUS_OK) << m_check->GetDetails().toStdString();
}

// A stored file the check could not read is kept aside as damaged before a new set replaces
// it; when the other program has put its meter's set there since, that set is asked for like
// any other meter's, not taken for the damaged file.
TEST_F(MeterFilesSimTest, AnotherMetersSetWrittenAfterAFailedCheckIsAskedForNotKeptAsDamaged)
{
    const QString path = FileOf(OLD_NAME, EMeterFile::ParameterSet);
    Put(path, "garbage");
    m_check->CheckAgain();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(m_check->IsStoredFileUnreadable());
    const QByteArray others = Fixture(EMeterFile::ParameterSet, EHolder::Other);
    Put(path, others);
    m_boxes.texts.clear();
    m_boxes.answers = {IDNO};
    RunParCheckCommand(nullptr, m_meter, *m_check, PARCHECK_CMD_NEW_REFERENCE);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Bytes(path), others);
    EXPECT_FALSE(QFile::exists(path + ".damaged"));
    ASSERT_EQ(m_boxes.texts.size(), 1) << m_boxes.texts.join("\n").toStdString();
    EXPECT_TRUE(m_boxes.texts[0].contains("Messwerk Nummer 22220002")) << m_boxes.texts[0].toStdString();
}

// The meter renamed while a box of "create new cfg file" waited (the damaged set kept aside, or
// whether to replace another meter's set) took its files to the new name: the set just read is
// not written under the old name, where the meter would never find it again; the user is told.
TEST_F(MeterFilesSimTest, ANewSetIsNotWrittenUnderTheNameTheMeterLostWhileABoxWaited)
{
    const QString path = FileOf(OLD_NAME, EMeterFile::ParameterSet);
    const QByteArray others = Fixture(EMeterFile::ParameterSet, EHolder::Other);
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged set kept aside" : "another meter's set");
        Put(path, damaged ? QByteArray("garbage") : others);
        m_check->CheckAgain();
        ASSERT_TRUE(Idle());
        ASSERT_EQ(m_check->IsStoredFileUnreadable(), damaged);
        Told();
        bool renamed = false;
        m_boxes.onBox = [this, &renamed] {
            if (!renamed)
                renamed = theApp.RenameUsm(ExpertPass<::EAct::SiteMeters>(), m_meter, NEW_NAME);
            return IDYES;
        };
        RunParCheckCommand(nullptr, m_meter, *m_check, PARCHECK_CMD_NEW_REFERENCE);
        m_boxes.onBox = nullptr;
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(renamed);
        EXPECT_EQ(Bytes(path), damaged ? QByteArray() : others);
        EXPECT_FALSE(QFile::exists(path + ".22220002"));
        EXPECT_FALSE(QFile::exists(FileOf(NEW_NAME, EMeterFile::ParameterSet)));
        EXPECT_TRUE(Told().contains("Der USM " + OLD_NAME + " heißt inzwischen " + NEW_NAME
                                    + ". Die gelesene Konfiguration wurde nicht gespeichert; bitte die neue Referenz noch "
                                      "einmal anlegen."));
        Clean();
    }
}

} // namespace
