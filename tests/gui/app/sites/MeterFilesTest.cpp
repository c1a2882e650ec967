// The files kept per meter under its name ("<meter>.ref.csv", "<meter>_isp.xml",
// "<meter>.par.cfg") when two programs write them, one per site: the other program changed,
// removed, renamed or added the same entry meanwhile, or holds a meter of the same name.
#include "core/inspection/InspectionSettings.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/util/CommLog.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"
#include "support/ExpertPass.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

namespace {

constexpr double CM_FED = 8.5; // what Feed gives slot 8 (Cm)
constexpr int CLASS_OF_1 = 11; // the flow class of 1 m/s
constexpr int CLASS_OF_MINUS_5 = 8;

// Plays both programs in one process. Meters made by Meter are owned by the test instead of being
// added through theApp.AddUsm, and two of them with the same name meet in the files of the
// settings folder. The moment at which each one loads, changes and saves is therefore what a case
// is about.
class MeterFilesTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetSiteName("S1");
        // Messages left by earlier tests are thrown away, as one case counts exactly those its own
        // meters cause.
        while (TakeUserMessage()) {
        }
    }

    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetSiteName({});
        // The table below moves the settings folder to a subfolder for each case, so it's put back
        // to the fixture's own before the base class cleans up.
        theApp.SetSettingsDir(m_dir.path());
        MeterTest::TearDown();
    }

    // A meter "Q" of the other site, in the other program: its reference values loaded.
    static std::unique_ptr<CUSM> Meter(std::uint32_t serial, const QString& name = QStringLiteral("Q"))
    {
        // Serial 0 stands for a meter that isn't identified yet; CheckSerialNumber gives it its
        // number later.
        auto meter = std::make_unique<CUSM>(name, serial, serial == 0 ? SERIAL_UNCONFIRMED : SERIAL_CONFIRMED);
        meter->GetValueStore()->Init(20);
        // The file is read here, so whether a meter is made before or after another one's Snapshot
        // decides what it knows.
        meter->GetRefValues()->Load();
        return meter;
    }

    // Every cyclic slot gets its index + 0.5, the flow the given velocity; then a snapshot.
    static void Snapshot(CUSM& meter, double velocity)
    {
        CUsmValueStore& store = *meter.GetValueStore();
        for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
            // The flow slot is the exception because the velocity picks the class that Update
            // fills: 1.0 goes to class 11 and -5.0 to class 8. Slot 8 gets 8 + 0.5 = 8.5, which is
            // CM_FED.
            if (store.IsCyclicSlot(slot))
                store.Slot(slot).Push(slot == SLOT_VWK ? velocity : slot + 0.5);
        }
        // Update also brings the file up to date, so the cases can read it straight after a
        // Snapshot without calling Save.
        meter.GetRefValues()->Update();
    }

    // The classes of the reference file as a program that starts now reads them.
    static QList<int> FilledClasses(std::uint32_t serial)
    {
        // A fresh meter is used because the ones under test may hold values that never reached the
        // file. The classes come out in ascending order, so expected lists must be written that
        // way, as in 8, 11.
        QList<int> filled;
        const std::unique_ptr<CUSM> reader = Meter(serial);
        for (int i = 0; i < REF_CLASS_COUNT; ++i) {
            if (!reader->GetRefValues()->GetClass(i).empty)
                filled << i;
        }
        return filled;
    }

