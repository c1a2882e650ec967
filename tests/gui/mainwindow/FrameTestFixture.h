#pragma once
// Main frames on a site of two meters without connections: boxes and modal dialogs are
// answered by the fixture, frames are deleted after each test.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/mainwindow/WidgetTab.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "support/ExpertPass.h"

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class FrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The catalogue beside the tests; meters made afterwards start with its first version.
        static QTemporaryDir cache;
        if (theApp.GetCatalogue().versions.empty()) {
            ASSERT_TRUE(theApp.GetCatalogue().Load(QCoreApplication::applicationDirPath(), cache.path()));
        }
        for (const char* name : {"Nord", "Sued"}) {
            if (!theApp.FindUsm(QLatin1String(name)))
                theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QLatin1String(name), 0, 0, false);
        }
    }

    // The meters' workers must be gone before the process ends.
    static void TearDownTestSuite()
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
    }

    void SetUp() override
    {
        m_previousBox = SetMessageBoxPresenter([this](QObject*, unsigned, const QString& text) {
            m_boxes << text;
            return m_boxAnswer;
        });
        m_previousModal = SetModalResponder([this](QDialog& dialog) {
            m_dialogs << QString::fromLatin1(dialog.metaObject()->className());
            if (onDialog)
                onDialog(dialog);
            else
                dialog.reject();
            return dialog.result();
        });
        theApp.SetSiteName(QStringLiteral("Nordanlage"));
        theApp.Settings().winpos.SetNormalRect(QRect(100, 100, 500, 300));
        theApp.Settings().startScreen = 1;
        CMainFrame::ResetMissingValuesCheck();
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        for (CMainFrame* frame : theApp.GetMainFrames())
            delete frame;
        theApp.SetUser(0, {});
        SetModalResponder(m_previousModal);
        SetMessageBoxPresenter(m_previousBox);
    }

    static CUSM* Meter(const char* name) { return theApp.FindUsm(QLatin1String(name)); }

    // A created and shown frame, as the application opens one.
    static CMainFrame* Open(CUSM* selection, CUSM* meter, int screen)
    {
        auto* frame = new CMainFrame(selection, meter, screen);
        EXPECT_TRUE(frame->CheckMissingValues(nullptr));
        frame->show();
        return frame;
    }

    // The strip's tab chosen as by the user.
    static void ShowScreen(CMainFrame* frame, int screen)
    {
        frame->GetForm()->GetTabStrip()->SetCurSel(screen);
        frame->GetForm()->OnScreenSelChange();
    }

    QStringList m_boxes;
    QStringList m_dialogs;
    int m_boxAnswer = IDOK;
    std::function<void(QDialog&)> onDialog;
    MessageBoxPresenter m_previousBox;
    ModalResponder m_previousModal;
};
