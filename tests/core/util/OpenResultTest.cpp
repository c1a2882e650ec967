// A result handed to the desktop's opener: where the opener ends without opening it, a box
// says where the file lies, also when the window that wrote it has closed meanwhile.
#include "core/util/OpenResult.h"

#include "support/MessageBoxCapture.h"
#include "support/StandInOpener.h"
#include "support/TestWait.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds the whole expected box text, so the test compares entire texts and one changed word or
// line break in the box fails it.
QString SavedAs(const QString& path, const char* why)
{
    return QStringLiteral("Gespeichert unter:\n") + QDir::toNativeSeparators(path) + QStringLiteral("\n\n")
           + QString::fromUtf8(why);
}

constexpr char NO_PROGRAM[] = "Auf diesem Rechner ist kein Programm eingerichtet, das die Datei öffnet.";
constexpr char PROGRAM_FAILED[] = "Das Programm, das die Datei öffnen sollte, hat einen Fehler gemeldet.";

TEST(OpenResultTest, AResultTheOpenerDoesNotOpenSaysWhereItLies)
{
    const struct
    {
        // CStandInOpener::NO_OPENER in this place means that there is no opener to run, rather
        // than a status it ends with.
        int exitStatus;
        bool ownerCloses;
        const char* box; // nullptr: none
        const char* why;
    } cases[] = {
        {0, false, nullptr, "opened"},
        {3, false, NO_PROGRAM, "xdg-open: no method available"},
        {4, false, PROGRAM_FAILED, "xdg-open: action failed"},
        {3, true, NO_PROGRAM, "the window that wrote it closed before the opener gave up"},
        {CStandInOpener::NO_OPENER, false, NO_PROGRAM, "no xdg-open at all"},
    };
    QTemporaryDir dir;
    // The blank in the name matters: Opened() must hold the path as one entry, so a path split at
    // it fails the comparison.
    const QString report = dir.filePath(QStringLiteral("Bericht 1.pdf"));
    for (const auto& c : cases) {
        // Made anew for each case, so that a box from one case is not counted in the next.
        CMessageBoxCapture boxes;
        const CStandInOpener opener(c.exitStatus);
        auto owner = std::make_unique<QObject>();
        OpenResult(owner.get(), report);
        // The owner goes after OpenResult has returned but before qWaitFor runs the event loop, so
        // the expected box must come without it.
        if (c.ownerCloses)
            owner.reset();
        ASSERT_TRUE(QTest::qWaitFor(&CStandInOpener::AllEnded, TEST_WAIT_MS)) << c.why;
        EXPECT_EQ(boxes.texts, c.box ? QStringList{SavedAs(report, c.box)} : QStringList{}) << c.why;
        EXPECT_EQ(opener.Opened(), c.exitStatus == CStandInOpener::NO_OPENER ? QStringList{} : QStringList{report})
            << c.why;
    }
}

TEST(OpenResultTest, TheCallReturnsWhileTheViewerIsOpen)
{
    CMessageBoxCapture boxes;
    const CStandInOpener opener(0, true);
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.pdf"));
    OpenResult(nullptr, report);
    ASSERT_TRUE(QTest::qWaitFor([&opener] { return !opener.Opened().isEmpty(); }, TEST_WAIT_MS));
    // The opener has the file by now but has not ended, which shows that OpenResult returned
    // without waiting for it.
    EXPECT_FALSE(CStandInOpener::AllEnded());
    opener.Release();
    ASSERT_TRUE(QTest::qWaitFor(&CStandInOpener::AllEnded, TEST_WAIT_MS));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
}

} // namespace
