// Reference values: snapshots per flow class and the reference-value file.
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Clock.h"
#include "core/util/CommLog.h"
#include "core/util/SaveFile.h"
#include "support/MeterTestSupport.h"
#include "support/SmallDisk.h"
#include "support/ExpertPass.h"
#include "support/TestWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {

constexpr double CM_FED = 8.5;  // what Feed gives slot 8 (Cm)
constexpr double VK0_FED = 2.5; // and slot 2 (VK0)

class RefValuesTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
        m_meter = std::make_unique<CUSM>("M1", 4711, 1);
        m_meter->GetValueStore()->Init(20);
    }
    void TearDown() override
    {
        CUSM::SetSerialNumberPrompt(nullptr);
        Clock::Release();
        MeterTest::TearDown();
    }

    // Every cyclic slot gets its index + 0.5, the flow the given velocity.
    void Feed(double velocity)
    {
        CUsmValueStore& store = *m_meter->GetValueStore();
        for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
            if (store.IsCyclicSlot(slot))
                store.Slot(slot).Push(slot == SLOT_VWK ? velocity : slot + 0.5);
        }
    }

    QByteArray FileBytes() const
    {
        QFile file(m_meter->GetRefValues()->GetFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<CUSM> m_meter;
};

TEST_F(RefValuesTest, FirstVisitOfAClassIsKeptAndReadsBack)
{
    CRefValues& refs = *m_meter->GetRefValues();
    EXPECT_EQ(refs.GetFilePath(), Path("M1.ref.csv"));
    Feed(1.0);
    refs.Update();
    EXPECT_FALSE(refs.GetClass(11).empty);
    EXPECT_EQ(refs.GetValue(SLOT_CM, 1.5), CM_FED);
    EXPECT_EQ(refs.GetValue(SLOT_CM, 2.5), NO_VALUE);
    EXPECT_EQ(refs.GetClassTime(1.2), Clock::NowSecs());

    // A class already filled is not overwritten.
    Feed(1.9);
    m_meter->GetValueStore()->Slot(SLOT_CM).Push(99.0);
    refs.Update();
    EXPECT_EQ(refs.GetValue(SLOT_CM, 1.5), CM_FED);

    const QByteArray bytes = FileBytes();
    EXPECT_TRUE(bytes.startsWith("Quorvalent Reference File Ver2.0\r\nMesswerkNr 4711\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nTime;VolumenStrom;Vwk;"));
    EXPECT_TRUE(bytes.contains("\r\n2026-12-14 10:00:00;0.500000;1.000000;"));

    CRefValues again(m_meter.get());
    ASSERT_TRUE(again.Load()) << again.GetStatus().toStdString();
    EXPECT_FALSE(again.GetClass(11).empty);
    EXPECT_EQ(again.GetClass(11).values[SLOT_CM], CM_FED);
    EXPECT_EQ(again.GetClass(11).time, Clock::NowSecs());

    refs.Clear(ExpertPass<EAct::ReferenceReset>());
    EXPECT_EQ(refs.GetValue(SLOT_CM, 1.5), NO_VALUE);
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(again.GetClass(11).empty);
}

// A save that the disk cannot take tells the user at once which file was not saved and why;
// the snapshot stays and goes into the file with the next save, once there is room.
TEST_F(RefValuesTest, ASaveThatFailsIsToldAtOnceWithTheFileAndTheReason)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    theApp.SetSettingsDir(disk.Path());
    m_meter = std::make_unique<CUSM>("M1", 4711, 1);
    m_meter->GetValueStore()->Init(20);
    CRefValues& refs = *m_meter->GetRefValues();
    while (TakeUserMessage()) {
    }
    disk.Fill();
    Feed(1.0);
    refs.Update();
    const std::optional<sLog> told = TakeUserMessage();
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->source, "M1");
    EXPECT_EQ(told->text, SaveFailedMessage(disk.Path("M1.ref.csv"), NoRoomText()));
    EXPECT_FALSE(TakeUserMessage().has_value());
    EXPECT_EQ(refs.GetValue(SLOT_CM, 1.5), CM_FED);

    disk.Free();
    Feed(2.5);
    refs.Update();
    EXPECT_FALSE(TakeUserMessage().has_value());
    const QByteArray bytes = FileBytes();
    EXPECT_TRUE(bytes.contains("\r\n2026-12-14 10:00:00;0.500000;1.000000;")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\r\n2026-12-14 10:00:00;0.500000;2.500000;")) << bytes.constData();
}