public:
    // The table's cases reach these through the fixture.
    QByteArray Read(const QString& name) const
    {
        QFile file(theApp.GetSettingsDir() + '/' + name);
        // A file that can't be opened gives a text of its own, which keeps it apart from an empty
        // one in comparisons.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    void Write(const QString& name, const QByteArray& bytes) const
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        QFile file(theApp.GetSettingsDir() + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QStringList UserMessages()
    {
        // The messages are taken off the queue, so a second call returns only what came since the
        // first.
        QStringList texts;
        while (const std::optional<sLog> message = TakeUserMessage())
            texts << message->text;
        return texts;
    }

    // This program renames its meter "Q2" to "Q", whose file of the kind is the other meter's.
    void RenameOntoTheOthersFile(const QString& kind)
    {
        // Only the one file named by kind is put under "Q", so each of the three kinds has to be
        // enough on its own to refuse the rename.
        sUsmSettings tcp;
        tcp.ipAddress = QStringLiteral("10.0.0.1");
        CUSM* own = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), tcp, "Q2", 1111, SERIAL_CONFIRMED, true);
        own->GetValueStore()->Init(20);
        // The snapshot gives the meter a reference file, so that together with the two files
        // written below it has one of every kind to lose.
        Snapshot(*own, 1.0);
        Write("Q2_isp.xml", "<isp><pressure>41.000000</pressure></isp>");
        Write("Q2.par.cfg", "own parameters");
        Write("Q" + kind, "the other meter's");
        const QByteArray others = Read("Q" + kind);
        // Taken before the rename, to show later which of the meter's own files changed and which
        // did not.
        const QByteArray own1 = Read("Q2.ref.csv"), own2 = Read("Q2_isp.xml"), own3 = Read("Q2.par.cfg");

        // The refusal covers the whole rename: the name stays, and so do the files of the other
        // two kinds, which had a free place under "Q".
        EXPECT_FALSE(theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), own, "Q"));
        EXPECT_EQ(own->GetName(), "Q2");
        ASSERT_EQ(m_boxes.texts.size(), 1);
        EXPECT_TRUE(m_boxes.texts[0].startsWith("Der USM Q2 kann nicht Q heißen und behält seinen Namen.\n"))
            << m_boxes.texts[0].toStdString();
        EXPECT_TRUE(m_boxes.texts[0].contains(theApp.GetSettingsDir() + "/Q" + kind)) << m_boxes.texts[0].toStdString();
        // The meter's next saves go to its own files.
        own->GetRefValues()->Save();
        // The pressure goes from 41 to 42, so the inspection file must differ afterwards, whereas
        // the reference file is saved without a new value and keeps its bytes.
        CInspectionSettings settings(own);
        settings.Load();
        settings.pressure = 42;
        EXPECT_TRUE(settings.Save());
        EXPECT_EQ(Read("Q" + kind), others);
        EXPECT_EQ(Read("Q2.ref.csv"), own1);
        EXPECT_EQ(Read("Q2.par.cfg"), own3);
        EXPECT_NE(Read("Q2_isp.xml"), own2);
        EXPECT_TRUE(Read("Q2_isp.xml").contains("<pressure>42.000000</pressure>"));
    }
};

