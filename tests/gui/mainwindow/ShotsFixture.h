#pragma once
// The program as a new user starts it: a site of two meters served by the simulator, the
// start-up run through, one main frame; boxes and modal dialogs answered by the fixture.
// Pictures go to the gallery for a person to look at.
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/sites/DlgSiteSelector.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "PeerProcess.h"
#include "support/CloseMainFrames.h"
#include "support/TestWait.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

constexpr const char* kShotsSite = "Nordanlage";

inline QDir Gallery()
{
    QDir dir(QStringLiteral(QV_GALLERY_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir;
}

inline bool WaitFor(const std::function<bool()>& condition, int ms = TEST_WAIT_MS)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The site file: the simulator's units 1 and 2 (a three-path meter) as "USM 1" and "USM 2"
// over TCP.
inline QString ShotsSiteFile(int port)
{
    QString meters;
    for (int unit : {1, 2}) {
        meters += Sprintf(u"<usm><name>USM %d</name><mbisip>1</mbisip><mbadr>%d</mbadr>"
                          u"<ipadresse>127.0.0.1</ipadresse><ipport>%d</ipport></usm>",
                          unit, unit, port);
    }
    return Sprintf(u"<site client=\"Stadtwerke Nord\" location=\"Emden\" country=\"Deutschland\">"
                   u"<usms>%s</usms></site>",
                   meters);
}

class ProgramShots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_sim.Start({QStringLiteral("--map"), QStringLiteral(USM_SIM_FIXED), QStringLiteral("--catalogue"),
                                 QStringLiteral(CATALOGUE_DIR "/USM_150.txt"), QStringLiteral("--tcp"),
                                 QStringLiteral("0"), QStringLiteral("--units"), QStringLiteral("1,2"),
                                 QStringLiteral("--threepath"), QStringLiteral("2")}));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path("config"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, Path("system"));
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Xov", "Quorval").setValue("settings/Sprache", m_language);
        QDir().mkpath(Path("appdata/Quorvalent"));
        QFile site(Path(QStringLiteral("appdata/Quorvalent/%1.xml").arg(kShotsSite)));
        ASSERT_TRUE(site.open(QIODevice::WriteOnly));
        site.write(ShotsSiteFile(m_sim.Port()).toUtf8());
        site.close();
        theApp.SetPaths({QCoreApplication::applicationDirPath(), Path("appdata"), Path("docs")});
        m_previousBox = SetMessageBoxPresenter([this](QObject*, unsigned, const QString& text) {
            m_boxes << text;
            return IDOK;
        });
        m_previousModal = SetModalResponder([this](QDialog& dialog) {
            if (auto* selector = qobject_cast<CDlgSiteSelector*>(&dialog))
                selector->SetSelectedSite(QString::fromLatin1(kShotsSite));
            if (onDialog)
                onDialog(dialog);
            dialog.accept();
            return dialog.result();
        });
        theApp.SetArguments({QStringLiteral("/opt/q/quorvalent")});
        ASSERT_TRUE(theApp.InitInstance());
        m_started = true;
        ASSERT_EQ(theApp.GetMainFrames().size(), 1u);
        m_frame = theApp.GetMainFrames().front();
        m_frame->resize(1400, 900);
    }

    void TearDown() override
    {
        CloseMainFrames();
        if (m_started)
            theApp.ExitInstance();
        SetModalResponder(m_previousModal);
        SetMessageBoxPresenter(m_previousBox);
    }

    QString Path(const QString& name) const { return m_dir.path() + '/' + name; }

    // The frame with the windows over it, as the screen shows them, saved as <name>.png; cut
    // to the area around them when asked to.
    void Shot(const QString& name, const std::vector<QWidget*>& over = {}, bool cutToThem = false)
    {
        QCoreApplication::processEvents();
        QImage image = m_frame->grab().toImage();
        QPainter painter(&image);
        QRect area;
        for (QWidget* window : over) {
            const QPoint at = m_frame->mapFromGlobal(window->mapToGlobal(QPoint(0, 0)));
            painter.drawPixmap(at, window->grab());
            area |= QRect(at, window->size());
        }
        painter.end();
        if (cutToThem && !over.empty())
            image = image.copy(QRect(QPoint(0, 0), area.bottomRight() + QPoint(120, 60)) & image.rect());
        const QString path = Gallery().filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }

    // The language the machine's setting chooses (0 German, 1 English), set before SetUp.
    int m_language = 0;
    QTemporaryDir m_dir;
    CSimPeer m_sim;
    CMainFrame* m_frame = nullptr;
    QStringList m_boxes;
    // Fills a modal dialog before the fixture accepts it.
    std::function<void(QDialog&)> onDialog;
    bool m_started = false;
    MessageBoxPresenter m_previousBox;
    ModalResponder m_previousModal;
};