TEST_F(RefValuesTest, MissingValueOrRefusedMeterTakesNoSnapshot)
{
    CRefValues& refs = *m_meter->GetRefValues();
    Feed(1.0);
    m_meter->GetValueStore()->Slot(SLOT_CM).Push(NO_VALUE);
    refs.Update();
    EXPECT_TRUE(refs.GetClass(11).empty);
    Feed(1.0);
    m_meter->SetSerialState(SERIAL_MISMATCH);
    refs.Update();
    EXPECT_TRUE(refs.GetClass(11).empty);
    QString reason;
    EXPECT_FALSE(m_meter->CanUseRefValues(&reason));
    EXPECT_EQ(reason, "nicht benutzt, ungültige Messwerk Nummer");
}

TEST_F(RefValuesTest, DamagedFilesFailWithTheirMessageAndAreKeptAside)
{
    CRefValues& refs = *m_meter->GetRefValues();
    Feed(1.0);
    refs.Update();
    Feed(-5.0);
    refs.Update();
    const QByteArray good = FileBytes();
    const QList<QByteArray> lines = good.split('\n');
    const QString path = refs.GetFilePath();
    auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };

    write("Quorvalent Reference File Ver1.0\r\n");
    EXPECT_FALSE(refs.Load());
    EXPECT_EQ(refs.GetStatus(), path + ": falsche Version");

    // A header without the Cm column: the macro is missing, no class loads.
    QByteArray noCm = good;
    noCm.replace(";Cm;", ";Cx;");
    write(noCm);
    EXPECT_FALSE(refs.Load());
    EXPECT_EQ(refs.GetStatus(), "Macro Cm missing\n");
    EXPECT_TRUE(refs.GetClass(11).empty);

    // A second line of the same class: the first stays, the message names the line.
    QByteArray twice = good + lines[5] + "\n";
    write(twice);
    EXPECT_FALSE(refs.Load());
    EXPECT_EQ(refs.GetStatus(), path + ", Line 8: duplicate Vwk");
    EXPECT_FALSE(refs.GetClass(11).empty);

    // A truncated line is a syntax error; the next save keeps the damaged file aside.
    QByteArray truncated = good.left(good.size() - 20);
    write(truncated);
    EXPECT_FALSE(refs.Load());
    EXPECT_EQ(refs.GetStatus(), path + ": Zeile 7 Syntaxfehler");
    Feed(3.0);
    refs.Update();
    QFile aside(path + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), truncated);

    // A second damage gets a copy of its own; the first copy stays.
    const QByteArray cut = good.left(good.size() - 30);
    write(cut);
    EXPECT_FALSE(refs.Load());
    Feed(3.0);
    refs.Update();
    QFile second(path + ".damaged.2");
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), cut);
    aside.seek(0);
    EXPECT_EQ(aside.readAll(), truncated);
}

TEST_F(RefValuesTest, MeterUnitsAreStoredMetric)
{
    CRefValues& refs = *m_meter->GetRefValues();
    m_meter->GetValueStore()->Slot(SLOT_VWK).baseUnit = "ft/s";
    m_meter->GetValueStore()->Slot(SLOT_VK0).baseUnit = "ft/s";
    Feed(3.28);
    refs.Update();
    ASSERT_FALSE(refs.GetClass(11).empty);
    EXPECT_NEAR(refs.GetClass(11).values[SLOT_VWK], 3.28 * 0.3048, 1e-12);
    EXPECT_NEAR(refs.GetClass(11).values[SLOT_VK0], VK0_FED * 0.3048, 1e-12);
    EXPECT_NEAR(refs.GetValue(SLOT_VK0, 3.28), VK0_FED, 1e-12);
    EXPECT_EQ(refs.GetValue(SLOT_CM, 3.28), CM_FED);
    EXPECT_EQ(refs.GetValue(SLOT_CM, 0.5), NO_VALUE); // 0.5 ft/s is below the first class
}

TEST_F(RefValuesTest, RenameMovesTheFile)
{
    CRefValues& refs = *m_meter->GetRefValues();
    Feed(1.0);
    refs.Update();
    m_meter->SetName("M2");
    const sMeterFilesRename renamed = RenameMeterFiles(MeterFilesOf(*m_meter), "M1");
    EXPECT_TRUE(renamed.refusal.isEmpty()) << renamed.refusal.toStdString();
    refs.Renamed(renamed.refValuesLeft);
    EXPECT_EQ(refs.GetFilePath(), Path("M2.ref.csv"));
    EXPECT_TRUE(QFile::exists(Path("M2.ref.csv")));
    EXPECT_FALSE(QFile::exists(Path("M1.ref.csv")));
}