TEST_F(MeterFilesTest, SameNamedMetersOfTwoSitesKeepEachOthersEntries)
{
    // The two texts only label a failure; the function does all the work and gets the fixture for
    // the helpers that aren't static.
    const struct
    {
        const char* file;
        const char* meanwhile;
        std::function<void(MeterFilesTest&)> provokeAndCheck;
    } cases[] = {
        {"<meter>.ref.csv", "the other program added a class (one measuring unit on two sites)",
         [](MeterFilesTest&) {
             // Both meters load before there is a file, so B knows nothing of A's class when it
             // saves. B has to merge with what is on disk, or class 11 would be lost.
             const auto a = Meter(4711), b = Meter(4711);
             Snapshot(*a, 1.0);
             Snapshot(*b, -5.0);
             EXPECT_EQ(FilledClasses(4711), (QList<int>{CLASS_OF_MINUS_5, CLASS_OF_1}));
             // B now holds A's snapshot too.
             EXPECT_EQ(b->GetRefValues()->GetValue(SLOT_CM, 1.5), CM_FED);
         }},
        {"<meter>.ref.csv", "the other program removed a class this one had read",
         [](MeterFilesTest&) {
             const auto a = Meter(4711);
             Snapshot(*a, 1.0);
             // Made after A's snapshot, so B holds class 11 in memory when A clears it. B's next
             // save must not bring it back, and B must drop its own copy as well.
             const auto b = Meter(4711);
             ASSERT_EQ(b->GetRefValues()->GetValue(SLOT_CM, 1.5), CM_FED);
             a->GetRefValues()->Clear(ExpertPass<EAct::ReferenceReset>());
             Snapshot(*b, -5.0);
             EXPECT_EQ(FilledClasses(4711), QList<int>{CLASS_OF_MINUS_5});
             EXPECT_EQ(b->GetRefValues()->GetValue(SLOT_CM, 1.5), NO_VALUE);
         }},
        {"<meter>.ref.csv", "the other program renamed its meter away, taking the file",
         [](MeterFilesTest& t) {
             const auto a = Meter(4711);
             Snapshot(*a, 1.0);
             const auto b = Meter(4711);
             // The order counts: the meter takes its new name first, then the files are moved from
             // the old name, which is passed in, and the reference values are told the outcome
             // last.
             a->SetName("Q3");
             const sMeterFilesRename renamed = RenameMeterFiles(MeterFilesOf(*a), "Q");
             ASSERT_TRUE(renamed.refusal.isEmpty()) << renamed.refusal.toStdString();
             a->GetRefValues()->Renamed(renamed.refValuesLeft);
             // B had read class 11, but that went away with "Q3". Its save starts a new file under
             // "Q" that holds class 8 alone.
             Snapshot(*b, -5.0);
             EXPECT_EQ(FilledClasses(4711), QList<int>{CLASS_OF_MINUS_5});
             EXPECT_TRUE(t.Read("Q3.ref.csv").contains("MesswerkNr 4711"));
         }},
        {"<meter>.ref.csv", "the file is another measuring unit's (the other program's meter wrote it)",
         [](MeterFilesTest& t) {
             const auto a = Meter(1111);
             Snapshot(*a, 1.0);
             const QByteArray others = t.Read("Q.ref.csv");
             // The name fits but the number in the file is 1111, so B gets no values from it, as
             // if the classes were empty.
             const auto b = Meter(2222);
             EXPECT_EQ(b->GetRefValues()->GetValue(SLOT_CM, 1.5), NO_VALUE);
             EXPECT_EQ(b->GetRefValues()->GetClassTime(1.5), 0);
             QString reason;
             EXPECT_FALSE(b->CanUseRefValues(&reason));
             EXPECT_EQ(reason, "nicht benutzt, Referenzwerte der Messwerk Nummer 1111");
             // Taking a snapshot, clearing and saving are the ways B could write to the file; the
             // comparison with others below shows that none of them did.
             Snapshot(*b, -5.0);
             b->GetRefValues()->Clear(ExpertPass<EAct::ReferenceReset>());
             EXPECT_FALSE(b->GetRefValues()->Save());
             // A new meter of the offered name, identified after it was added.
             const auto c = Meter(0);
             // With serial 0 at loading there was no number to compare, so the mismatch can only
             // be found here.
             c->CheckSerialNumber(3333);
             EXPECT_EQ(c->GetRefValues()->GetValue(SLOT_CM, 1.5), NO_VALUE);
             EXPECT_EQ(t.Read("Q.ref.csv"), others);
             // Said once for each meter that met the file, naming it and both numbers.
             const QStringList told = UserMessages();
             // B met the file on loading, in the snapshot, on clearing and on saving, yet reports
             // it once; C adds the second message.
             ASSERT_EQ(told.size(), 2) << told.join("\n").toStdString();
             EXPECT_EQ(told[0], theApp.GetSettingsDir() + "/Q.ref.csv hält die Referenzwerte der Messwerk Nummer 1111, "
                                "nicht die des USM Q (Messwerk Nummer 2222): für diesen USM werden sie weder "
                                "benutzt noch überschrieben.");
             EXPECT_TRUE(told[1].contains("(Messwerk Nummer 3333)")) << told[1].toStdString();
             // The meter's own values stay its own.
             EXPECT_EQ(a->GetRefValues()->GetValue(SLOT_CM, 1.5), CM_FED);
         }},
        {"<meter>.ref.csv", "this program renames its meter to the name of the other's file",
         [](MeterFilesTest& t) { t.RenameOntoTheOthersFile(".ref.csv"); }},
        {"<meter>_isp.xml", "the other program changed another setting (one measuring unit on two sites)",
         [](MeterFilesTest&) {
             const auto a = Meter(4711), b = Meter(4711);
             CInspectionSettings first(a.get());
             // Saved first so that both sides load from the same existing file; the next case
             // starts without one.
             ASSERT_TRUE(first.Save());
             CInspectionSettings fromA(a.get()), fromB(b.get());
             fromA.Load();
             fromB.Load();
             fromA.warning[LIMIT_SNR_MIN] = 3;
             ASSERT_TRUE(fromA.Save());
             fromB.pressure = 55;
             // B still holds the limit as it was before A's save. Only the pressure it changed may
             // be written, or A's 3 would be lost.
             ASSERT_TRUE(fromB.Save());
             CInspectionSettings now(a.get());
             now.Load();
             EXPECT_EQ(now.warning[LIMIT_SNR_MIN], 3);
             EXPECT_EQ(now.pressure, 55);
         }},
        {"<meter>_isp.xml", "the other program added the file (one measuring unit on two sites)",
         [](MeterFilesTest&) {
             const auto a = Meter(4711), b = Meter(4711);
             CInspectionSettings fromA(a.get()), fromB(b.get());
             fromA.Load();
             fromB.Load();
             fromA.pressure = 55;
             ASSERT_TRUE(fromA.Save());
             // Neither side found a file when loading, and A has created it since; B's save must
             // add to it and not replace it.
             fromB.temperature = 20;
             ASSERT_TRUE(fromB.Save());
             CInspectionSettings now(a.get());
             now.Load();
             EXPECT_EQ(now.pressure, 55);
             EXPECT_EQ(now.temperature, 20);
         }},
        {"<meter>_isp.xml", "this program renames its meter to the name of the other's file",
         [](MeterFilesTest& t) { t.RenameOntoTheOthersFile("_isp.xml"); }},
        {"<meter>.par.cfg", "this program renames its meter to the name of the other's file",
         [](MeterFilesTest& t) { t.RenameOntoTheOthersFile(".par.cfg"); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.meanwhile);
        // Every case uses the name "Q", so each gets an empty folder of its own, numbered from 1.
        const QString folder = Path(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        theApp.SetSettingsDir(folder);
        // The rename cases expect exactly one box, so those of the cases before must not count.
        m_boxes.texts.clear();
        c.provokeAndCheck(*this);
        // A refused rename leaves "Q2" among the application's meters, and the next rename case
        // adds a meter of that name again.
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        UserMessages();
    }
}

} // namespace
