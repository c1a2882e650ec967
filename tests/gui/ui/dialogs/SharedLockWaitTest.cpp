#include "core/platform/MessageBox.h"
#include "core/util/Ini.h"
#include "core/util/SharedFile.h"
#include "gui/ui/dialogs/SharedLockWait.h"
#include "support/IsolatedSettings.h"
#include "support/QtPrinters.h"
#include "support/TimeBound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CDlgSharedLockWait* WaitWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<CDlgSharedLockWait*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// A save of the settings while the test holds the file's lock, as the other program's save
// holds it; the windows' wait is installed, as the program installs it.
class SharedLockWait : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        IsolateSettings(m_dir.path());
        m_previous = SetSharedLockWaiter(nullptr);
        InstallSharedLockWait();
        m_ini = std::make_unique<CIni>("test");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_ini->FileName()).path()));
        m_held = std::make_unique<QLockFile>(SharedFileLockPath(m_ini->FileName()));
        ASSERT_TRUE(m_held->tryLock(0));
        m_ini->WriteString("Settings", "Mine", "saved");
    }
    void TearDown() override
    {
        SetMessageBoxesCancelled(false);
        SetSharedLockWaiter(m_previous);
    }

    // Looks at intervals while the save waits, from the event loop that the wait runs; the
    // look returns true once it has done its part.
    void WhileWaiting(std::function<bool()> look)
    {
        auto* timer = new QTimer(&m_looks);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, look = std::move(look)] {
            if (look())
                timer->stop();
        });
        timer->start(20);
    }

    QTemporaryDir m_dir;
    SharedLockWaiter m_previous;
    std::unique_ptr<CIni> m_ini;
    std::unique_ptr<QLockFile> m_held;
    QObject m_looks;
};

// The windows go on with their events while the save waits (here the test's timer, as a
// window's painting and the meters' values), under a busy cursor; after a moment a window
// that belongs to the whole program says that another Quorvalent is saving the file, and its
// Cancel ends the wait at once: the save is not made and says why, as after the time-out.
// The save waited on the windows' thread for the whole 10 s, the windows frozen.
TEST_F(SharedLockWait, TheWindowsGoOnWhileASaveWaitsAndCancelEndsTheWait)
{
    int ticks = 0;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QString text;
    Qt::WindowModality modality = Qt::NonModal;
    QElapsedTimer sinceCancel;
    WhileWaiting([&] {
        ++ticks;
        if (QApplication::overrideCursor())
            cursor = QApplication::overrideCursor()->shape();
        CDlgSharedLockWait* window = WaitWindow();
        if (!window)
            return false;
        text = window->GetText();
        modality = window->windowModality();
        sinceCancel.start();
        window->CancelButton()->click();
        return true;
    });
    QElapsedTimer saving;
    saving.start();
    QString error;
    EXPECT_FALSE(m_ini->Flush(&error));
    EXPECT_TRUE(sinceCancel.isValid()) << "no window in " << saving.elapsed() << " ms";
    if (sinceCancel.isValid()) {
        EXPECT_LT(sinceCancel.elapsed(), TimeBoundMs(3000));
    }
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(cursor, Qt::BusyCursor);
    EXPECT_EQ(text, "Ein anderes Quorvalent speichert gerade die Datei " + m_ini->FileName()
                        + ". Dieses Speichern wartet, bis es fertig ist.");
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(error, "ein anderes Quorvalent hält ihre Sperre " + SharedFileLockPath(m_ini->FileName()));
    EXPECT_FALSE(ReadAll(m_ini->FileName()).contains("Mine=saved"));
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_FALSE(WaitWindow());

    // The next save, once the other program has let go, writes the change.
    m_held->unlock();
    EXPECT_TRUE(m_ini->Flush());
    EXPECT_TRUE(ReadAll(m_ini->FileName()).contains("Mine=saved"));
}

// Once the other program's save lets go of the lock, the waiting save goes through and its
// window goes; while the program ends on a quit signal, nobody is asked: no window comes.
TEST_F(SharedLockWait, ASaveThatWaitsGoesThroughOnceTheOtherLetsGo)
{
    const struct
    {
        const char* what;
        bool ending;
    } cases[] = {{"with the window", false}, {"while the program ends", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetMessageBoxesCancelled(c.ending);
        m_ini->WriteString("Settings", "Mine", c.what);
        ASSERT_TRUE(m_held->isLocked() || m_held->tryLock(0));
        bool windowSeen = false;
        QElapsedTimer waiting;
        waiting.start();
        WhileWaiting([&] {
            windowSeen |= WaitWindow() != nullptr;
            // Well after the window would have come (half a second into the wait), and well
            // before a wait while the program ends gives up (two seconds).
            if (!windowSeen && waiting.elapsed() < (c.ending ? 1000 : TimeBoundMs(1500)))
                return false;
            m_held->unlock();
            return true;
        });
        QString error;
        EXPECT_TRUE(m_ini->Flush(&error)) << error.toStdString();
        EXPECT_EQ(windowSeen, !c.ending);
        EXPECT_TRUE(ReadAll(m_ini->FileName()).contains("Mine=" + QByteArray(c.what))) << ReadAll(m_ini->FileName()).toStdString();
        EXPECT_FALSE(WaitWindow());
        EXPECT_FALSE(QApplication::overrideCursor());
    }
}

// A quit signal that comes while a save waits for the other program's lock ends the wait
// within seconds, with no window, and the program's last save does not wait again for the
// lock that the same holder still holds: the program ends within a few seconds. It took two
// whole waits of 10 s (the dialog's save, then the exit's).
TEST_F(SharedLockWait, AQuitDuringTheWaitEndsItWithinSecondsAndTheLastSaveDoesNotWaitAgain)
{
    bool windowSeen = false;
    QElapsedTimer waiting;
    waiting.start();
    WhileWaiting([&] {
        windowSeen |= WaitWindow() != nullptr;
        // The quit signal, before the window would come.
        if (waiting.elapsed() < 100)
            return false;
        SetMessageBoxesCancelled(true);
        return true;
    });
    QString error;
    EXPECT_FALSE(m_ini->Flush(&error));
    const qint64 firstMs = waiting.elapsed();
    EXPECT_EQ(error, "ein anderes Quorvalent hält ihre Sperre " + SharedFileLockPath(m_ini->FileName()));
    EXPECT_LT(firstMs, TimeBoundMs(5000));
    EXPECT_FALSE(windowSeen);

    QElapsedTimer last;
    last.start();
    EXPECT_FALSE(m_ini->Flush());
    EXPECT_LT(last.elapsed(), TimeBoundMs(1000));
    EXPECT_FALSE(QApplication::overrideCursor());

    m_held->unlock();
    EXPECT_TRUE(m_ini->Flush());
    EXPECT_TRUE(ReadAll(m_ini->FileName()).contains("Mine=saved"));
}

} // namespace