// Another meter body number read: "exchanged", a number taken without the question (no
// message on a changed number, or a refused number at the next start) keep the old unit's
// values aside under its number, byte for byte, and the new unit starts its own file;
// "cannot be" leaves the file as it is. The history names the user's answer.
TEST_F(RefValuesTest, AnotherUnitsValuesAreKeptAsideWholeAndTheAnswerIsInTheHistory)
{
    struct sCase
    {
        const char* name;
        int state;
        bool ignore;
        int answer; // -1: no question
        std::uint32_t numberAfter;
        const char* history; // nullptr: no line
    };
    const sCase cases[] = {
        {"exchanged", SERIAL_CONFIRMED, false, SERIAL_ANSWER_REPLACED, 5000,
         "Messwerk getauscht: Messwerknummer 5000 statt 4711. Die Referenzwerte der Messwerknummer 4711 liegen jetzt "
         "in %1."},
        {"cannot be", SERIAL_CONFIRMED, false, SERIAL_ANSWER_REFUSED, 4711,
         "Messwerknummer 5000 ausgelesen, 4711 erwartet: nicht bestätigt, die Referenzdatenbank wird nicht benutzt."},
        {"no message on a changed number", SERIAL_CONFIRMED, true, -1, 5000, nullptr},
        {"a refused number, at the next start", SERIAL_MISMATCH, false, -1, 5000, nullptr},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_meter = std::make_unique<CUSM>("M1", 4711, SERIAL_CONFIRMED);
        m_meter->GetValueStore()->Init(20);
        QFile::remove(Path("M1.ref.csv"));
        QFile::remove(Path("M1.ref.csv.4711"));
        QFile::remove(Path("wynhist.csv"));
        Feed(1.0);
        m_meter->GetRefValues()->Update();
        const QByteArray before = FileBytes();
        ASSERT_TRUE(before.contains("\r\nMesswerkNr 4711\r\n"));
        ASSERT_TRUE(before.contains("\r\n2026-12-14 10:00:00;"));
        if (c.state != SERIAL_CONFIRMED) {
            // The program starts again with the state the site file kept.
            m_meter = std::make_unique<CUSM>("M1", 4711, c.state);
            m_meter->GetValueStore()->Init(20);
            ASSERT_TRUE(m_meter->GetRefValues()->Load());
        }
        sUsmSettings settings;
        settings.ignoreSerialNumber = c.ignore;
        m_meter->ApplySettings(settings);
        CRefValues& refs = *m_meter->GetRefValues();

        bool asked = false;
        CUSM::SetSerialNumberPrompt([&asked, &c](CUSM*, std::uint32_t) {
            asked = true;
            return c.answer;
        });
        m_meter->CheckSerialNumber(5000);
        QElapsedTimer waited;
        waited.start();
        while (c.answer >= 0 && !asked && waited.elapsed() < TEST_WAIT_MS)
            QCoreApplication::processEvents();
        EXPECT_EQ(asked, c.answer >= 0);
        EXPECT_EQ(m_meter->GetSerialNumber(), c.numberAfter);

        QFile history(Path("wynhist.csv"));
        if (c.history) {
            ASSERT_TRUE(history.open(QIODevice::ReadOnly));
            const QString line = QString::fromUtf8(history.readAll()).section(u'\n', 1, 1);
            EXPECT_EQ(line.section(u';', 1), "M1;;" + QString::fromUtf8(c.history).replace("%1", Path("M1.ref.csv.4711")));
        } else {
            EXPECT_FALSE(history.exists());
        }
        if (c.numberAfter == 4711) {
            EXPECT_EQ(FileBytes(), before);
            EXPECT_FALSE(QFile::exists(Path("M1.ref.csv.4711")));
            continue;
        }
        QFile aside(Path("M1.ref.csv.4711"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), before);
        // The new unit's own file, without the old unit's snapshots.
        EXPECT_TRUE(FileBytes().contains("\r\nMesswerkNr 5000\r\n"));
        EXPECT_FALSE(FileBytes().contains("\r\n2026-12-14 10:00:00;"));
        EXPECT_EQ(refs.GetValue(SLOT_CM, 1.5), NO_VALUE);
        if (c.ignore)
            continue;
        // Its first snapshot goes into it; the old unit's copy stays as it was.
        Feed(1.0);
        refs.Update();
        EXPECT_EQ(refs.GetValue(SLOT_CM, 1.5), CM_FED);
        EXPECT_TRUE(FileBytes().contains("\r\n2026-12-14 10:00:00;"));
        aside.seek(0);
        EXPECT_EQ(aside.readAll(), before);
    }
}

} // namespace
